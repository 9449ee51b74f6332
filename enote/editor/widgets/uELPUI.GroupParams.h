#pragma once
// The dialog "Parametry grupowania przesyłek": the date and time, the
// administration and the station where a shipment group is made. The edits
// are bound both ways to the view-model's data (its limits go to the
// edits); OK runs the view-model's execute process, so it is enabled only
// while the data is valid. TELPDocumentGroupingParamsProcess shows it over
// a copy of the caller's parameters and copies them back on OK only.
//
// Ownership: the dialog is a Qt object of its creator; the process makes
// and frees one dialog per call and holds its view-model. The dialog holds
// the view-model while attached; detach before the data goes.

#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "enote/editor/uELPVM.GroupParams.h"
#include "enote/model/uELPDocument.Intf.h"
#include "framework/ui/binding/HbBind.Components.h"
#include <functional>
#include <memory>

class QLineEdit;
class TCustomDBDateTimeEditEh;

class TfELPGroupingParams : public THbForm {
    Q_OBJECT
public:
    explicit TfELPGroupingParams(QWidget* AParent = nullptr);
    ~TfELPGroupingParams() override;
    // Binds the edits to the view-model's data and gives OK its process;
    // null detaches the bindings and clears OK's process.
    void SetViewModel(const IPtr<IELPDocumentGroupingParamsVM>& AViewModel);
    TCustomDBDateTimeEditEh* deDateTime;
    QLineEdit* leAdministration;
    QLineEdit* leStationCode;
    TDialogButtons Buttons;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

private:
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IELPDocumentGroupingParamsVM> FViewModel;
};

class TELPDocumentGroupingParamsProcess : public TInterfacedObject, public virtual IELPDocumentGroupingParams {
    HB_CLASS(TELPDocumentGroupingParamsProcess, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TELPDocumentGroupingParamsProcess(const IPtr<IELPDocumentGroupingParamsVM>& AViewModel) : FViewModel(AViewModel) {}
    bool Execute(TELPShipmentsGroupData* AParams) override;
    // Runs the dialog modally (tests put their own driver here); true for OK.
    static inline std::function<bool(TfELPGroupingParams&)> DialogExec;

private:
    IPtr<IELPDocumentGroupingParamsVM> FViewModel;
};
