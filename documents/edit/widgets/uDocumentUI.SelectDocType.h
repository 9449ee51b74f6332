#pragma once
// The dialog "Wybór dokumentu": the editable document types by name; OK
// (or a double click) runs the view-model's action with the chosen type.
// The view selector shows it to choose a new document's type, or, given an
// action and a caption, for another choice (the deletion of saved defaults).
//
// Ownership: the form is made and freed per choice; the registry and the
// action are reference counted.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "framework/ui/binding/HbBind.Components.h"
#include <memory>

class QLabel;
class QListWidget;

class TfDocumentSelect : public THbForm {
    Q_OBJECT
public:
    explicit TfDocumentSelect(QWidget* parent = nullptr);
    ~TfDocumentSelect() override;
    // Fills the list with the names, binds the chosen row to DocTypeIndex
    // and gives OK the view-model's process; nullptr detaches.
    void SetViewModel(const IPtr<IDocumentTypeSelectVM>& AViewModel);
    void UpdateForm();

    QLabel* lblDocuments = nullptr;
    QListWidget* lstDocuments = nullptr;
    TDialogButtons Buttons;

private:
    void Detach();
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IDocumentTypeSelectVM> FViewModel;
};

class TQDDocumentEditIdSelectorView : public TInterfacedObject,
                                      public virtual IQDDocumentEditIdSelector,
                                      public virtual IQDDocumentEditIdSelectorAction {
    HB_CLASS(TQDDocumentEditIdSelectorView, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TQDDocumentEditIdSelectorView(const IPtr<IDocumentsEditableRegistry>& ARegistry) : FRegistry(ARegistry) {}
    bool Select(QString& ADocumentId) override;
    // EArgumentOutOfRangeException "value" for a chosen row outside the names.
    bool Select(QString& ADocumentId, const IPtr<IDocumentTypeDataProcess>& AAction, const QString& ACaption) override;

    // How the form is shown: modally by default; tests answer it.
    std::function<bool(TfDocumentSelect*)> ShowForm;

private:
    IPtr<IDocumentsEditableRegistry> FRegistry;
};
