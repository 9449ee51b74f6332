#pragma once
// The structure tree of the repository editor: the nodes of a tree data
// source in two columns ("Nazwa", "Opis"), the node the user picked told to
// listeners through the observer manager ("TreeCurrentObjectChanged"), and
// the subtree under that node copied to and pasted from the clipboard or
// exported to and imported from an XML file.
//
// Ownership: the frame is a component (its owner, or whoever made it, frees
// it); it owns its options, its actions and its dialogs. The data source is
// not owned: the caller keeps it alive while it is set. The selection object
// is reference counted.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClasses.h"
#include "framework/HbObserver.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include <QWidget>
#include <cstdint>

class QFileDialog;
class QMenu;
class QTreeView;
class THbAction;
class THbActionList;
class THbPermissionAction;
class TcxTreeListModel;
class THbObjectRepositoryDataSource;

// The clipboard format of a repository subtree (the repository's export).
inline const QString HB_OBJECT_REPOSITORY_TREE = QStringLiteral("HB_OBJECT_REPOSITORY_TREE");
uint16_t CF_HB_OBJECT_REPOSITORY_TREE();

inline const QString HbObjRepoTreeCurrentObjectChanged = QStringLiteral("TreeCurrentObjectChanged");
inline const QString HbObjRepoRootPathChanged = QStringLiteral("RootPathChanged");
inline const QString HbObjRepoStructOptionsChanged = QStringLiteral("StructOptionsChanged");

class THbObjRepoEditorStructOptions : public THbPersistent {
    HB_CLASS(THbObjRepoEditorStructOptions, THbPersistent)
public:
    ~THbObjRepoEditorStructOptions() override;
    bool DescriptionVisible() const { return FDescriptionVisible; }
    // A new value is announced as "StructOptionsChanged".
    void SetDescriptionVisible(bool value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FDescriptionVisible = true;
};

class TStructureTreeCurrentObject : public TInterfacedObject, public virtual IHbObjRepoStructSelectedObject {
    HB_CLASS(TStructureTreeCurrentObject, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TObject* GetCurrentObject() override { return FCurrentObject; }
    QString GetCurrentObjectPath() override { return FCurrentObjectPath; }
    void SetCurrentObject(TObject* object) override { FCurrentObject = object; }
    void SetCurrentObjectPath(const QString& path) override { FCurrentObjectPath = path; }

private:
    TObject* FCurrentObject = nullptr;
    QString FCurrentObjectPath;
};

class TfObjRepoStructureTree : public QWidget, public TComponent, public virtual IHbObserverListener {
    Q_OBJECT
    HB_CLASS(TfObjRepoStructureTree, TComponent)
public:
    explicit TfObjRepoStructureTree(TComponent* owner = nullptr);
    ~TfObjRepoStructureTree() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // The class the frame makes its options of.
    static TClass GetOptionsClass();

    THbObjectRepositoryDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(THbObjectRepositoryDataSource* value);
    THbObjRepoEditorStructOptions* Options() const { return FOptions; }
    // Copies the options.
    void SetOptions(THbObjRepoEditorStructOptions* value);
    IHbObjRepoStructSelectedObject* CurrentObject() const { return FCurrentObject.get(); }
    QString CurrentPath() const;

    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;

    // The first selected node becomes the current object; listeners hear it.
    void TreeClick();
    // Enabled states of the actions from the current path and the clipboard.
    void UpdateActions();

    // What the actions do once their dialog (if any) was confirmed.
    void Refresh();
    void CopyPathName();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ExportToFile(const QString& fileName);
    void ImportFromFile(const QString& fileName);

    QTreeView* lstStructure;
    TcxTreeListModel* FModel;
    QMenu* pmTree;
    THbActionList* alAkcje;
    THbAction* aRefresh;
    THbPermissionAction* aExportToFile;
    THbPermissionAction* aImportFromFile;
    THbPermissionAction* aCopyToClipboard;
    THbPermissionAction* aCutToClipboard;
    THbPermissionAction* aPasteFromClipboard;
    THbPermissionAction* aCopyPathName;
    QFileDialog* dlgExport;
    QFileDialog* dlgImport;

protected:
    bool event(QEvent* e) override;

private:
    void ShowDescription();
    IPtr<IHbObjectRepository> Repository() const;

    THbObjectRepositoryDataSource* FDataSource = nullptr;
    IPtr<IHbObjRepoStructSelectedObject> FCurrentObject;
    THbObjRepoEditorStructOptions* FOptions;
};

void RegisterHbAFObjRepoStructureTreeTypes();
void UnregisterHbAFObjRepoStructureTreeTypes();
