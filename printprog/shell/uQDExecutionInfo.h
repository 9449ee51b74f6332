#pragma once
// The task the print program's main window is carrying out; the attachment
// options read it to leave out attachments and shell viewers in batch runs.

#include "platform/rtti/Interfaces.h"

enum TQDExecutionTask { etIdle, etCmdLineExporting, etCmdLinePrinting, etCmdLineSending, etOpening, etCmdNewDocument };

struct IQDExecutionInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IQDExecutionInfo)
    virtual TQDExecutionTask Task() = 0;
    virtual void SetTask(TQDExecutionTask ATask) = 0;
    // Back to etIdle.
    virtual void Done() = 0;
};

// One per run (a container singleton).
class TQDExecutionInfo : public TInterfacedObject, public virtual IQDExecutionInfo {
    HB_CLASS(TQDExecutionInfo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDExecutionTask Task() override { return FTask; }
    void SetTask(TQDExecutionTask ATask) override { FTask = ATask; }
    void Done() override { FTask = etIdle; }

private:
    TQDExecutionTask FTask = etIdle;
};

// Sets the task for a scope and calls Done when the scope ends, however.
class TQDExecutionTaskScope {
public:
    TQDExecutionTaskScope(IQDExecutionInfo* AInfo, TQDExecutionTask ATask) : FInfo(AInfo)
    {
        if (FInfo)
            FInfo->SetTask(ATask);
    }
    ~TQDExecutionTaskScope()
    {
        if (FInfo)
            FInfo->Done();
    }
    TQDExecutionTaskScope(const TQDExecutionTaskScope&) = delete;
    TQDExecutionTaskScope& operator=(const TQDExecutionTaskScope&) = delete;

private:
    IQDExecutionInfo* FInfo;
};
