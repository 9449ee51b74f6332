#pragma once
// The object tree element of an RTTI container: the inspected object with
// its object-valued properties, collection items and owned components. A
// rebuild keeps the nodes of objects still there (and their expansion) and
// drops the others; an object met before in one build is shown again as a
// leaf, not opened again. Choosing a node makes its object the container's
// current object.
//
// Ownership: a component owned by its container (see TfRTTIContainer); it
// owns its options. Nodes keep the objects' addresses only; the tree is
// rebuilt whenever the container refreshes its editors.

#include "framework/ui/objrepo/HbRTTIEditorIntf.h"
#include "framework/ui/objrepo/HbRTTIOptions.h"
#include <QList>
#include <QSet>
#include <QWidget>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class TObjectTreeBuilder : public TObject {
    HB_CLASS(TObjectTreeBuilder, TObject)
public:
    TObjectTreeBuilder(QTreeWidget* items, TObject* inspectedObject, TTreeBuildOptions options);
    QTreeWidget* Items() const { return FItems; }
    TTreeBuildOptions Options() const { return FOptions; }
    void Build();
    // "%s: %s" (name, class) for a component; "%s: %s" (name path, class)
    // for a collection item; "<Root>: " and the class name for others.
    static QString InspectedObjectName(const TObject* object);
    static TObject* NodeObject(const QTreeWidgetItem* node);

private:
    void AddObject(QTreeWidgetItem* parent, TObject* object, const QString& text);
    void DropUnused(QTreeWidgetItem* parent);
    TObject* FInspectedObject;
    QTreeWidget* FItems;
    TTreeBuildOptions FOptions;
    QList<TObject*> FObjectList;
    QSet<QTreeWidgetItem*> FNodesList;
};

class TfObjectTree : public QWidget,
                     public TComponent,
                     public virtual IRTTIEditor,
                     public virtual IInspectedObjectEditor {
    Q_OBJECT
    HB_CLASS(TfObjectTree, TComponent)
public:
    explicit TfObjectTree(TComponent* owner = nullptr);
    ~TfObjectTree() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TObjectTreeBuilderOptions* Options() const { return FOptions.get(); }

    // IRTTIEditor
    IRTTIContainer* GetRTTIContainer() override { return FContainer; }
    void SetRTTIContainer(IRTTIContainer* container) override;
    void SetOptions(TPersistent* options) override;
    void RefreshEditor() override { Rebuild(); }
    // IInspectedObjectEditor
    void SetInspectedObject(TPersistent* object) override;

    QLineEdit* NameBox() const { return teName; }
    QTreeWidget* Tree() const { return tTree; }
    QMenu* PopupMenu() const { return pmMenu; }
    QAction* RefreshAction() const { return FRefresh; }
    QAction* ExpandAllAction() const { return FExpandAll; }
    QAction* CollapseAllAction() const { return FCollapseAll; }

private:
    void Rebuild();
    void NodeChosen(QTreeWidgetItem* node);
    QWidget* pNaglowek;
    QLineEdit* teName;
    QTreeWidget* tTree;
    QMenu* pmMenu;
    QAction* FRefresh;
    QAction* FExpandAll;
    QAction* FCollapseAll;
    IRTTIContainer* FContainer = nullptr;
    TPersistent* FInspectedObject = nullptr;
    std::unique_ptr<TObjectTreeBuilderOptions> FOptions;
    bool FBuilding = false;
};

void RegisterHbRTTIObjectTreeTypes();
void UnregisterHbRTTIObjectTreeTypes();
