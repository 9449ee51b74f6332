#pragma once
// The editor's progress display as the document model and the processes
// report to it. It is an interface, so a process finds it among its custom
// data and the application registers its displays in the container.
// Declared here, below the application that implements it, because the
// document model already reports to it. TNullProgress ignores every call
// (readers and writers run without a display).

#include "platform/rtti/Interfaces.h"
#include <QString>

struct IProgress : virtual IInterface {
    HB_INTERFACE_NAMED(IProgress)
    virtual int GetCurr() = 0;
    virtual QString GetInfoText() = 0;
    virtual int GetMax() = 0;
    virtual int GetStep() = 0;
    virtual QString GetTitle() = 0;
    virtual void SetCurr(int AValue) = 0;
    virtual void SetInfoText(const QString& AValue) = 0;
    virtual void SetMax(int AValue) = 0;
    virtual void SetStep(int AValue) = 0;
    virtual void SetTitle(const QString& AValue) = 0;
    virtual void NextStep() = 0;
};

// The editor's progress window: a progress it shows and hides.
struct IProgressView : virtual IProgress {
    HB_INTERFACE_NAMED(IProgressView)
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

class TNullProgress : public TInterfacedObject, public virtual IProgress {
    HB_CLASS(TNullProgress, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int GetCurr() override { return 0; }
    QString GetInfoText() override { return QString(); }
    int GetMax() override { return 0; }
    int GetStep() override { return 0; }
    QString GetTitle() override { return QString(); }
    void SetCurr(int) override {}
    void SetInfoText(const QString&) override {}
    void SetMax(int) override {}
    void SetStep(int) override {}
    void SetTitle(const QString&) override {}
    void NextStep() override {}
};
