#pragma once
// The dialog "Generowanie plomb dla wagonów": seals per wagon, fixed or
// numbered signs from a first sign, removal of the seals set before, for
// the current, the selected or all wagons; its fields are bound to the
// seal parameters, and OK runs the view-model's process and closes only
// when it ran.
//
// Ownership: the form is made and freed per call; the parameter object is
// the seal process's and outlives it. Detach (or a new view-model) before
// the parameters go.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "framework/ui/binding/HbBind.Components.h"
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TcxRadioGroup;

class TfWagonSealsGenerateParams : public THbForm {
    Q_OBJECT
public:
    explicit TfWagonSealsGenerateParams(QWidget* parent = nullptr);
    ~TfWagonSealsGenerateParams() override;

    // Attaches the bindings to the view-model's parameters and gives OK its
    // process; nullptr detaches.
    void SetViewModel(const IPtr<IDocumentWagonsSealsGenerateParamsVM>& AViewModel);
    const IPtr<IDocumentWagonsSealsGenerateParamsVM>& ViewModel() const { return FViewModel; }
    // The action update: item "Wybrane", the first sign's look, OK.
    void UpdateForm();

    TcxRadioGroup* rdgWagons = nullptr;
    QLabel* lblWagonSealCount = nullptr;
    QSpinBox* edtSealsCount = nullptr;
    QLineEdit* leAllSealsCount = nullptr;
    QGroupBox* grpSigns = nullptr;
    QRadioButton* rbText = nullptr;
    QRadioButton* rbNumbered = nullptr;
    QLineEdit* leNumberFrom = nullptr;
    QLineEdit* leNumberTo = nullptr;
    QCheckBox* chkDeleteExistingSeals = nullptr;
    TDialogButtons Buttons;

private:
    void Detach();
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IDocumentWagonsSealsGenerateParamsVM> FViewModel;
};

class TDocumentWagonsSealsGenerateParams : public TInterfacedObject, public virtual IDocumentWagonsSealsGenerateParams {
    HB_CLASS(TDocumentWagonsSealsGenerateParams, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // True when the dialog closed with OK.
    bool Execute(const IPtr<IDocumentWagonsSealsGenerateParamsVM>& AViewModel) override;
};
