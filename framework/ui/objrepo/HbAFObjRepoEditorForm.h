#pragma once
// The repository editor window ("Edytor repozytorium"): the editor
// container over the branch at RootPath and the buttons "Zapisz" and
// "Zamknij". The container is built when a root path is set; a window
// without one shows only its buttons.
//
// Ownership: a component made without owner by the factory manager; it
// frees itself when closed (also after ShowModal, once control is back in
// the event loop). It owns its container. Interface references to it are
// not counted: drop them before returning to the event loop after a close.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include <QDialog>

class QPushButton;
class THbAction;
class THbActionList;
class THbPermissionAction;
class TfObjRepoEditorContainer;

class TfObjRepoEditorForm : public QDialog, public TComponent, public virtual IHbObjRepoEditorForm {
    Q_OBJECT
    HB_CLASS(TfObjRepoEditorForm, TComponent)
public:
    explicit TfObjRepoEditorForm(TComponent* owner = nullptr);
    ~TfObjRepoEditorForm() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    QObject* GetForm() override { return this; }
    IPtr<IInterface> GetEditorsRegistry() override;
    THbObjRepoEditorKind GetKind() override { return FKind; }
    QString GetOptionsPath() override { return FOptionsPath; }
    QString GetRootPath() override { return FRootPath; }
    QString GetPermissionName() override;
    QString GetTitle() override { return windowTitle(); }
    // nil clears it; an object that is no IHbObjRepoEditorsRegistry raises
    // EIntfCastError "Interface: %s is not supported.".
    void SetEditorsRegistry(const IPtr<IInterface>& registry) override;
    void SetKind(THbObjRepoEditorKind kind) override;
    void SetRootPath(const QString& path) override;
    void SetOptionsPath(const QString& path) override { FOptionsPath = path; }
    void SetPermissionName(const QString& name) override;
    void SetTitle(const QString& title) override { setWindowTitle(title); }
    void Hide() override { hide(); }
    void Show() override;
    int ShowModal() override;

    // The save: the view's changes, the whole tree's XML, the repository's save.
    void Save();
    TfObjRepoEditorContainer* Editor() const { return FEditor; }

    QWidget* pnlEditor;
    QPushButton* btnSave;
    QPushButton* btnClose;
    THbActionList* alAkcje;
    THbPermissionAction* aSave;
    THbAction* aClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadOptions();
    void PlaceWindow();

    IPtr<IHbObjRepoEditorsRegistry> FEditorsRegistry;
    THbObjRepoEditorKind FKind = orekStructure;
    QString FOptionsPath;
    QString FRootPath;
    TfObjRepoEditorContainer* FEditor = nullptr;
    bool FPlaced = false;
};

void RegisterHbAFObjRepoEditorFormTypes();
void UnregisterHbAFObjRepoEditorFormTypes();
