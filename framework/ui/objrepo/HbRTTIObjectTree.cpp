/*
 * Shows an object and what hangs below it as a tree, and passes the chosen node's object to the
 * container. SetInspectedObject, RefreshEditor and the menu all end in Rebuild, which runs a
 * short-lived builder over the widget. The builder walks the objects, reuses or adds nodes and
 * marks them, then deletes the nodes left unmarked. While this runs, FBuilding keeps changes of
 * the current node from reaching the container.
 */
#include "framework/ui/objrepo/HbRTTIObjectTree.h"

#include "framework/ui/objrepo/HbRTTIContainer.h"
#include "platform/rtl/Format.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ObjectRole = Qt::UserRole + 1;

// Takes a TObject* so that a derived pointer is converted before it becomes a number; NodeObject
// casts the number back to exactly that type.
void SetNodeObject(QTreeWidgetItem* node, TObject* object)
{
    node->setData(0, ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

void SetExpandedAll(QTreeWidgetItem* node, bool expanded)
{
    node->setExpanded(expanded);
    for (int i = 0; i < node->childCount(); ++i)
        SetExpandedAll(node->child(i), expanded);
}

} // namespace

// ---------------------------------------------------------------- builder

TObjectTreeBuilder::TObjectTreeBuilder(QTreeWidget* items, TObject* inspectedObject, TTreeBuildOptions options)
    : FInspectedObject(inspectedObject), FItems(items), FOptions(options)
{
}

TObject* TObjectTreeBuilder::NodeObject(const QTreeWidgetItem* node)
{
    return node ? reinterpret_cast<TObject*>(node->data(0, ObjectRole).value<quintptr>()) : nullptr;
}

QString TObjectTreeBuilder::InspectedObjectName(const TObject* object)
{
    if (!object)
        return QString();
    if (auto* c = dynamic_cast<const TComponent*>(object))
        return Format(QStringLiteral("%s: %s"), {c->Name(), c->ClassName()});
    if (auto* i = dynamic_cast<const TCollectionItem*>(object))
        return Format(QStringLiteral("%s: %s"), {i->GetNamePath(), i->ClassName()});
    return QStringLiteral("<Root>: ") + object->ClassName();
}

void TObjectTreeBuilder::Build()
{
    FObjectList.clear();
    FNodesList.clear();
    if (FInspectedObject)
        AddObject(nullptr, FInspectedObject, InspectedObjectName(FInspectedObject));
    // Runs after the walk, when the nodes in use are known. If another object is inspected, its
    // new top node was added behind the old one and becomes item 0 here.
    DropUnused(FItems->invisibleRootItem());
    FObjectList.clear();
    FNodesList.clear();
}

// Adds one object under parent (null for the top) and goes on depth first into its properties,
// collection items and components. The node is marked even when the object was met before, so a
// repeated object keeps its leaf.
void TObjectTreeBuilder::AddObject(QTreeWidgetItem* parent, TObject* object, const QString& text)
{
    QTreeWidgetItem* node = nullptr;
    if (parent) {
        // A node already marked in this build is passed over, so two properties holding the same
        // object get two nodes: the first takes the existing node, the second finds it marked and
        // takes or makes another.
        for (int i = 0; i < parent->childCount() && !node; ++i)
            if (NodeObject(parent->child(i)) == object && !FNodesList.contains(parent->child(i)))
                node = parent->child(i);
    } else if (FItems->topLevelItemCount() > 0 && NodeObject(FItems->topLevelItem(0)) == object) {
        node = FItems->topLevelItem(0);
    }
    if (!node) {
        node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FItems);
        SetNodeObject(node, object);
    }
    node->setText(0, text);
    // Asked before the object is appended, or each object would look met. Stopping at a repeat
    // ends cycles, such as two objects that refer to each other through properties. Children left
    // from an earlier build stay unmarked there and are dropped.
    const bool metBefore = FObjectList.contains(object);
    FObjectList.append(object);
    FNodesList.insert(node);
    if (metBefore)
        return;
    if (FOptions.Contains(tboProperties)) {
        for (const PropertyInfo* p : object->ClassType()->Properties()) {
            if (!p->Type || p->Type->Kind != tkClass || !p->ObjectGetter)
                continue;
            // The cast gives null for an unset property and for a value that is not persistent;
            // both are left out.
            if (auto* value = dynamic_cast<TPersistent*>(p->GetObject(object)))
                AddObject(node, value, Format(QStringLiteral("%s: %s"), {p->Name, value->ClassName()}));
        }
    }
    if (FOptions.Contains(tboCollections))
        if (auto* coll = dynamic_cast<TCollection*>(object))
            for (int i = 0; i < coll->Count(); ++i)
                AddObject(node, coll->GetItem(i), coll->GetItem(i)->DisplayName());
    if (FOptions.Contains(tboComponents))
        if (auto* comp = dynamic_cast<TComponent*>(object))
            for (int i = 0; i < comp->ComponentCount(); ++i)
                if (!comp->Components(i)->Name().isEmpty())
                    AddObject(node, comp->Components(i), comp->Components(i)->Name());
}

void TObjectTreeBuilder::DropUnused(QTreeWidgetItem* parent)
{
    // Backwards, because deleting a child moves the later ones down. Deleting a node takes its
    // whole branch along, so only kept nodes are searched further.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* c = parent->child(i);
        if (!FNodesList.contains(c))
            delete c;
        else
            DropUnused(c);
    }
}

// ---------------------------------------------------------------- element

TfObjectTree::TfObjectTree(TComponent* owner)
    : QWidget(nullptr), TComponent(owner), FOptions(std::make_unique<TObjectTreeBuilderOptions>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    pNaglowek = new QWidget(this);
    auto* head = new QHBoxLayout(pNaglowek);
    head->setContentsMargins(2, 2, 2, 2);
    teName = new QLineEdit(pNaglowek);
    teName->setReadOnly(true);
    head->addWidget(teName);
    layout->addWidget(pNaglowek);
    tTree = new QTreeWidget(this);
    tTree->setHeaderHidden(true);
    tTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tTree);

    pmMenu = new QMenu(this);
    FRefresh = pmMenu->addAction(QStringLiteral("Odśwież"));
    FRefresh->setToolTip(QStringLiteral("Wykonanie przebudowania drzewa obiektów"));
    FRefresh->setStatusTip(FRefresh->toolTip());
    pmMenu->addSeparator();
    FExpandAll = pmMenu->addAction(QStringLiteral("Rozwiń wszystkie"));
    FCollapseAll = pmMenu->addAction(QStringLiteral("Zwiń wszystkie"));
    connect(FRefresh, &QAction::triggered, this, [this] { Rebuild(); });
    // Works on the branch of the current node, not on the whole tree; without a current node
    // nothing happens.
    connect(FExpandAll, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = tTree->currentItem())
            SetExpandedAll(n, true);
    });
    connect(FCollapseAll, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* n = tTree->currentItem())
            SetExpandedAll(n, false);
    });
    connect(tTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmMenu->popup(tTree->viewport()->mapToGlobal(pos)); });
    // Both signals are needed: a click on the node that is already current gives only itemClicked,
    // a move by keyboard only currentItemChanged. A click on another node gives both, and the
    // container is told twice.
    connect(tTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { NodeChosen(n); });
    connect(tTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        if (!FBuilding)
            NodeChosen(n);
    });
}

TfObjectTree::~TfObjectTree()
{
    if (FContainer)
        FContainer->RemoveEditor(this);
    FContainer = nullptr;
}

void TfObjectTree::SetRTTIContainer(IRTTIContainer* container)
{
    if (container == FContainer)
        return;
    if (FContainer)
        FContainer->RemoveEditor(this);
    FContainer = container;
    if (FContainer)
        FContainer->AddEditor(this);
}

void TfObjectTree::SetOptions(TPersistent* options)
{
    // Copies the settings into the tree's own options; null or another class is ignored. The tree
    // is not rebuilt here, so the new options count from the next Rebuild.
    if (auto* o = dynamic_cast<TObjectTreeBuilderOptions*>(options))
        FOptions->Assign(o);
}

void TfObjectTree::SetInspectedObject(TPersistent* object)
{
    FInspectedObject = object;
    Rebuild();
}

void TfObjectTree::Rebuild()
{
    // Clearing the tree or deleting nodes can move the current item; the flag stops that from
    // choosing an object nobody picked.
    FBuilding = true;
    if (!FInspectedObject) {
        teName->clear();
        tTree->clear();
        FBuilding = false;
        return;
    }
    tTree->setUpdatesEnabled(false);
    TObjectTreeBuilder builder(tTree, FInspectedObject, FOptions->BuildOptions());
    builder.Build();
    tTree->setUpdatesEnabled(true);
    // The top node is opened again after each rebuild, even if the user had closed it.
    if (tTree->topLevelItemCount() > 0)
        tTree->topLevelItem(0)->setExpanded(true);
    teName->setText(TObjectTreeBuilder::InspectedObjectName(FInspectedObject));
    FBuilding = false;
}

void TfObjectTree::NodeChosen(QTreeWidgetItem* node)
{
    // A null node gives a null object, so losing the current item leaves the container's object as
    // it was.
    auto* object = dynamic_cast<TPersistent*>(TObjectTreeBuilder::NodeObject(node));
    if (object && FContainer)
        FContainer->SetCurrentObject(object);
}

void RegisterHbRTTIObjectTreeTypes()
{
    ClassRegistrar<TfObjectTree>();
    RTTIContainerDefaultObjectTreeClassName() = TfObjectTree::StaticClass()->Name();
}

void UnregisterHbRTTIObjectTreeTypes()
{
    // The default name goes before the class, so it does not name a class that is no longer
    // registered.
    RTTIContainerDefaultObjectTreeClassName().clear();
    TClassRegistry::Instance().Unregister(TfObjectTree::StaticClass());
}
