/*
 * Holds one file name behind a reference-counted interface, so that it can be handed around as
 * process data without its users knowing the class.
 */
#pragma once
// Process data that carries one file name.

#include "platform/rtti/Interfaces.h"
#include <QString>

struct IHbProcessDataFileName : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProcessDataFileName)
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
};

class THbProcessDataFileName : public TInterfacedObject, public virtual IHbProcessDataFileName {
    HB_CLASS(THbProcessDataFileName, TInterfacedObject)
public:
    THbProcessDataFileName() = default;
    explicit THbProcessDataFileName(const QString& fileName) : FFileName(fileName) {}
    // These three forward to TInterfacedObject, so calls through the interface and calls through
    // the object share one reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }

private:
    QString FFileName;
};
