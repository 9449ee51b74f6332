/*
 * Shows a repository tree beside the editor that suits the selected node. The tree is created on
 * the first show and linked with the container as observers of each other; a selection change then
 * arrives as a notification, the editor registry is asked for a match, and the editor's control is
 * placed in the right panel. Kind, root path and options shape the data source, which exists from
 * construction on and is replaced when the kind or the options are set. The options also decide
 * whether a read-only editor for groups is registered in the registry in use.
 */
#include "framework/ui/objrepo/HbAFObjRepoEditorContainer.h"

#include "framework/HbAppOptions.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "platform/di/Container.h"
#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- options

void THbObjectRepositoryDataSourceOptions::AssignTo(TPersistent* dest) const
{
    // Copies only into an object of this class or a descendant; any other destination is left to
    // the base class.
    if (auto* d = dynamic_cast<THbObjectRepositoryDataSourceOptions*>(dest)) {
        d->FMaxLevelName = FMaxLevelName;
        d->FShowRoot = FShowRoot;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// The tree names the class of its own options, so the object made here suits the tree. The cast
// relies on that class descending from THbObjRepoEditorStructOptions.
THbObjRepoEditorContainerOptions::THbObjRepoEditorContainerOptions()
    : FDataOptions(std::make_unique<THbObjectRepositoryDataSourceOptions>()),
      FStructOptions(static_cast<THbObjRepoEditorStructOptions*>(TfObjRepoStructureTree::GetOptionsClass()->Create()))
{
}

THbObjRepoEditorContainerOptions::~THbObjRepoEditorContainerOptions() = default;

void THbObjRepoEditorContainerOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbObjRepoEditorContainerOptions*>(dest)) {
        // The nested objects are copied by content, so pointers obtained earlier from dest's
        // DataOptions() and StructOptions() stay valid.
        d->FDataOptions->Assign(FDataOptions.get());
        d->FStructOptions->Assign(FStructOptions.get());
        d->FStructAllowEdit = FStructAllowEdit;
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- container

TfObjRepoEditorContainer::TfObjRepoEditorContainer(TComponent* owner)
    : QWidget(nullptr), TComponent(owner), FOptions(std::make_unique<THbObjRepoEditorContainerOptions>())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxspltr1 = new QSplitter(Qt::Horizontal, this);
    cxspltr1->setObjectName(QStringLiteral("cxspltr1"));
    cxspltr1->setChildrenCollapsible(false);
    pnlStructure = new QWidget(cxspltr1);
    pnlStructure->setObjectName(QStringLiteral("pnlStructure"));
    (new QVBoxLayout(pnlStructure))->setContentsMargins(0, 0, 0, 0);
    pnlEditor = new QWidget(cxspltr1);
    pnlEditor->setObjectName(QStringLiteral("pnlEditor"));
    (new QVBoxLayout(pnlEditor))->setContentsMargins(0, 0, 0, 0);
    cxspltr1->addWidget(pnlStructure);
    cxspltr1->addWidget(pnlEditor);
    // Extra width goes to the editor panel, index 1.
    cxspltr1->setStretchFactor(1, 1);
    layout->addWidget(cxspltr1);
    // SetRootPath and SaveChanges use the data source without a null check, so it has to exist
    // before the constructor ends.
    MakeDataSource();
}

TfObjRepoEditorContainer::~TfObjRepoEditorContainer()
{
    // Both observer links are cut and the tree is detached from its data source before anything is
    // freed, so neither side can be notified or read through a dead pointer.
    TObject* self = static_cast<TComponent*>(this);
    if (FStructure) {
        TObject* frame = static_cast<TComponent*>(FStructure);
        ObserverListenerRemove(frame, self);
        ObserverListenerRemove(self, frame);
        FStructure->SetDataSource(nullptr);
    }
    ObserverListenerRemove(self, false);
    ObserverNotifierRemove(self, false);
    ReleaseEditor();
    FEditorInfo.reset();
    // the frame goes with the components before the data source it shows
    delete FStructure;
    FStructure = nullptr;
    FDataSource.reset();
}

void TfObjRepoEditorContainer::MakeDataSource()
{
    std::unique_ptr<THbObjectRepositoryDataSource> ds;
    THbObjectRepositoryDataSourceOptions* o = FOptions->DataOptions();
    // MaxLevelName serves two kinds: orekFlat takes it as the maximum level, orekFlatEditLevel as
    // the level to edit. The structure kind ignores it.
    switch (FKind) {
    case orekFlat: {
        auto flat = std::make_unique<THbObjectRepositoryFlatDataSource>();
        flat->SetMaxLevelName(o->MaxLevelName());
        ds = std::move(flat);
        break;
    }
    case orekFlatEditLevel: {
        auto edit = std::make_unique<THbObjectRepositoryFlatEditLevelDataSource>();
        edit->SetEditLevelName(o->MaxLevelName());
        ds = std::move(edit);
        break;
    }
    default:
        ds = std::make_unique<THbObjectRepositoryStructDataSource>();
    }
    ds->SetShowRoot(o->ShowRoot());
    ds->SetPath(FRootPath);
    // The tree must move to the new source first, because the assignment below destroys the old
    // one.
    if (FStructure)
        FStructure->SetDataSource(ds.get());
    FDataSource = std::move(ds);
}

void TfObjRepoEditorContainer::SetKind(THbObjRepoEditorKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    MakeDataSource();
}

void TfObjRepoEditorContainer::SetRootPath(const QString& value)
{
    if (value == FRootPath)
        return;
    FRootPath = value;
    // The existing source is pointed at the new path rather than rebuilt, and observers are told
    // only after that.
    FDataSource->SetPath(value);
    ObserverNotify(static_cast<TComponent*>(this), HbObjRepoRootPathChanged);
}

void TfObjRepoEditorContainer::SetOptions(THbObjRepoEditorContainerOptions* value)
{
    // Null or the container's own options skip the copy, but the steps below still run. A caller
    // can therefore change Options() in place and pass it back to apply the changes.
    if (value && value != FOptions.get())
        FOptions->Assign(value);
    MakeDataSource();
    if (FStructure)
        FStructure->SetOptions(FOptions->StructOptions());
    ApplyGroupRule();
}

void TfObjRepoEditorContainer::SetEditorsRegistry(const IPtr<IHbObjRepoEditorsRegistry>& value)
{
    if (value == FEditorsRegistry)
        return;
    FEditorsRegistry = value;
    FEditorsRegistryInternal = value;
    // The index belongs to the registry that issued it, so it is forgotten before the rule is
    // applied to the new one.
    FEditorsRegistryGroupIdx = -1;
    ApplyGroupRule();
}

void TfObjRepoEditorContainer::ApplyGroupRule()
{
    // There is no registry until one is set or the first selection makes a copy; both places call
    // this method again.
    if (!FEditorsRegistryInternal)
        return;
    if (FOptions->StructAllowEdit()) {
        // An index of 0 or more means the read-only group editor is registered. Testing it keeps
        // repeated calls from registering twice: with StructAllowEdit false, a second call finds
        // the index set and does nothing.
        if (FEditorsRegistryGroupIdx >= 0) {
            FEditorsRegistryInternal->UnRegisterEditor(FEditorsRegistryGroupIdx);
            FEditorsRegistryGroupIdx = -1;
        }
    } else if (FEditorsRegistryGroupIdx < 0) {
        FEditorsRegistryGroupIdx = FEditorsRegistryInternal->RegisterEditor(THbOptionsGroup::StaticClass(),
                                                                            THbObjRepoEditorGroupReadOnly::StaticClass());
    }
}

void TfObjRepoEditorContainer::SaveChanges()
{
    FDataSource->ApplyChanges();
}

void TfObjRepoEditorContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the window again keeps the tree and only renews its options.
    if (FStructure) {
        FStructure->SetOptions(FOptions->StructOptions());
        return;
    }
    FStructure = new TfObjRepoStructureTree(this);
    FStructure->setObjectName(QStringLiteral("FStructure"));
    FStructure->SetDataSource(FDataSource.get());
    FStructure->SetOptions(FOptions->StructOptions());
    TObject* self = static_cast<TComponent*>(this);
    TObject* frame = static_cast<TComponent*>(FStructure);
    // Linked both ways: the container needs the tree's selection changes, and
    // HbObjRepoRootPathChanged is sent from the container. The destructor removes both links.
    ObserverListenerAdd(self, frame);
    ObserverListenerAdd(frame, self);
    // docked once the window has its size
    QPointer<TfObjRepoEditorContainer> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            guard->DockStructure();
    });
}

void TfObjRepoEditorContainer::DockStructure()
{
    // Runs once per tree: after docking, its parent is pnlStructure and later calls stop here.
    if (!FStructure || FStructure->parentWidget() == pnlStructure)
        return;
    pnlStructure->layout()->addWidget(FStructure);
    ApplyStructureWidth();
    FStructure->show();
    // Depth 0 expands only the top-level items.
    FStructure->lstStructure->expandToDepth(0);
    FStructure->lstStructure->setFocus();
}

void TfObjRepoEditorContainer::ApplyStructureWidth()
{
    const int total = cxspltr1->width();
    // The tree gets at least 30% of the container and never less than its present width. At 1000
    // pixels with a 200 pixel panel and a 5 pixel handle, the sizes are 300 and 695; the lower
    // bound of 0 covers a window too narrow for both.
    const int width = std::max(pnlStructure->width(), int(this->width() * 0.3));
    cxspltr1->setSizes({width, std::max(0, total - width - cxspltr1->handleWidth())});
}

void TfObjRepoEditorContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The proportion is enforced only while no editor is open; afterwards the splitter keeps the
    // user's division.
    if (!FEditor && FStructure && FStructure->parentWidget() == pnlStructure)
        ApplyStructureWidth();
}

void TfObjRepoEditorContainer::ReleaseEditor()
{
    if (!FEditor)
        return;
    if (QWidget* c = FEditor->GetControl()) {
        c->hide();
        // the editor owns its control: out of the panel before it goes
        c->setParent(nullptr);
    }
    FEditor.reset();
}

void TfObjRepoEditorContainer::ObserverNotification(TObject*, const QString& message, IInterface* data)
{
    if (message != HbObjRepoTreeCurrentObjectChanged)
        return;
    IPtr<IHbObjRepoStructSelectedObject> selected;
    // Data without the selection interface is ignored.
    if (Supports<IHbObjRepoStructSelectedObject>(data, &selected))
        CurrentObjectChanged(selected.get());
}

void TfObjRepoEditorContainer::CurrentObjectChanged(IHbObjRepoStructSelectedObject* selected)
{
    IPtr<IHbObjRepoStructSelectedObject> sel(selected);
    TObject* node = sel->GetCurrentObject();
    auto* option = dynamic_cast<THbCustomOptions*>(node);
    // For an option that is not a group, the editor should see the object the option refers to,
    // not the option node. Groups and other nodes are passed as they are, and a null node counts
    // as not swapped.
    const bool swapped = option && !dynamic_cast<THbOptionsGroup*>(option);
    // Puts the original node back on every way out, exceptions included, since the selection
    // object belongs to the sender. It is declared after sel, so it runs while sel still holds its
    // reference.
    struct Restore {
        IHbObjRepoStructSelectedObject* s;
        TObject* node;
        bool active;
        ~Restore()
        {
            if (active)
                s->SetCurrentObject(node);
        }
    } restore{sel.get(), node, swapped};
    if (swapped) {
        option->Prepare();
        sel->SetCurrentObject(option->ObjectReference());
    }
    // Without a registry set from outside, a private copy is made, so the group rule does not
    // alter the shared service. A registry given to SetEditorsRegistry is changed directly.
    if (!FEditorsRegistryInternal) {
        FEditorsRegistryInternal = ServiceLocator::GetService<IHbObjRepoEditorsRegistry>()->CreateCopy();
        ApplyGroupRule();
    }
    IPtr<IHbObjRepoEditorInfo> found = FEditorsRegistryInternal->FindEditor(sel);
    // The editor is kept only if one is open and the new match has the same EditorId. Otherwise it
    // is released; when nothing was found, FEditorInfo becomes null and the right panel stays
    // empty.
    if (!(FEditor && found && FEditorInfo && found->EditorId() == FEditorInfo->EditorId())) {
        FEditorInfo = found;
        ReleaseEditor();
    }
    if (!FEditor && FEditorInfo) {
        FEditor = FEditorInfo->EditorPrepare(sel);
        // An editor may come without a control; then nothing is added to the panel.
        if (QWidget* c = FEditor ? FEditor->GetControl() : nullptr) {
            pnlEditor->layout()->addWidget(c);
            c->show();
        }
    }
    // Reached by kept and new editors alike, and still before Restore runs, so a swapped selection
    // shows the referenced object here.
    if (FEditor)
        FEditor->SetObjectInfo(sel);
}

void RegisterHbAFObjRepoEditorContainerTypes()
{
    // The registered defaults repeat the fields' initial values (ShowRoot and StructAllowEdit are
    // both true); change them together.
    ClassRegistrar<THbObjectRepositoryDataSourceOptions>()
        .Property<QString>(QStringLiteral("MaxLevelName"), &THbObjectRepositoryDataSourceOptions::MaxLevelName,
                           &THbObjectRepositoryDataSourceOptions::SetMaxLevelName)
        .Property<bool>(QStringLiteral("ShowRoot"), &THbObjectRepositoryDataSourceOptions::ShowRoot,
                        &THbObjectRepositoryDataSourceOptions::SetShowRoot)
        .Default(Variant(true));
    ClassRegistrar<THbObjRepoEditorContainerOptions>()
        .Property<THbObjectRepositoryDataSourceOptions*>(QStringLiteral("DataOptions"),
                                                         &THbObjRepoEditorContainerOptions::DataOptions,
                                                         &THbObjRepoEditorContainerOptions::SetDataOptions)
        .Property<THbObjRepoEditorStructOptions*>(QStringLiteral("StructOptions"),
                                                  &THbObjRepoEditorContainerOptions::StructOptions,
                                                  &THbObjRepoEditorContainerOptions::SetStructOptions)
        .Property<bool>(QStringLiteral("StructAllowEdit"), &THbObjRepoEditorContainerOptions::StructAllowEdit,
                        &THbObjRepoEditorContainerOptions::SetStructAllowEdit)
        .Default(Variant(true));
    ClassRegistrar<TfObjRepoEditorContainer>();
}

void UnregisterHbAFObjRepoEditorContainerTypes()
{
    TClassRegistry::Instance().Unregister(TfObjRepoEditorContainer::StaticClass());
}
