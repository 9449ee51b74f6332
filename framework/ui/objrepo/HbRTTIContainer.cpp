/*
 * Hosts up to four panels side by side in a splitter and keeps the editors inside them looking at
 * the same objects. Elements are created from class names on the first show, and a class editor
 * can be docked later. Editors enter and leave a shared list through AddEditor and RemoveEditor. A
 * new inspected object goes to the editors that accept one and then also becomes the current
 * object, which is passed on the same way.
 */
#include "framework/ui/objrepo/HbRTTIContainer.h"

#include "framework/HbPackageManager.h"
#include <QHBoxLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The explicit hide keeps an empty panel out of view when the splitter is shown; a panel appears
// once something is put in it.
QWidget* NewPanel(QSplitter* splitter, const QString& name)
{
    auto* p = new QWidget(splitter);
    p->setObjectName(name);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    p->hide();
    splitter->addWidget(p);
    return p;
}

// Gives an empty pointer for a null component or one without the interface, so callers must test
// the result.
template <class I>
IPtr<I> ElementAs(TComponent* c)
{
    IPtr<I> r;
    if (c)
        Supports<I>(static_cast<TObject*>(c), &r);
    return r;
}

} // namespace

// Returned by reference so that it can be assigned. A container copies the name when constructed,
// so a later change affects only containers made afterwards.
QString& RTTIContainerDefaultObjectTreeClassName()
{
    static QString name;
    return name;
}

QString& RTTIContainerDefaultObjectEditorClassName()
{
    static QString name;
    return name;
}

TfRTTIContainer::TfRTTIContainer(QWidget* parent)
    : QWidget(parent), FSplitter(new QSplitter(Qt::Horizontal, this)),
      FClassNameObjectEditor(RTTIContainerDefaultObjectEditorClassName()),
      FClassNameObjectTree(RTTIContainerDefaultObjectTreeClassName()),
      FObjectTreeOptions(std::make_unique<TObjectTreeBuilderOptions>())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSplitter);
    FSplitter->setChildrenCollapsible(false);
    // The order of creation is the order from left to right.
    pObjectsTree = NewPanel(FSplitter, QStringLiteral("pObjectsTree"));
    pObjectProperties = NewPanel(FSplitter, QStringLiteral("pObjectProperties"));
    pClassEditor = NewPanel(FSplitter, QStringLiteral("pClassEditor"));
    pControlView = NewPanel(FSplitter, QStringLiteral("pControlView"));
    FClassEditors = new QStackedWidget(pClassEditor);
    pClassEditor->layout()->addWidget(FClassEditors);
    resize(820, 480);
}

TfRTTIContainer::~TfRTTIContainer()
{
    if (FInspectedComponent)
        RemoveFreeNotification(FInspectedComponent);
    FInspectedComponent = nullptr;
    // An editor may leave the list during this call, so the index is checked again. With three
    // editors, if the call at index 2 removes two, index 1 is skipped and index 0 is still
    // handled.
    for (int i = int(FEditors.size()) - 1; i >= 0; --i)
        if (i < FEditors.size())
            FEditors[i]->SetRTTIContainer(nullptr);
    FEditors.clear();
    // the elements go while the panels they sit in are still there
    FObjectTree = FObjectEditor = FControlView = nullptr;
    DestroyComponents();
}

void TfRTTIContainer::showEvent(QShowEvent* event)
{
    // nothing is thrown into Qt: an element that cannot be made is the user's message
    try {
        Prepare();
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.Message());
    }
    QWidget::showEvent(event);
}

// The component must be both an IRTTIEditor and a QWidget. Otherwise it is deleted and an
// exception names its class, before any panel is touched.
TComponent* TfRTTIContainer::CreateElement(const QString& className, QWidget* panel, TPersistent* options)
{
    TComponent* c = THbPackageManager::Instance()->CreateComponent(className, this, false);
    auto* editor = dynamic_cast<IRTTIEditor*>(static_cast<TObject*>(c));
    auto* control = dynamic_cast<QWidget*>(static_cast<TObject*>(c));
    if (!editor || !control) {
        // Read before the delete, because the message still needs it.
        const QString name = c->ClassName();
        delete c;
        throw Exception(QStringLiteral("Klasa: %s nie obsługuje interfejsu: IRTTIEditor"), {name});
    }
    editor->SetRTTIContainer(this);
    panel->layout()->addWidget(control);
    control->show();
    panel->show();
    editor->SetOptions(options);
    return c;
}

// Runs its work once. Objects set before the first show are only stored for the elements made
// here, and every inspected object is handed out before any current one.
void TfRTTIContainer::Prepare()
{
    if (FPrepared)
        return;
    if (FAvailableElements.Contains(caeObjectTree) && !FClassNameObjectTree.isEmpty())
        FObjectTree = CreateElement(FClassNameObjectTree, pObjectsTree, FObjectTreeOptions.get());
    if (FAvailableElements.Contains(caeObjectEditor) && !FClassNameObjectEditor.isEmpty())
        FObjectEditor = CreateElement(FClassNameObjectEditor, pObjectProperties, nullptr);
    const auto editors = FEditors;
    for (IRTTIEditor* e : editors)
        if (auto* i = dynamic_cast<IInspectedObjectEditor*>(e))
            i->SetInspectedObject(FInspectedObject);
    for (IRTTIEditor* e : editors)
        if (auto* c = dynamic_cast<ICurrentObjectEditor*>(e))
            c->SetCurrentObject(FCurrentObject);
    FPrepared = true;
}

// Before Prepare only the name is stored; afterwards the tree is replaced at once.
void TfRTTIContainer::SetClassNameObjectTree(const QString& value)
{
    if (value == FClassNameObjectTree)
        return;
    FClassNameObjectTree = value;
    if (!FPrepared)
        return;
    delete FObjectTree;  // it leaves the container in its destructor
    // Cleared before CreateElement, which can throw, so no pointer to the deleted tree remains.
    FObjectTree = nullptr;
    pObjectsTree->hide();
    if (!value.isEmpty()) {
        FObjectTree = CreateElement(value, pObjectsTree, nullptr);
        if (auto i = ElementAs<IInspectedObjectEditor>(FObjectTree))
            i->SetInspectedObject(FInspectedObject);
    }
}

// Copies the contents and ignores null or the container's own object; the caller keeps its
// instance.
void TfRTTIContainer::SetObjectTreeOptions(TObjectTreeBuilderOptions* value)
{
    if (value && value != FObjectTreeOptions.get())
        FObjectTreeOptions->Assign(value);
}

void TfRTTIContainer::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove || !component)
        return;
    if (component == FInspectedComponent) {
        // Cleared first so that SetInspectedObject does not call RemoveFreeNotification on a
        // component that is being removed.
        FInspectedComponent = nullptr;
        FInspectedObject = nullptr;
        SetInspectedObject(nullptr);
    }
    if (static_cast<TPersistent*>(component) == FCurrentObject)
        SetCurrentObject(nullptr);
}

void TfRTTIContainer::SetInspectedObject(TPersistent* value)
{
    if (FInspectedComponent && static_cast<TPersistent*>(FInspectedComponent) != value)
        RemoveFreeNotification(FInspectedComponent);
    FInspectedObject = value;
    // Null for an object that is not a component. Such an object gives no notice when freed, so
    // its owner must reset the inspected object first.
    FInspectedComponent = dynamic_cast<TComponent*>(value);
    if (FInspectedComponent)
        FreeNotification(FInspectedComponent);
    // The loop walks a copy because a call may change the list; the contains test skips an editor
    // that has left meanwhile.
    const auto editors = FEditors;
    for (IRTTIEditor* e : editors)
        if (FEditors.contains(e))
            if (auto* i = dynamic_cast<IInspectedObjectEditor*>(e))
                i->SetInspectedObject(value);
    SetCurrentObject(value);
}

void TfRTTIContainer::SetCurrentObject(TPersistent* object)
{
    FCurrentObject = object;
    const auto editors = FEditors;
    for (IRTTIEditor* e : editors)
        if (FEditors.contains(e))
            if (auto* c = dynamic_cast<ICurrentObjectEditor*>(e))
                c->SetCurrentObject(object);
}

void TfRTTIContainer::ShowClassEditor(QWidget* control)
{
    if (!control)
        return;
    if (FClassEditors->indexOf(control) < 0)
        FClassEditors->addWidget(control);
    // Turns a former window into an embedded widget. Changing the flags of a window hides it,
    // hence the show below.
    control->setWindowFlags(Qt::Widget);
    FClassEditors->setCurrentWidget(control);
    control->show();
    control->raise();
    // Must be read before the panel is shown, so that widths the user has set survive when another
    // class editor is opened.
    const bool wasShown = pClassEditor->isVisible();
    pClassEditor->show();
    // the panels share the width again once the class editor comes
    if (!wasShown) {
        QList<int> sizes;
        int visible = 0;
        for (int i = 0; i < FSplitter->count(); ++i)
            visible += FSplitter->widget(i)->isVisible() ? 1 : 0;
        // With a width of 820 and three visible panels each gets 273, and hidden ones get 0. The
        // inner qMax avoids dividing by zero when no panel is visible yet.
        for (int i = 0; i < FSplitter->count(); ++i)
            sizes << (FSplitter->widget(i)->isVisible() ? qMax(1, width() / qMax(1, visible)) : 0);
        FSplitter->setSizes(sizes);
    }
    // A widget that is not a TObject or not an IRTTIEditor is still shown, just not given the
    // container.
    if (auto* e = dynamic_cast<IRTTIEditor*>(dynamic_cast<TObject*>(control)))
        e->SetRTTIContainer(this);
}

void TfRTTIContainer::RefreshEditors()
{
    const auto editors = FEditors;
    for (IRTTIEditor* e : editors)
        if (FEditors.contains(e))
            e->RefreshEditor();
}

// Null and duplicates are ignored, so an editor is told of each change once.
void TfRTTIContainer::AddEditor(IRTTIEditor* editor)
{
    if (editor && !FEditors.contains(editor))
        FEditors.append(editor);
}

void TfRTTIContainer::RemoveEditor(IRTTIEditor* editor)
{
    FEditors.removeAll(editor);
}
