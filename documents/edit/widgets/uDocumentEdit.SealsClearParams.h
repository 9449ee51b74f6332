#pragma once
// The dialog "Usunięcie plomb dla wagonów": the question and the choice of
// the wagons whose seals go; OK runs the view-model's process and closes.
//
// Ownership: as the generate dialog's.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "framework/ui/binding/HbBind.Components.h"
#include <memory>

class QLabel;
class TcxRadioGroup;

class TfWagonSealsClearParams : public THbForm {
    Q_OBJECT
public:
    explicit TfWagonSealsClearParams(QWidget* parent = nullptr);
    ~TfWagonSealsClearParams() override;
    void SetViewModel(const IPtr<IDocumentWagonsSealsClearParamsVM>& AViewModel);
    void UpdateForm();

    QLabel* lblMessage = nullptr;
    TcxRadioGroup* rdgWagons = nullptr;
    TDialogButtons Buttons;

private:
    void Detach();
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IDocumentWagonsSealsClearParamsVM> FViewModel;
};

class TDocumentWagonsSealsClearParams : public TInterfacedObject, public virtual IDocumentWagonsSealsClearParams {
    HB_CLASS(TDocumentWagonsSealsClearParams, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(const IPtr<IDocumentWagonsSealsClearParamsVM>& AViewModel) override;
};
