/*
 * Shows the readable properties of an object as a two-column tree and lets the values in column 1
 * be edited in place. Rebuild gets one editor per property from cxCreatePropertyEditor; AddRows
 * moves the editors into FEditors and leaves a borrowed pointer in each row, through which the
 * delegate reads and writes. An accepted text runs from SetRowValue to the editor's SetValue, then
 * Modified, then PropertyChanged, which refreshes the rows before it tells the listeners. That
 * refresh may rebuild the tree, so rows and editors are good only until the next change.
 * Registrations form one process-wide list, consulted when rows are made, so a new one shows after
 * the next Rebuild.
 */
#include "framework/ui/objrepo/HbPropertyInspector.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One registration. Type must be set for the entry to match anything, while a null ComponentClass
// or an empty PropertyName leaves that test open. Factory stays empty in entries made by
// cxHidePropertyEditor, so Hidden has to be tested before Factory is called.
struct TRegisteredEditor {
    const TypeInfo* Type = nullptr;
    TClass ComponentClass = nullptr;
    QString PropertyName;
    TcxPropertyEditorFactory Factory;
    bool Hidden = false;
};

// The function-local static is built on first use, so a registration made during static
// initialisation finds a ready list. The order of entries matters: cxCreatePropertyEditor searches
// from the end.
QList<TRegisteredEditor>& Registered()
{
    static QList<TRegisteredEditor> list;
    return list;
}

bool TypeMatches(const TypeInfo* registered, const TypeInfo* type)
{
    if (!registered || !type)
        return false;
    if (registered == type)
        return true;
    // The check runs one way: an entry for a base class serves a property declared with a
    // descendant, but an entry for the descendant does not serve a property declared with the
    // base.
    if (registered->Kind == tkClass && type->Kind == tkClass && registered->ClassType && type->ClassType)
        return type->ClassType->InheritsFrom(registered->ClassType);
    // Two separate descriptors of one type still match, by kind and name.
    return registered->Kind == type->Kind && registered->Name == type->Name;
}

// Data role in column 0 that holds the row's editor as an integer. The pointer is borrowed from
// FEditors, so rows must go before the editors do.
constexpr int EditorRole = Qt::UserRole + 1;
// Rows at depth 0 to 7 may open, so the deepest rows stand at depth 8. The chain check in AddRows
// stops cycles through the same object; this limit also ends a branch whose getters return a new
// object on each read.
constexpr int MaxSubPropertyDepth = 8;

QString BoolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Edits column 1 through the row's property editor.
class TInspectorDelegate : public QStyledItemDelegate {
public:
    TInspectorDelegate(TcxRTTIInspector* inspector) : QStyledItemDelegate(inspector), FInspector(inspector) {}

    // Returning nullptr makes the view open no editor. The editable flag covers the whole row, so
    // the name column has to be turned away here.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        TcxPropertyEditor* e = EditorAt(index);
        if (!e || index.column() != 1 || e->GetAttributes().Contains(ipaReadOnly))
            return nullptr;
        if (e->GetAttributes().Contains(ipaValueList)) {
            auto* combo = new QComboBox(parent);
            // a fixed enumeration offers only its names; other lists take what is typed
            combo->setEditable(!dynamic_cast<TcxEnumProperty*>(e) && !dynamic_cast<TcxSetElementProperty*>(e));
            QStringList values;
            e->GetValues([&](const QString& v) { values << v; });
            if (e->GetAttributes().Contains(ipaSortList))
                values.sort(Qt::CaseInsensitive);
            combo->addItems(values);
            return combo;
        }
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        TcxPropertyEditor* e = EditorAt(index);
        if (!e)
            return;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A value that is not in the list gives index -1, which leaves the combo without a
            // selection. An editable combo gets its text after the index, because changing the
            // index rewrites the edit text.
            combo->setCurrentIndex(combo->findText(e->GetValue()));
            if (combo->isEditable())
                combo->setEditText(e->GetValue());
        }
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(e->GetValue());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QTreeWidgetItem* row = RowAt(index);
        if (!row)
            return;
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        // Goes to the property instead of the model; the row's text follows from the refresh. A
        // successful write may end in Rebuild, which deletes row, so nothing may use it after this
        // call.
        FInspector->SetRowValue(row, text);
    }

private:
    QTreeWidgetItem* RowAt(const QModelIndex& index) const
    {
        QTreeWidget* tree = FInspector->Tree();
        return tree->itemFromIndex(index.siblingAtColumn(0));
    }
    TcxPropertyEditor* EditorAt(const QModelIndex& index) const
    {
        QTreeWidgetItem* row = RowAt(index);
        return row ? FInspector->EditorOf(row) : nullptr;
    }
    // Not owned; it is also the QObject parent that frees this delegate.
    TcxRTTIInspector* FInspector;
};

} // namespace

// ---------------------------------------------------------------- editors

TcxPropertyEditor::TcxPropertyEditor(TcxRTTIInspector* inspector, TObject* instance, const PropertyInfo* prop)
    : FInspector(inspector), FInstance(instance), FProp(prop)
{
}

TcxPropertyEditor::~TcxPropertyEditor() = default;

QString TcxPropertyEditor::GetName() const
{
    return FProp ? FProp->Name : QString();
}

// Derived editors add to this result with +, so a property that cannot be written keeps
// ipaReadOnly there too.
TcxPropertyAttributes TcxPropertyEditor::GetAttributes() const
{
    TcxPropertyAttributes a;
    if (FProp && !FProp->IsWritable())
        a.Include(ipaReadOnly);
    return a;
}

QString TcxPropertyEditor::GetValue() const
{
    return FProp && FInstance ? GetPropText(FInstance, FProp) : QString();
}

void TcxPropertyEditor::SetValue(const QString& value)
{
    if (!FProp || !FInstance || !FProp->IsWritable())
        return;
    SetPropText(FInstance, FProp, value);
    // Has to stay the last step: the refresh it starts may Rebuild and destroy this editor, after
    // which no member may be touched.
    Modified();
}

void TcxPropertyEditor::GetValues(const std::function<void(const QString&)>&) const {}

// Compares the text of both values. False can also mean that there is nothing to compare, for want
// of a declared default or a getter, which is why ShowValues asks for HasDefault as well before it
// uses bold.
bool TcxPropertyEditor::IsDefaultValue() const
{
    if (!FProp || !FInstance || !FProp->HasDefault || !FProp->Getter)
        return false;
    return FProp->GetValue(FInstance).ToString() == FProp->Default.ToString();
}

std::vector<std::unique_ptr<TcxPropertyEditor>> TcxPropertyEditor::GetSubProperties()
{
    return {};
}

void TcxPropertyEditor::Modified()
{
    if (FInspector)
        FInspector->PropertyChanged();
}

TcxPropertyAttributes TcxEnumProperty::GetAttributes() const
{
    return TcxPropertyEditor::GetAttributes() + TcxPropertyAttributes{ipaValueList, ipaRevertable};
}

// The text for a Boolean has to equal one of the names from GetValues, because the delegate finds
// the current entry of its fixed list by text.
QString TcxEnumProperty::GetValue() const
{
    if (Prop() && Prop()->Type && Prop()->Type->IsBoolean() && Instance() && Prop()->Getter)
        return BoolText(Prop()->GetValue(Instance()).ToBool());
    return TcxPropertyEditor::GetValue();
}

void TcxEnumProperty::SetValue(const QString& value)
{
    if (!Prop() || !Prop()->Type || !Prop()->Type->IsBoolean()) {
        TcxPropertyEditor::SetValue(value);
        return;
    }
    if (!Instance() || !Prop()->IsWritable())
        return;
    // The test comes before the write, so a refused text leaves the property as it was. SameText
    // ignores case: "true" is taken, "1" raises the error.
    if (!SameText(value, QStringLiteral("True")) && !SameText(value, QStringLiteral("False")))
        throw EConvertError(QStringLiteral("'%s' is not a valid boolean value"), {value});
    Prop()->SetValue(Instance(), Variant(SameText(value, QStringLiteral("True"))));
    Modified();
}

void TcxEnumProperty::GetValues(const std::function<void(const QString&)>& proc) const
{
    if (Prop() && Prop()->Type && Prop()->Type->IsBoolean()) {
        proc(BoolText(false));
        proc(BoolText(true));
        return;
    }
    if (Prop() && Prop()->Type)
        for (const QString& n : Prop()->Type->EnumNames)
            proc(n);
}

// The row of the set itself is a read-only summary; changes are made in the element rows below.
// Those derive from the base editor, not from this one, so they stay editable when the property is
// writable.
TcxPropertyAttributes TcxSetProperty::GetAttributes() const
{
    return TcxPropertyEditor::GetAttributes() + TcxPropertyAttributes{ipaSubProperties, ipaReadOnly};
}

QString TcxSetProperty::GetValue() const
{
    if (!Prop() || !Instance() || !Prop()->Getter)
        return QString();
    return SetToString(Prop()->Type, uint64_t(Prop()->GetValue(Instance()).ToInt64()), true);
}

std::vector<std::unique_ptr<TcxPropertyEditor>> TcxSetProperty::GetSubProperties()
{
    std::vector<std::unique_ptr<TcxPropertyEditor>> r;
    const TypeInfo* element = Prop() && Prop()->Type ? Prop()->Type->ElementType : nullptr;
    if (!element)
        return r;
    // Stops at 64 names because the element number becomes a bit position in a 64-bit mask, and a
    // shift by 64 or more is undefined.
    for (int i = 0; i < element->EnumNames.size() && i < 64; ++i)
        r.push_back(std::make_unique<TcxSetElementProperty>(Inspector(), Instance(), Prop(), i));
    return r;
}

TcxSetElementProperty::TcxSetElementProperty(TcxRTTIInspector* inspector, TObject* instance, const PropertyInfo* prop,
                                             int element)
    : TcxPropertyEditor(inspector, instance, prop), FElement(element)
{
}

// The property, its type and the element type are used unchecked here:
// TcxSetProperty::GetSubProperties makes these editors only after it has found all three. Other
// code that creates one has to ensure the same.
QString TcxSetElementProperty::GetName() const
{
    return Prop()->Type->ElementType->EnumNames.value(FElement);
}

TcxPropertyAttributes TcxSetElementProperty::GetAttributes() const
{
    return TcxPropertyEditor::GetAttributes() + TcxPropertyAttributes{ipaValueList};
}

QString TcxSetElementProperty::GetValue() const
{
    // Element n is bit n of the mask. With a mask of 5 (binary 101), elements 0 and 2 read True
    // and element 1 reads False.
    const uint64_t mask = uint64_t(Prop()->GetValue(Instance()).ToInt64());
    return BoolText((mask >> FElement) & 1u);
}

void TcxSetElementProperty::SetValue(const QString& value)
{
    if (!Prop()->IsWritable())
        return;
    // The mask is read afresh for each write and one bit of it is changed, so the other elements
    // keep their present state. From mask 5, setting element 1 to True gives 5 | 2 = 7; setting
    // element 0 to False gives 5 & ~1 = 4.
    uint64_t mask = uint64_t(Prop()->GetValue(Instance()).ToInt64());
    const uint64_t bit = uint64_t(1) << FElement;
    if (SameText(value, QStringLiteral("True")))
        mask |= bit;
    else if (SameText(value, QStringLiteral("False")))
        mask &= ~bit;
    else
        throw EConvertError(QStringLiteral("'%s' is not a valid boolean value"), {value});
    // The casts keep the bit pattern, so element 63 passes through the signed value as a negative
    // number and reads back as the same bit.
    Prop()->SetValue(Instance(), Variant::FromInteger(int64_t(mask), varInt64));
    Modified();
}

void TcxSetElementProperty::GetValues(const std::function<void(const QString&)>& proc) const
{
    proc(BoolText(false));
    proc(BoolText(true));
}

// Asks the property on each call and stores nothing. RefreshInspectedProperties depends on that:
// it compares this answer with the object the child rows were made for.
TObject* TcxClassProperty::ObjectValue() const
{
    // a string property edited as a class name holds no object
    if (!Prop() || !Instance() || !Prop()->Type || Prop()->Type->Kind != tkClass)
        return nullptr;
    return Prop()->GetObject(Instance());
}

// Leaves out the base attributes on purpose of the row's kind: even a writable object property
// takes no typed text. Whether the row can open depends on the object held at this moment, so the
// answer may change between calls.
TcxPropertyAttributes TcxClassProperty::GetAttributes() const
{
    TcxPropertyAttributes a{ipaReadOnly};
    if (ObjectValue())
        a.Include(ipaSubProperties);
    return a;
}

QString TcxClassProperty::GetValue() const
{
    TObject* o = ObjectValue();
    return o ? QStringLiteral("(%1)").arg(o->ClassName()) : QString();
}

std::vector<std::unique_ptr<TcxPropertyEditor>> TcxClassProperty::GetSubProperties()
{
    std::vector<std::unique_ptr<TcxPropertyEditor>> r;
    TObject* o = ObjectValue();
    if (!o)
        return r;
    // The sub-editors get the held object as their instance, not the owner of this property; the
    // refresh recognises a replaced object by that. Hidden properties come back as nullptr and get
    // no row.
    for (const PropertyInfo* p : o->ClassType()->Properties())
        if (p->IsReadable())
            if (auto e = cxCreatePropertyEditor(Inspector(), o, p))
                r.push_back(std::move(e));
    return r;
}

// ---------------------------------------------------------------- registry

void cxRegisterPropertyEditor(const TypeInfo* propertyType, TClass componentClass, const QString& propertyName,
                              TcxPropertyEditorFactory factory)
{
    Registered().append({propertyType, componentClass, propertyName, std::move(factory)});
}

// Goes into the same list as the editors, so a later registration that matches the same property
// makes it visible again.
void cxHidePropertyEditor(const TypeInfo* propertyType, TClass componentClass, const QString& propertyName)
{
    TRegisteredEditor r;
    r.Type = propertyType;
    r.ComponentClass = componentClass;
    r.PropertyName = propertyName;
    r.Hidden = true;
    Registered().append(r);
}

void cxUnregisterPropertyEditors()
{
    Registered().clear();
}

std::unique_ptr<TcxPropertyEditor> cxCreatePropertyEditor(TcxRTTIInspector* inspector, TObject* instance,
                                                          const PropertyInfo* prop)
{
    const QList<TRegisteredEditor>& list = Registered();
    // Runs backwards so that the latest matching entry wins. A property without a type matches no
    // entry and ends at the string editor below.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        const TRegisteredEditor& r = list[i];
        if (!TypeMatches(r.Type, prop->Type))
            continue;
        // An entry bound to a class needs an instance to test; without one it is skipped.
        if (r.ComponentClass && !(instance && instance->InheritsFrom(r.ComponentClass)))
            continue;
        if (!r.PropertyName.isEmpty() && !SameText(r.PropertyName, prop->Name))
            continue;
        // A hidden match ends the search with no editor, whereas a factory that returns null lets
        // older entries and then the standard editors have their turn.
        if (r.Hidden)
            return nullptr;
        // The factory hands over a new object, owned by the caller from here on. It must not
        // register editors itself, since r refers into the list.
        if (TcxPropertyEditor* e = r.Factory(inspector, instance, prop))
            return std::unique_ptr<TcxPropertyEditor>(e);
    }
    const TTypeKind kind = prop->Type ? prop->Type->Kind : tkUnknown;
    if (kind == tkClass)
        return std::make_unique<TcxClassProperty>(inspector, instance, prop);
    if (kind == tkSet)
        return std::make_unique<TcxSetProperty>(inspector, instance, prop);
    if (kind == tkEnumeration)
        return std::make_unique<TcxEnumProperty>(inspector, instance, prop);
    return std::make_unique<TcxStringProperty>(inspector, instance, prop);
}

// ---------------------------------------------------------------- inspector

TcxRTTIInspector::TcxRTTIInspector(QWidget* parent) : QWidget(parent), FTree(new QTreeWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTree);
    FTree->setColumnCount(2);
    FTree->setHeaderHidden(true);
    FTree->setUniformRowHeights(true);
    FTree->setAlternatingRowColors(true);
    FTree->setEditTriggers(QAbstractItemView::AllEditTriggers);
    FTree->setItemDelegate(new TInspectorDelegate(this));
    FTree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    FTree->header()->setStretchLastSection(true);
    FTree->setColumnWidth(0, 160);
    // Opens the value on a single click. The flag test keeps read-only rows closed, as AddRows
    // sets the editable flag for the others.
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1 && (item->flags() & Qt::ItemIsEditable))
            FTree->editItem(item, 1);
    });
}

TcxRTTIInspector::~TcxRTTIInspector()
{
    // Listeners close first, while FListeners still exists, because a closing collection editor
    // calls RemoveListener. As a child window it would otherwise be freed by the base destructor,
    // after these members are gone.
    CloseListeners();
    FTree->clear();
    FEditors.clear();
}

void TcxRTTIInspector::AddListener(IcxRTTIInspectorHelper* helper)
{
    if (helper && !FListeners.contains(helper))
        FListeners.append(helper);
}

void TcxRTTIInspector::RemoveListener(IcxRTTIInspectorHelper* helper)
{
    FListeners.removeAll(helper);
}

void TcxRTTIInspector::CloseListeners()
{
    // each one removes itself while it closes
    while (!FListeners.isEmpty()) {
        // Taken off the list before the call, so the loop advances whatever the helper does, and
        // the helper may delete itself in CloseEditor.
        IcxRTTIInspectorHelper* h = FListeners.takeLast();
        h->CloseEditor();
    }
}

// Setting the same object again does nothing; RefreshInspectedProperties is the call for changed
// values. With null, Rebuild just empties the tree and reads no property of the previous object.
void TcxRTTIInspector::SetInspectedObject(TPersistent* object)
{
    if (object == FInspectedObject)
        return;
    FInspectedObject = object;
    Rebuild();
}

void TcxRTTIInspector::Rebuild()
{
    // the expansion of rows that come back is kept
    QSet<QString> expanded;
    // Rows are remembered by their path of names, each part led by a dot: Kind below Options is
    // kept as ".Options.Kind". As names are compared and not objects, equally named rows also stay
    // open when another object is shown.
    std::function<void(QTreeWidgetItem*, const QString&)> remember = [&](QTreeWidgetItem* item, const QString& path) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* c = item->child(i);
            const QString p = path + u'.' + c->text(0);
            if (c->isExpanded())
                expanded.insert(p);
            remember(c, p);
        }
    };
    remember(FTree->invisibleRootItem(), QString());
    // Rows first, then the editors that they point to.
    FTree->clear();
    FEditors.clear();
    if (!FInspectedObject)
        return;
    std::vector<std::unique_ptr<TcxPropertyEditor>> rows;
    for (const PropertyInfo* p : FInspectedObject->ClassType()->Properties())
        if (p->IsReadable())
            if (auto e = cxCreatePropertyEditor(this, FInspectedObject, p))
                rows.push_back(std::move(e));
    // Starts with the inspected object itself, so a property that leads back to it gets a row but
    // is not opened.
    QList<TObject*> chain{FInspectedObject};
    AddRows(FTree->invisibleRootItem(), std::move(rows), 0, chain);
    std::function<void(QTreeWidgetItem*, const QString&)> restore = [&](QTreeWidgetItem* item, const QString& path) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* c = item->child(i);
            const QString p = path + u'.' + c->text(0);
            if (expanded.contains(p))
                c->setExpanded(true);
            restore(c, p);
        }
    };
    restore(FTree->invisibleRootItem(), QString());
}

void TcxRTTIInspector::AddRows(QTreeWidgetItem* parent, std::vector<std::unique_ptr<TcxPropertyEditor>> editors,
                               int depth, QList<TObject*>& chain)
{
    for (auto& owned : editors) {
        TcxPropertyEditor* e = owned.get();
        // FEditors takes ownership, while e stays valid because growing the vector moves the
        // unique_ptrs and not the editors.
        FEditors.push_back(std::move(owned));
        auto* item = new QTreeWidgetItem(parent);
        item->setData(0, EditorRole, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
        item->setText(0, e->GetName());
        const TcxPropertyAttributes a = e->GetAttributes();
        if (!a.Contains(ipaReadOnly))
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Has to come before AddDialogButton, which takes its label text from column 1.
        ShowValues(item);
        if (a.Contains(ipaDialog))
            AddDialogButton(item, e);
        if (!a.Contains(ipaSubProperties) || depth >= MaxSubPropertyDepth)
            continue;
        // an object met higher up this branch is shown, not opened again
        auto* cls = dynamic_cast<TcxClassProperty*>(e);
        TObject* sub = cls ? cls->ObjectValue() : nullptr;
        if (sub && chain.contains(sub))
            continue;
        // The chain holds the objects from the root down to this branch and is restored after the
        // recursion. An object reachable from two sibling properties therefore opens under both;
        // one that contains itself does not repeat.
        if (sub)
            chain.append(sub);
        AddRows(item, e->GetSubProperties(), depth + 1, chain);
        if (sub)
            chain.removeLast();
    }
}

void TcxRTTIInspector::AddDialogButton(QTreeWidgetItem* item, TcxPropertyEditor* editor)
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(2);
    const int h = FTree->fontMetrics().height();
    auto* label = new QLabel(item->text(1), cell);
    // ShowValues finds the label by this name and writes later values there.
    label->setObjectName(QStringLiteral("value"));
    auto* button = new QToolButton(cell);
    button->setObjectName(QStringLiteral("dialog"));
    button->setText(QStringLiteral("…"));
    button->setAutoRaise(true);
    button->setFixedSize(h + 4, h);
    layout->addWidget(label, 1);
    layout->addWidget(button);
    FTree->setItemWidget(item, 1, cell);
    // The text now stands in the label; left in the item it would also be painted behind the cell.
    item->setText(1, QString());
    connect(button, &QToolButton::clicked, this, [this, editor] {
        // Errors of the dialog end here, because an exception must not pass through Qt's event
        // handling.
        try {
            editor->Edit();
        } catch (const Exception& e) {
            if (OnError)
                OnError(e.Message());
            else
                QMessageBox::critical(this, QString(), e.Message());
        }
    });
}

// Walks the whole subtree. The invisible root has no editor, so called on it the method goes
// straight to the rows below.
void TcxRTTIInspector::ShowValues(QTreeWidgetItem* item)
{
    if (TcxPropertyEditor* e = EditorOf(item)) {
        QString v;
        try {
            v = e->GetValue();
        } catch (const Exception& ex) {
            // A getter that raises shows its message in place of the value, and the remaining rows
            // are still filled.
            v = ex.Message();
        }
        if (QWidget* cell = FTree->itemWidget(item, 1)) {
            if (auto* label = cell->findChild<QLabel*>(QStringLiteral("value")))
                label->setText(v);
        } else {
            item->setText(1, v);
        }
        QFont f = item->font(1);
        // Bold marks a value that differs from a declared default; without a declared default the
        // row stays plain.
        f.setBold(!e->IsDefaultValue() && e->Prop() && e->Prop()->HasDefault);
        item->setFont(1, f);
    }
    for (int i = 0; i < item->childCount(); ++i)
        ShowValues(item->child(i));
}

void TcxRTTIInspector::RefreshInspectedProperties()
{
    // Reading values runs getters, and one that reports a change would come back here; the nested
    // call is dropped.
    if (FRefreshing)
        return;
    FRefreshing = true;
    // an object property now holding another object: its rows are made again
    bool structure = false;
    std::function<void(QTreeWidgetItem*)> check = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount() && !structure; ++i) {
            QTreeWidgetItem* c = item->child(i);
            if (auto* cls = dynamic_cast<TcxClassProperty*>(EditorOf(c))) {
                // The first child's editor knows the object its rows were made for. It is compared
                // as an address and not used, so it may already be freed. A row without children
                // counts as changed when its object now has rows to offer.
                TObject* shown = c->childCount() > 0 ? EditorOf(c->child(0))->Instance() : nullptr;
                if (c->childCount() > 0 ? shown != cls->ObjectValue()
                                        : (cls->ObjectValue() && cls->GetAttributes().Contains(ipaSubProperties) &&
                                           !cls->GetSubProperties().empty()))
                    structure = true;
            }
            // After a difference the loop condition ends this call at once, so editors further
            // down, whose object may be gone, are not asked for values.
            check(c);
        }
    };
    check(FTree->invisibleRootItem());
    if (structure)
        Rebuild();
    else
        ShowValues(FTree->invisibleRootItem());
    FRefreshing = false;
}

void TcxRTTIInspector::PropertyChanged()
{
    RefreshInspectedProperties();
    // A helper may close or remove others while it is told, so the loop runs over a copy, and the
    // test against the live list skips those that have left in the meantime.
    const auto listeners = FListeners;
    for (IcxRTTIInspectorHelper* h : listeners)
        if (FListeners.contains(h))
            h->PropertyChanged(this);
}

// Gives nullptr for a null row and for the invisible root. The pointer is good until the next
// Rebuild.
TcxPropertyEditor* TcxRTTIInspector::EditorOf(QTreeWidgetItem* row) const
{
    if (!row)
        return nullptr;
    return reinterpret_cast<TcxPropertyEditor*>(row->data(0, EditorRole).value<quintptr>());
}

QTreeWidgetItem* TcxRTTIInspector::FindRow(const QString& path) const
{
    QTreeWidgetItem* item = FTree->invisibleRootItem();
    // Goes one level down per part and ignores case; the first row of that name wins.
    for (const QString& part : path.split(u'.')) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < item->childCount() && !found; ++i)
            if (SameText(item->child(i)->text(0), part))
                found = item->child(i);
        if (!found)
            return nullptr;
        item = found;
    }
    return item == FTree->invisibleRootItem() ? nullptr : item;
}

// A read-only row returns false without a message. A refused value is reported in one place: in
// error when the caller passed it, else through OnError, else in a message box.
bool TcxRTTIInspector::SetRowValue(QTreeWidgetItem* row, const QString& value, QString* error)
{
    TcxPropertyEditor* e = EditorOf(row);
    if (!e || e->GetAttributes().Contains(ipaReadOnly))
        return false;
    try {
        e->SetValue(value);
        return true;
    } catch (const Exception& ex) {
        if (error)
            *error = ex.Message();
        else if (OnError)
            OnError(ex.Message());
        else
            QMessageBox::critical(this, QString(), ex.Message());
        // Reads the property again, so the row shows what it holds after the refusal.
        ShowValues(row);
        return false;
    }
}
