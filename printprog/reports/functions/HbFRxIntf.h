#pragma once
// Services that report-script functions look up: the designer flag and the
// link service of application elements.

#include "platform/rtti/Interfaces.h"

#include <QString>

// True while scripts run inside the report-designer program.
struct IHbInLayoutsmith : virtual IInterface {
    HB_INTERFACE_NAMED(IHbInLayoutsmith)
    virtual bool GetValue() = 0;
    virtual void SetValue(bool AValue) = 0;
};

class THbInLayoutsmith : public TInterfacedObject, public IHbInLayoutsmith {
    HB_CLASS(THbInLayoutsmith, TInterfacedObject)
public:
    bool GetValue() override { return FValue; }
    void SetValue(bool AValue) override { FValue = AValue; }

private:
    bool FValue = false;
};

// Links to elements of an application ("Wagon?id=5").
struct IHbGotoLink : virtual IInterface {
    HB_INTERFACE_NAMED(IHbGotoLink)
    virtual void GoToLink(const QString& ALink) = 0;
    virtual bool ValidElement(const QString& AElement) = 0;
};
