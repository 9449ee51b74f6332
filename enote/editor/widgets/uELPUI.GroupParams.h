#pragma once
// The dialog "Parametry grupowania przesyłek": the date and time, the
// administration and the station where a shipment group is made. The edits
// write into the view-model's data; OK is enabled only while it is valid.
// TELPDocumentGroupingParamsProcess shows it over a copy of the caller's
// parameters and copies them back on OK only.
//
// Ownership: the dialog is a Qt object of its creator; the process makes
// and frees one dialog per call and holds its view-model.

#include "enote/editor/uELPVM.GroupParams.h"
#include "enote/model/uELPDocument.Intf.h"
#include <QDialog>
#include <functional>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TfELPGroupingParams : public QDialog {
    Q_OBJECT
public:
    explicit TfELPGroupingParams(QWidget* AParent = nullptr);
    // Shows the view-model's data; null detaches.
    void SetViewModel(const IPtr<IELPDocumentGroupingParamsVM>& AViewModel);
    QDateTimeEdit* deDateTime;
    QLineEdit* leAdministration;
    QLineEdit* leStationCode;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

private:
    void UpdateOk();
    IPtr<IELPDocumentGroupingParamsVM> FViewModel;
    bool FLoading = false;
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
