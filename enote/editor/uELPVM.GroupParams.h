#pragma once
// The view-model of the grouping-parameters dialog: the parameters it edits
// (its own object) and whether they may be confirmed; the dialog's OK runs
// its execute process, which does nothing and is available while valid.
//
// Ownership: reference counted; owns its data object and its process (made
// on first request; the process calls back into the view-model only while
// the view-model holds it).

#include "enote/editor/uELPDocument.Model.h"
#include "framework/HbProcesses.h"
#include "platform/rtti/Interfaces.h"
#include <memory>

struct IELPDocumentGroupingParamsVM : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDocumentGroupingParamsVM)
    virtual TELPShipmentsGroupData* GetData() = 0;
    // A date and time, an administration and a station code.
    virtual bool Valid() = 0;
    virtual IPtr<IHbProcess> GetExecuteProcess() = 0;
};

class TELPDocumentGroupingParamsVM : public TInterfacedObject, public virtual IELPDocumentGroupingParamsVM {
    HB_CLASS(TELPDocumentGroupingParamsVM, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TELPDocumentGroupingParamsVM() : FData(new TELPShipmentsGroupData) {}
    TELPShipmentsGroupData* GetData() override { return FData.get(); }
    bool Valid() override
    {
        return FData->GetDateTime() > 0 && !FData->Administration().isEmpty() && !FData->StationCode().isEmpty();
    }
    IPtr<IHbProcess> GetExecuteProcess() override
    {
        if (!FExecuteProcess)
            FExecuteProcess = IPtr<IHbProcess>(new THbProcessMethodExecutor(nullptr, [this] { return Valid(); }));
        return FExecuteProcess;
    }

private:
    std::unique_ptr<TELPShipmentsGroupData> FData;
    IPtr<IHbProcess> FExecuteProcess;
};
