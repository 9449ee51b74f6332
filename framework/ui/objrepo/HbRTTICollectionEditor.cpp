/*
 * Shows the items of a collection as a list and lets the user add, duplicate, delete, move, copy
 * and paste them. ShowEditor finds or creates the window belonging to an inspector, and
 * THbRTTICollectionProperty calls it from the inspector's dialog button. A row's number equals the
 * item's index, so changes made here are followed by ReloadRows, and a selection that has to
 * survive is carried over by item ID. Choosing a row hands the item to FContainer, while most
 * reloads run with the list's signals blocked so that half-restored selections are not passed on.
 * Enabled states are worked out in the OnUpdate handlers, which UpdateActions runs.
 */
#include "framework/ui/objrepo/HbRTTICollectionEditor.h"

#include "framework/HbXMLSerializerOXml.h"
#include "framework/ui/objrepo/HbRTTIContainer.h"
#include "framework/ui/objrepo/HbRTTIObjectEditor.h"
#include "framework/ui/objrepo/HbRTTIObjectTree.h"
#include "platform/rtl/Format.h"
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Borrowed pointers: the constructor adds an editor, and CloseEditor and the destructor take it
// out.
QList<THbRTTICollectionEditor*>& OpenList()
{
    static QList<THbRTTICollectionEditor*> list;
    return list;
}

// Holds the item's ID, which stays with the item when its index changes; that makes it the key for
// restoring a selection after a move or delete.
constexpr int IdRole = Qt::UserRole + 1;

// The element (object editor) holding the inspector, when it is one.
IRTTIEditor* InspectorOwner(TcxRTTIInspector* inspector)
{
    // Starts above the inspector and returns the nearest match. A null inspector, or one that
    // stands in no object editor, gives nullptr.
    for (QWidget* w = inspector ? inspector->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* o = dynamic_cast<TObject*>(w))
            if (auto* e = dynamic_cast<IRTTIEditor*>(o))
                return e;
    return nullptr;
}

} // namespace

const QList<THbRTTICollectionEditor*>& THbRTTICollectionEditor::OpenEditors()
{
    return OpenList();
}

THbRTTICollectionEditor::THbRTTICollectionEditor() : QWidget(nullptr)
{
    OpenList().append(this);
    setObjectName(QStringLiteral("THbRTTICollectionEditor"));
    resize(320, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    layout->addWidget(ToolBar1);
    lvCollection = new QTreeWidget(this);
    lvCollection->setRootIsDecorated(false);
    lvCollection->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvCollection->setDragEnabled(true);
    lvCollection->setAcceptDrops(true);
    lvCollection->setDragDropMode(QAbstractItemView::InternalMove);
    // The filter sees drops before the list does, so the collection is reordered and the rows are
    // made from it, instead of the list moving its own rows.
    lvCollection->viewport()->installEventFilter(this);
    lvCollection->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(lvCollection);

    ActionList = new THbActionList(this);
    // SP_CustomBase serves as the mark for an action without an icon.
    auto make = [this](const QString& caption, QStyle::StandardPixmap icon) {
        auto* a = new THbAction(this);
        a->setText(caption);
        if (icon != QStyle::SP_CustomBase)
            a->setIcon(style()->standardIcon(icon));
        ActionList->AddAction(a);
        return a;
    };
    aAdd = make(QStringLiteral("Dodaj"), QStyle::SP_FileIcon);
    aDuplicate = make(QStringLiteral("Powiel"), QStyle::SP_FileDialogDetailedView);
    aDelete = make(QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    aMoveUp = make(QStringLiteral("Przesuń w górę"), QStyle::SP_ArrowUp);
    aMoveDown = make(QStringLiteral("Przesuń w dół"), QStyle::SP_ArrowDown);
    aSelectAll = make(QStringLiteral("Zaznacz wszystkie"), QStyle::SP_CustomBase);
    aTextLabels = make(QStringLiteral("Etykiety tekstowe"), QStyle::SP_CustomBase);
    aTextLabels->setCheckable(true);
    aCopy = make(QStringLiteral("Kopiuj"), QStyle::SP_DialogSaveButton);
    aCopy->setToolTip(QStringLiteral("Kopiuj element do schowka"));
    aPaste = make(QStringLiteral("Wklej"), QStyle::SP_DialogOpenButton);
    aPaste->setToolTip(QStringLiteral("Wklej element ze schowka"));

    // The casts give the braced list one element type, which the loop needs.
    for (QAction* a : {static_cast<QAction*>(aAdd), static_cast<QAction*>(aDuplicate), static_cast<QAction*>(aDelete)})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aMoveUp);
    ToolBar1->addAction(aMoveDown);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aCopy);
    ToolBar1->addAction(aPaste);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(aTextLabels);
    ToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ToolBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(ToolBar1->mapToGlobal(p)); });
    PopupMenu1 = new QMenu(this);
    for (QAction* a : {static_cast<QAction*>(aAdd), static_cast<QAction*>(aDuplicate), static_cast<QAction*>(aDelete),
                       static_cast<QAction*>(aMoveUp), static_cast<QAction*>(aMoveDown)})
        PopupMenu1->addAction(a);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(aCopy);
    PopupMenu1->addAction(aPaste);
    connect(lvCollection, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(lvCollection->viewport()->mapToGlobal(p)); });

    // an error of an action is the user's message, never an exception into Qt
    auto guarded = [this](void (THbRTTICollectionEditor::*what)()) {
        // Wraps a method as an action handler. UpdateActions runs after success and after a
        // reported error, since a failed action may have changed the selection or the collection
        // too.
        return [this, what](THbCustomAction*) {
            try {
                (this->*what)();
            } catch (const Exception& e) {
                if (OnError)
                    OnError(e.Message());
                else
                    QMessageBox::warning(this, windowTitle(), e.Message());
            }
            UpdateActions();
        };
    };
    aAdd->OnExecute = guarded(&THbRTTICollectionEditor::DoAdd);
    aDuplicate->OnExecute = guarded(&THbRTTICollectionEditor::DoDuplicate);
    aDelete->OnExecute = guarded(&THbRTTICollectionEditor::DoDelete);
    aMoveUp->OnExecute = [this](THbCustomAction*) {
        DoMove(true);
        UpdateActions();
    };
    aMoveDown->OnExecute = [this](THbCustomAction*) {
        DoMove(false);
        UpdateActions();
    };
    aCopy->OnExecute = guarded(&THbRTTICollectionEditor::DoCopy);
    aPaste->OnExecute = guarded(&THbRTTICollectionEditor::DoPaste);
    aTextLabels->OnExecute = [this](THbCustomAction*) { SetTextLabels(aTextLabels->isChecked()); };

    // Gives 0 without a collection, so the handlers below can compare counts without a null test.
    auto count = [this] { return FCollection ? FCollection->Count() : 0; };
    aAdd->OnUpdate = [this](THbCustomAction* a) { a->SetEnabled(FOptionsAction.Contains(coAdd) && FCollection); };
    aDelete->OnUpdate = [this, count](THbCustomAction* a) { a->SetEnabled(count() > 0 && FOptionsAction.Contains(coDelete)); };
    aDuplicate->OnUpdate = [this, count](THbCustomAction* a) { a->SetEnabled(count() > 0 && FOptionsAction.Contains(coCopy)); };
    aCopy->OnUpdate = [this, count](THbCustomAction* a) { a->SetEnabled(count() > 0 && FOptionsAction.Contains(coAdd)); };
    aMoveUp->OnUpdate = [this, count](THbCustomAction* a) {
        a->SetEnabled(FOptionsAction.Contains(coMove) && count() > 1 && FocusedRow() > 0);
    };
    // The last row cannot go down: with 3 items, rows 0 and 1 pass and row 2 does not. No focused
    // row gives -1 and fails as well.
    aMoveDown->OnUpdate = [this, count](THbCustomAction* a) {
        const int r = FocusedRow();
        a->SetEnabled(FOptionsAction.Contains(coMove) && count() > 1 && r >= 0 && r < count() - 1);
    };
    // Needs an existing item because DoPaste writes into the selected one and adds none.
    aPaste->OnUpdate = [this, count](THbCustomAction* a) { a->SetEnabled(count() >= 1 && ClipboardHasText()); };

    connect(lvCollection, &QTreeWidget::itemSelectionChanged, this, [this] { ItemChosen(); });
    // The text may come from another program, so Paste is judged again whenever the clipboard
    // changes.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });
    // icons only until the user asks for the captions
    SetTextLabels(false);
    UpdateActions();
}

// Also reached without CloseEditor, when a window closed by the user is freed. After CloseEditor
// both removals find nothing and do no harm.
THbRTTICollectionEditor::~THbRTTICollectionEditor()
{
    OpenList().removeAll(this);
    if (FInspector)
        FInspector->RemoveListener(this);
}

void THbRTTICollectionEditor::ShowEditor(TClass editorClass, TcxRTTIInspector* inspector, TCollection* collection,
                                         THbRTTIColOptions options, const QString& collectionName)
{
    THbRTTICollectionEditor* editor = nullptr;
    // One window per inspector: asking for another collection from the same inspector reuses it. A
    // reused window keeps its class and options; just the collection and the title change.
    for (THbRTTICollectionEditor* e : OpenList())
        if (e->FInspector == inspector) {
            editor = e;
            break;
        }
    if (editor) {
        editor->SetCollection(collection);
        editor->SetCollectionName(collectionName);
    } else {
        // A class that is missing, unrelated or cannot be created is replaced by the standard one,
        // which also makes the static_cast below valid.
        if (!editorClass || !editorClass->InheritsFrom(StaticClass()) || !editorClass->CanCreate())
            editorClass = StaticClass();
        editor = static_cast<THbRTTICollectionEditor*>(editorClass->Create());
        try {
            // The inspector becomes the parent and so owns the editor; Qt::Window keeps it a
            // window of its own instead of a widget inside the inspector.
            if (inspector)
                editor->setParent(inspector, Qt::Window);
            // Set before the collection, because SetCollection ends in UpdateActions, whose
            // handlers read the options.
            editor->SetOptionsAction(options);
            editor->SetInspector(inspector);
            if (inspector)
                inspector->AddListener(editor);
            editor->SetCollection(collection);
            editor->SetCollectionName(collectionName);
        } catch (...) {
            // The destructor takes the half-prepared editor off the open list and off the
            // inspector.
            delete editor;
            throw;
        }
    }
    // Inside an object editor with a container the list is shown there and gets no
    // delete-on-close; otherwise it opens as a window of its own.
    IRTTIEditor* owner = InspectorOwner(inspector);
    if (owner && owner->GetRTTIContainer()) {
        owner->GetRTTIContainer()->ShowClassEditor(editor);
        // SetCollection returns early for the same collection, so the rows are read again here.
        editor->RefreshEditor();
        return;
    }
    // a window closed by the user is freed
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void THbRTTICollectionEditor::SetCollectionName(const QString& value)
{
    FCollectionName = value;
    setWindowTitle(value);
}

void THbRTTICollectionEditor::SetCollection(TCollection* value)
{
    if (value == FCollection)
        return;
    // Taken before the reload, which loses the focus. A list with at least that many items gets
    // its last row selected: a new editor has -1, so 4 items select row 3. With row 5 remembered
    // and 3 items nothing is selected.
    const int remembered = FocusedRow();
    FCollection = value;
    ReloadRows();
    lvCollection->clearSelection();
    const int n = FCollection ? FCollection->Count() : 0;
    if (n > 0 && n >= remembered)
        SelectRow(n - 1);
    UpdateActions();
}

// A collection that is a TCollectionAttributes with at least one attribute gets a titled column
// for each; other collections, or none at all, get a single column without a header.
void THbRTTICollectionEditor::RebuildColumns()
{
    auto* attrs = dynamic_cast<TCollectionAttributes*>(FCollection);
    const int count = attrs ? attrs->GetAttrCount() : 0;
    if (count <= 0) {
        lvCollection->setColumnCount(1);
        lvCollection->setHeaderHidden(true);
        lvCollection->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        return;
    }
    lvCollection->setColumnCount(count);
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << attrs->GetAttr(i);
    lvCollection->setHeaderLabels(captions);
    lvCollection->setHeaderHidden(false);
    for (int i = 0; i < count; ++i)
        lvCollection->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
}

void THbRTTICollectionEditor::ReloadRows()
{
    // Clearing the list would otherwise report a selection change and run ItemChosen while rows
    // and items are out of step. The selection is lost here, and callers that need it restore it
    // afterwards.
    const QSignalBlocker block(lvCollection);
    RebuildColumns();
    lvCollection->clear();
    if (!FCollection)
        return;
    auto* attrs = dynamic_cast<TCollectionAttributes*>(FCollection);
    const int attrCount = attrs ? attrs->GetAttrCount() : 0;
    for (int i = 0; i < FCollection->Count(); ++i) {
        TCollectionItem* item = FCollection->GetItem(i);
        auto* row = new QTreeWidgetItem(lvCollection);
        row->setData(0, IdRole, item->ID());
        // Rows can be dragged, but the list must not nest one inside another; the target of a drop
        // is worked out in eventFilter.
        row->setFlags((row->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        if (attrCount <= 0) {
            // Reads like "0 - Name", counted from 0 as in the collection.
            row->setText(0, Format(QStringLiteral("%d - %s"), {i, item->DisplayName()}));
            continue;
        }
        for (int a = 0; a < attrCount; ++a)
            row->setText(a, attrs->GetItemAttr(a, i));
    }
}

// A row outside the list, such as the -1 of FocusedRow, is ignored. With alone false the row joins
// the present selection.
void THbRTTICollectionEditor::SelectRow(int row, bool alone)
{
    if (row < 0 || row >= lvCollection->topLevelItemCount())
        return;
    QTreeWidgetItem* item = lvCollection->topLevelItem(row);
    if (alone)
        lvCollection->clearSelection();
    lvCollection->setCurrentItem(item, 0, alone ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
    item->setSelected(true);
}

int THbRTTICollectionEditor::FocusedRow() const
{
    QTreeWidgetItem* c = lvCollection->currentItem();
    // The current row counts as focused just while it is selected; after its selection is removed
    // with Ctrl and a click the result is -1.
    if (!c || !c->isSelected())
        return -1;
    return lvCollection->indexOfTopLevelItem(c);
}

QList<int> THbRTTICollectionEditor::SelectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* i : lvCollection->selectedItems())
        rows << lvCollection->indexOfTopLevelItem(i);
    // selectedItems promises no order, while DoDelete and DoMove depend on ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TCollectionItem* THbRTTICollectionEditor::SelectedItem() const
{
    const int r = FocusedRow();
    // The rows may lag behind a collection that was changed elsewhere, so the row is checked
    // against the present count.
    if (!FCollection || r < 0 || r >= FCollection->Count())
        return nullptr;
    return FCollection->GetItem(r);
}

void THbRTTICollectionEditor::UpdateActions()
{
    ActionList->UpdateActions();
}

void THbRTTICollectionEditor::RefreshContainer()
{
    if (FContainer)
        FContainer->RefreshEditors();
}

// With no focused item the container keeps the object it has; clearing it is left to DoDelete.
void THbRTTICollectionEditor::ItemChosen()
{
    if (TCollectionItem* item = SelectedItem())
        if (FContainer)
            FContainer->SetCurrentObject(item);
    UpdateActions();
}

void THbRTTICollectionEditor::RefreshEditor()
{
    // the selection is kept by the items' IDs
    QList<int> ids;
    for (int r : SelectedRows())
        ids << lvCollection->topLevelItem(r)->data(0, IdRole).toInt();
    // Read before the reload, because the row objects do not survive it.
    const int focused = FocusedRow() >= 0 ? lvCollection->currentItem()->data(0, IdRole).toInt() : -1;
    ReloadRows();
    const QSignalBlocker block(lvCollection);
    for (int i = 0; i < lvCollection->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvCollection->topLevelItem(i);
        const int id = row->data(0, IdRole).toInt();
        // NoUpdate moves the focus without touching the selection, which the next line sets row by
        // row. IDs of items that are gone match no row and drop out.
        if (id == focused)
            lvCollection->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        row->setSelected(ids.contains(id));
    }
    UpdateActions();
}

void THbRTTICollectionEditor::CloseEditor()
{
    // Hiding or unregistering may lead back here; the flag keeps the object from being deleted
    // twice.
    if (FClosing)
        return;
    FClosing = true;
    OpenList().removeAll(this);
    if (FInspector)
        FInspector->RemoveListener(this);
    hide();
    // The last step: neither this method nor its caller may use the editor afterwards. The
    // inspector's CloseListeners keeps to that.
    delete this;
}

void THbRTTICollectionEditor::DoAdd()
{
    if (!FCollection)
        return;
    FCollection->Add();
    // Keeps the earlier selection by ID, so the new item appears without being selected.
    RefreshEditor();
    RefreshContainer();
}

void THbRTTICollectionEditor::DoDuplicate()
{
    TCollectionItem* source = SelectedItem();
    if (!source)
        return;
    TCollectionItem* copy = FCollection->Add();
    try {
        copy->Assign(source);
    } catch (...) {
        // Freeing the item also takes it out of the collection, so a failed Assign leaves no
        // half-filled copy. The error then goes on to the guarded handler.
        delete copy;
        throw;
    }
    ReloadRows();
    // Done with signals open, so the copy also becomes the container's object through ItemChosen.
    SelectRow(copy->Index());
    RefreshContainer();
}

void THbRTTICollectionEditor::DoDelete()
{
    if (!FCollection)
        return;
    const int previous = FocusedRow();
    const QList<int> rows = SelectedRows();
    // nothing may show an item while it is freed
    if (FContainer)
        FContainer->SetCurrentObject(nullptr);
    lvCollection->setUpdatesEnabled(false);
    FCollection->BeginUpdate();
    // From the last row up, so a deletion does not shift the rows still to come: with rows 1 and 3
    // selected, 3 goes first and 1 is still the same item.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows[i] >= 0 && rows[i] < FCollection->Count())
            FCollection->Delete(rows[i]);
    FCollection->EndUpdate();
    lvCollection->setUpdatesEnabled(true);
    TCollectionItem* current = nullptr;
    // The focus stays at its old position or moves to the new last item. Of 5 items with rows 1
    // and 3 deleted and row 3 focused, 3 remain, and min(3, 2) selects row 2. Without a previous
    // focus, or with an empty collection, there is no current item.
    if (previous >= 0 && !rows.isEmpty() && FCollection->Count() > 0)
        current = FCollection->GetItem(std::min(previous, FCollection->Count() - 1));
    ReloadRows();
    if (current) {
        // Kept silent because the container is given the object once, below, and also when that is
        // null.
        const QSignalBlocker block(lvCollection);
        SelectRow(current->Index());
    }
    if (FContainer)
        FContainer->SetCurrentObject(current);
    RefreshContainer();
}

// Moves the selected items one step as a block; gaps between them close on the way. With nothing
// or everything selected there is nowhere to move.
void THbRTTICollectionEditor::DoMove(bool up)
{
    if (!FCollection)
        return;
    const QList<int> rows = SelectedRows();
    const int n = FCollection->Count();
    if (rows.isEmpty() || rows.size() >= n)
        return;
    QList<TCollectionItem*> items;
    FSelectedItems.Clear();
    for (int r : rows) {
        // Pointers and IDs are collected before the first move, since each SetIndex shifts the
        // rows of other items.
        items << FCollection->GetItem(r);
        FSelectedItems.Add(QString::number(items.last()->ID()));
    }
    TCollectionItem* focused = SelectedItem();
    const int m = int(items.size());
    FCollection->BeginUpdate();
    if (up) {
        // The block begins one above its first row, or at 0 when it is already there. Rows 2 and 4
        // give start 1 and end at 1 and 2; rows 0 and 3 end at 0 and 1. Going in ascending order
        // keeps the items in sequence.
        const int start = rows.first() == 0 ? 0 : rows.first() - 1;
        for (int k = 0; k < m; ++k)
            items[k]->SetIndex(start + k);
    } else {
        // The mirror image, placed from the last item back so that one already placed is not
        // shifted again. With 6 items, rows 1 and 3 give start 4: the second item goes to 4, then
        // the first to 4 - 1 = 3.
        const int start = rows.last() == n - 1 ? n - 1 : rows.last() + 1;
        for (int k = m - 1; k >= 0; --k)
            items[k]->SetIndex(start - (m - 1 - k));
    }
    FCollection->EndUpdate();
    ReloadRows();
    {
        // Restores focus and selection by ID without signals, as the same items are still chosen
        // and the container needs no new object.
        const QSignalBlocker block(lvCollection);
        for (int i = 0; i < lvCollection->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = lvCollection->topLevelItem(i);
            const int id = row->data(0, IdRole).toInt();
            if (focused && id == focused->ID())
                lvCollection->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            row->setSelected(FSelectedItems.IndexOf(QString::number(id)) >= 0);
        }
    }
    RefreshContainer();
}

void THbRTTICollectionEditor::DropOnRow(int row)
{
    TCollectionItem* item = SelectedItem();
    if (!item || row < 0 || row >= FCollection->Count())
        return;
    // The focused item takes the index of the target row, even when several are selected. Dropping
    // A of A, B, C on row 2 gives B, C, A. A non-null item implies a collection, so FCollection
    // was usable above.
    item->SetIndex(row);
    ReloadRows();
    SelectRow(item->Index());
    RefreshContainer();
}

bool THbRTTICollectionEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvCollection->viewport() && (event->type() == QEvent::Drop || event->type() == QEvent::DragMove)) {
        // Holds for both event types, because QDragMoveEvent derives from QDropEvent.
        auto* drop = static_cast<QDropEvent*>(event);
        // only rows of this list are dropped here
        if (drop->source() != lvCollection) {
            drop->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            QTreeWidgetItem* target = lvCollection->itemAt(drop->position().toPoint());
            // If the drag ended as a move, the list would remove the dragged rows itself
            // afterwards, although DropOnRow has already made them anew.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            // A drop on the empty area below the rows has no target and changes nothing.
            if (target)
                DropOnRow(lvCollection->indexOfTopLevelItem(target));
            UpdateActions();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THbRTTICollectionEditor::DoCopy()
{
    TCollectionItem* item = SelectedItem();
    if (!item)
        return;
    // Copies the focused item alone, as the text that DoPaste reads back.
    QApplication::clipboard()->setText(THbXMLSerializerCore::ObjectSerializeToString(item));
}

void THbRTTICollectionEditor::DoPaste()
{
    TCollectionItem* item = SelectedItem();
    if (!item)
        return;
    const QString text = QApplication::clipboard()->text();
    // read into a fresh item of the same class first: text that does not
    // read completely leaves the selected item as it was
    std::unique_ptr<TObject> fresh(TClassRegistry::Instance().CreateObject(item->ClassName(), TCollectionItem::StaticClass()));
    // Asks for exactly the item's class, not a descendant or a namesake, before the text is read
    // and the object is handed to Assign.
    if (fresh->ClassType() != item->ClassType())
        throw EClassNotFound(QStringLiteral("Class %s not found"), {item->ClassName()});
    // Raises on unreadable text while the selected item is still untouched.
    THbXMLSerializerCore::ObjectDeserializeFromString(fresh.get(), text);
    try {
        item->Assign(static_cast<TCollectionItem*>(fresh.get()));
    } catch (const EConvertError&) {
        // an item class that cannot assign itself: the text is known to read
        THbXMLSerializerCore::ObjectDeserializeFromString(item, text);
    }
    RefreshEditor();
    RefreshContainer();
}

// Tells whether there is text, not whether it describes an item; text that does not fit raises in
// DoPaste and is shown by the guarded handler.
bool THbRTTICollectionEditor::ClipboardHasText() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

void THbRTTICollectionEditor::SetTextLabels(bool on)
{
    // Keeps the menu's check mark in step when the method is called from code, as the constructor
    // does.
    aTextLabels->setChecked(on);
    ToolBar1->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    for (QAction* a : ToolBar1->actions())
        if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a))) {
            if (on) {
                b->setMinimumSize(0, 0);
                // setFixedSize sets the minimum and the maximum, so both limits have to be lifted
                // before a button can grow to its caption. Separators are no QToolButton and are
                // passed over.
                b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                b->setFixedSize(24, 24);
            }
        }
}

void THbRTTICollectionEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        // The actions' shortcuts rest while another window is active.
        ActionList->SetActionsShortCutSuspend(!active);
        // Another window may have given the container a different object in the meantime, so
        // coming back offers this list's focused item again.
        if (active)
            ItemChosen();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- property

TcxPropertyAttributes THbRTTICollectionProperty::GetAttributes() const
{
    // Fixed, whatever the property holds: ipaDialog brings the button, ipaSubProperties lets the
    // row open, and ipaReadOnly keeps the value cell from being typed in.
    return {ipaSubProperties, ipaDialog, ipaReadOnly};
}

THbRTTICollectionEditorClass THbRTTICollectionProperty::GetEditorClass() const
{
    return THbRTTICollectionEditor::StaticClass();
}

// Runs from the dialog button. The property is read at the click, so the collection held at that
// moment is opened; without one the button does nothing. The property's name becomes the window
// title.
void THbRTTICollectionProperty::Edit()
{
    TClass cls = GetEditorClass();
    auto* collection = dynamic_cast<TCollection*>(ObjectValue());
    if (!cls || !collection)
        return;
    THbRTTICollectionEditor::ShowEditor(cls, Inspector(), collection, GetColOptions(), Prop()->Name);
}

void RegisterHbRTTICollectionEditorTypes()
{
    ClassRegistrar<THbRTTICollectionEditor>();
    // Without a class or a name this serves properties typed TCollection or a descendant, on
    // whatever object. An editor for a narrower case has to be registered later, since the last
    // match wins.
    cxRegisterPropertyEditor(TCollection::StaticClass()->ClassTypeInfo(), nullptr, QString(),
                             [](TcxRTTIInspector* inspector, TObject* instance, const PropertyInfo* prop) {
                                 return new THbRTTICollectionProperty(inspector, instance, prop);
                             });
}

void RegisterHbRTTIEditorsTypes()
{
    RegisterHbRTTIObjectTreeTypes();
    RegisterHbRTTIObjectEditorTypes();
    RegisterHbRTTICollectionEditorTypes();
}

void UnregisterHbRTTIEditorsTypes()
{
    // Drops the whole registration list, including entries made elsewhere. It comes first, so no
    // factory is left that could create an editor for a class unregistered below; the groups then
    // go in the reverse order of their registration.
    cxUnregisterPropertyEditors();
    TClassRegistry::Instance().Unregister(THbRTTICollectionEditor::StaticClass());
    UnregisterHbRTTIObjectEditorTypes();
    UnregisterHbRTTIObjectTreeTypes();
}
