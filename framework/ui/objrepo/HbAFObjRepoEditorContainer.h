#pragma once
// The repository editor's body: the structure tree on the left and, on the
// right, the editor the editor registry picks for the node the user chose.
// The editor stays while the registry keeps answering with the same
// EditorId; groups are shown read-only unless the options allow editing.
//
// Ownership: the container is a component; it owns its data source, its
// options, its tree frame (a component it owns) and the current editor
// (released when another comes or the container goes; its control is
// taken out of the editor panel first). The registries are reference
// counted.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbObserver.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorIntf.h"
#include "framework/ui/objrepo/HbAFObjRepoStructureTree.h"
#include <QWidget>
#include <memory>

class QSplitter;
class THbObjectRepositoryDataSource;

class THbObjectRepositoryDataSourceOptions : public THbPersistent {
    HB_CLASS(THbObjectRepositoryDataSourceOptions, THbPersistent)
public:
    const QString& MaxLevelName() const { return FMaxLevelName; }
    void SetMaxLevelName(const QString& value) { FMaxLevelName = value; }
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value) { FShowRoot = value; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FMaxLevelName;
    bool FShowRoot = true;
};

class THbObjRepoEditorContainerOptions : public THbPersistent {
    HB_CLASS(THbObjRepoEditorContainerOptions, THbPersistent)
public:
    THbObjRepoEditorContainerOptions();
    ~THbObjRepoEditorContainerOptions() override;
    THbObjectRepositoryDataSourceOptions* DataOptions() const { return FDataOptions.get(); }
    void SetDataOptions(THbObjectRepositoryDataSourceOptions* value) { FDataOptions->Assign(value); }
    THbObjRepoEditorStructOptions* StructOptions() const { return FStructOptions.get(); }
    void SetStructOptions(THbObjRepoEditorStructOptions* value) { FStructOptions->Assign(value); }
    bool StructAllowEdit() const { return FStructAllowEdit; }
    void SetStructAllowEdit(bool value) { FStructAllowEdit = value; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbObjectRepositoryDataSourceOptions> FDataOptions;
    std::unique_ptr<THbObjRepoEditorStructOptions> FStructOptions;
    bool FStructAllowEdit = true;
};

class TfObjRepoEditorContainer : public QWidget, public TComponent, public virtual IHbObserverListener {
    Q_OBJECT
    HB_CLASS(TfObjRepoEditorContainer, TComponent)
public:
    explicit TfObjRepoEditorContainer(TComponent* owner = nullptr);
    ~TfObjRepoEditorContainer() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    const IPtr<IHbObjRepoEditorsRegistry>& EditorsRegistry() const { return FEditorsRegistry; }
    // Used as it is (not copied) from now on.
    void SetEditorsRegistry(const IPtr<IHbObjRepoEditorsRegistry>& value);
    THbObjRepoEditorKind Kind() const { return FKind; }
    // A new kind makes a new data source (the tree gets it too).
    void SetKind(THbObjRepoEditorKind value);
    const QString& RootPath() const { return FRootPath; }
    void SetRootPath(const QString& value);
    THbObjRepoEditorContainerOptions* Options() const { return FOptions.get(); }
    // Copies the options; the data source and the group rule follow them.
    void SetOptions(THbObjRepoEditorContainerOptions* value);
    // Writes what the view changed.
    void SaveChanges();

    void ObserverNotification(TObject* notifier, const QString& message, IInterface* data) override;

    THbObjectRepositoryDataSource* DataSource() const { return FDataSource.get(); }
    TfObjRepoStructureTree* Structure() const { return FStructure; }
    const IPtr<IHbObjRepoEditor>& Editor() const { return FEditor; }
    const IPtr<IHbObjRepoEditorInfo>& EditorInfo() const { return FEditorInfo; }

    QWidget* pnlStructure;
    QWidget* pnlEditor;
    QSplitter* cxspltr1;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeDataSource();
    void ApplyGroupRule();
    void DockStructure();
    void ApplyStructureWidth();
    void ReleaseEditor();
    void CurrentObjectChanged(IHbObjRepoStructSelectedObject* selected);

    std::unique_ptr<THbObjectRepositoryDataSource> FDataSource;
    IPtr<IHbObjRepoEditor> FEditor;
    IPtr<IHbObjRepoEditorInfo> FEditorInfo;
    TfObjRepoStructureTree* FStructure = nullptr;
    QString FRootPath;
    THbObjRepoEditorKind FKind = orekStructure;
    IPtr<IHbObjRepoEditorsRegistry> FEditorsRegistry;
    IPtr<IHbObjRepoEditorsRegistry> FEditorsRegistryInternal;
    int FEditorsRegistryGroupIdx = -1;
    std::unique_ptr<THbObjRepoEditorContainerOptions> FOptions;
};

void RegisterHbAFObjRepoEditorContainerTypes();
void UnregisterHbAFObjRepoEditorContainerTypes();
