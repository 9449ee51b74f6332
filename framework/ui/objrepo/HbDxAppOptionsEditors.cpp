/*
 * Supplies the inspector editors for the options repository and registers them. Several of them
 * take their choices from the edited object at the moment of asking: its kind, its owner or its
 * repository path decides what the drop-down shows, so the answers follow changes made meanwhile.
 * The class-choosing editors override GetClassNames and leave matching, display and writing to
 * their base classes. Registration works from a table of class and property names, and pairs that
 * cannot be registered are reported by name instead of stopping the start.
 */
#include "framework/ui/objrepo/HbDxAppOptionsEditors.h"

#include "framework/HbAppOptions.h"
#include "framework/HbObjectStore.h"
#include "framework/ui/HbControls.h"
#include "framework/ui/objrepo/HbAFObjRepoPathData.h"
#include "platform/rtl/Misc.h"
#include <algorithm>

namespace {

// Takes the list by value and sorts that copy, leaving the caller's list as it was. The order
// ignores case, and duplicates are passed on as they come.
void SortedTo(QStringList values, const std::function<void(const QString&)>& proc)
{
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    for (const QString& v : values)
        proc(v);
}

// Copies the strings out of the RTL list; a null list gives an empty result.
QStringList ToList(const TStringList* list)
{
    QStringList r;
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            r << list->Strings(i);
    return r;
}

} // namespace

TcxPropertyAttributes TcxOptionsKindsEditor::GetAttributes() const
{
    return TcxStringProperty::GetAttributes() + TcxPropertyAttributes{ipaValueList, ipaMultiSelect, ipaSortList, ipaRevertable};
}

void TcxOptionsKindsEditor::GetValues(const std::function<void(const QString&)>& proc) const
{
    // Inherited values come first and stay outside the sorting. The kinds are read from the
    // registry on each call, so a kind registered later shows up the next time the list is asked
    // for.
    TcxStringProperty::GetValues(proc);
    QStringList kinds;
    for (int i = 0; i < OptionsKinds().Count(); ++i)
        kinds << OptionsKinds().Items(i)->Kind;
    SortedTo(kinds, proc);
}

// Replaces the registry lookup of the base class with the list of the edited node. False means
// there is no list: the inherited GetValues then offers nothing and SetValue writes the text as
// typed.
bool TcxOptionsDataClassNameProperty::GetClassNames(QStringList& list) const
{
    auto* node = dynamic_cast<THbCustomOptionsObject*>(Instance());
    if (!node)
        return false;
    const TStringList* names = node->OptionDataClassNames();
    if (!names)
        return false;
    list = ToList(names);
    return true;
}

QString TcxOptionsDataClassNameProperty::GetValue() const
{
    // The inherited GetValue returns an empty string when there is no object, which would hide a
    // class name already chosen. With an object present, the inherited lookup by the object's
    // class applies.
    if (!HasObject())
        if (auto* node = dynamic_cast<THbCustomOptionsObject*>(Instance()))
            return node->OptionDataClassName();
    return TcxSelectedClassProperty::GetValue();
}

bool TcxDefaultDataClassNameProperty::GetClassNames(QStringList& list) const
{
    // The list depends on the group's DefaultKind at the time of the call, so changing the kind
    // changes the classes offered. When this returns false, the inherited GetValue shows an empty
    // string.
    auto* group = dynamic_cast<THbOptionsGroup*>(Instance());
    if (!group)
        return false;
    const TStringList* names = group->OptionDataClassNames(group->DefaultKind());
    if (!names)
        return false;
    list = ToList(names);
    return true;
}

void TcxOptionsGroupProperty::Edit()
{
    // Prepare has to come before the inherited Edit, which opens the collection. An instance of
    // another type skips the preparation and still gets the editor.
    if (auto* node = dynamic_cast<THbCustomOptions*>(Instance()))
        node->Prepare();
    THbRTTICollectionProperty::Edit();
}

TcxPropertyAttributes TcxStoreParamsNameProperty::GetAttributes() const
{
    return TcxStringProperty::GetAttributes() + TcxPropertyAttributes{ipaValueList, ipaMultiSelect, ipaSortList, ipaRevertable};
}

void TcxStoreParamsNameProperty::GetValues(const std::function<void(const QString&)>& proc) const
{
    TcxStringProperty::GetValues(proc);
    // The names come from the owner, not from the parameters object: the owner must implement
    // IHbParentStoreParamsName and is asked for the names fitting this object's
    // StoreObjectParamsClass. If either cast fails, the inherited values are all that is offered.
    auto* params = dynamic_cast<TCustomHbOptionsStoreParams*>(Instance());
    if (!params)
        return;
    IHbParentStoreParamsName* owner = dynamic_cast<IHbParentStoreParamsName*>(params->GetOwner());
    if (!owner)
        return;
    QStringList names;
    owner->ParamsNamesList(params->StoreObjectParamsClass(), names);
    SortedTo(names, proc);
}

// Defined here because the header only forward-declares THbObjRepoPathPropertyEditor, and
// unique_ptr needs the complete type to delete it.
TcxObjRepoPathProperty::~TcxObjRepoPathProperty() = default;

THbObjRepoPathPropertyEditor* TcxObjRepoPathProperty::PropertyEditor() const
{
    // The member is mutable so that const methods such as GetAttributes can create the editor on
    // demand. The property keeps ownership, so callers must not delete the pointer or hold it
    // longer than the property lives. Without an inspector the parent form is null.
    if (!FPropertyEditor) {
        QWidget* form = Inspector() ? FindParentForm(Inspector(), false) : nullptr;
        FPropertyEditor = std::make_unique<THbObjRepoPathPropertyEditor>(Instance(), Prop()->Name, form);
    }
    return FPropertyEditor.get();
}

TcxPropertyAttributes TcxObjRepoPathProperty::GetAttributes() const
{
    TcxPropertyAttributes a = TcxStringProperty::GetAttributes();
    // The dialog is the fallback: if creating the path editor or asking its kind raises an
    // Exception, the attributes are still returned, with ipaDialog. Exceptions of other types pass
    // through.
    THbObjRepoPathEditorKind kind = pekDialogTree;
    try {
        kind = PropertyEditor()->EditorKind();
    } catch (const Exception&) {
    }
    if (kind == pekList)
        return a + TcxPropertyAttributes{ipaValueList, ipaMultiSelect, ipaRevertable};
    return a + TcxPropertyAttributes{ipaDialog, ipaMultiSelect, ipaRevertable};
}

void TcxObjRepoPathProperty::Edit()
{
    // The path editor works on a local copy, so the property is written only when Edit returns
    // true, and a refused edit leaves it untouched.
    QString value = GetValue();
    if (PropertyEditor()->Edit(value))
        SetValue(value);
}

void TcxObjRepoPathProperty::GetValues(const std::function<void(const QString&)>& proc) const
{
    // Inherited values first, then those of the path editor, in the order it gives them.
    TcxStringProperty::GetValues(proc);
    PropertyEditor()->GetValues(proc);
}

// ---------------------------------------------------------------- registration

void RegisterHbDxAppOptionsEditors(QStringList* skipped)
{
    const TypeInfo* str = BuiltinTypeInfo("string");
    cxRegisterPropertyEditor(str, THbCustomOptions::StaticClass(), QStringLiteral("Kind"),
                             cxEditorFactory<TcxOptionsKindsEditor>());
    cxRegisterPropertyEditor(str, THbOptionsGroup::StaticClass(), QStringLiteral("DefaultKind"),
                             cxEditorFactory<TcxOptionsKindsEditor>());
    // Registered by type alone, with no class and no property name, unlike the two registrations
    // above, which are tied to one property of one class.
    cxRegisterPropertyEditor(BuiltinTypeInfo("THbObjRepoPath"), nullptr, QString(),
                             cxEditorFactory<TcxObjRepoPathProperty>());
    // A row of class names as text, resolved when the row is registered, so a name that does not
    // resolve leads to a skipped row. A null Editor selects the default editor of the function
    // called, and an empty ListId means that no fixed list is attached.
    struct Pair {
        const char* Class;
        const char* NameProp;
        const char* ObjectProp;  // nullptr: a class-name property alone
        QString ListId;
        const char* Base;
        TcxPropertyEditorFactory Editor;
    };
    // The two rows with an empty ListId bring their own editor, because their classes depend on
    // the kind and are found by that editor's GetClassNames. A new row without a list needs such
    // an editor too.
    const Pair pairs[] = {
        {"THbOptionsItem", "OptionClassName", "Option", HbRepositoryObjectTypesListId, "THbCustomOptions", nullptr},
        {"THbStoreObjectParamsItem", "ParamsClassName", "Params", HbStoreParamsClassListId, "THbStoreObjectParams", nullptr},
        {"THbOptionObject", "OptionDataClassName", "OptionData", QString(), "TPersistent",
         cxEditorFactory<TcxOptionsDataClassNameProperty>()},
        {"THbOptionsGroup", "DefaultDataClassName", nullptr, QString(), nullptr,
         cxEditorFactory<TcxDefaultDataClassNameProperty>()},
        {"THbCustomOptions", "StoreParamsClassName", "StoreParams", HbObjectStoreParamsClassListId,
         "TCustomHbOptionsStoreParams", nullptr},
        {"THbOptionsGroup", "DefaultStoreParamsClassName", nullptr, HbObjectStoreParamsClassListId, nullptr, nullptr},
        {"THbOptionsParams", "DefaultStoreClassName", nullptr, HbObjectStoreParamsClassListId, nullptr, nullptr},
    };
    for (const Pair& p : pairs) {
        const QString cls = QString::fromLatin1(p.Class);
        // ObjectProp decides the form. "THbOptionsItem" has "Option", so the pair is registered
        // and its name property hidden; "THbOptionsGroup" with "DefaultDataClassName" has none, so
        // the string property itself gets the editor and Base is not used.
        const bool done = p.ObjectProp
                              ? cxTryRegisterSelectClassProperty(cls, QString::fromLatin1(p.NameProp),
                                                                 QString::fromLatin1(p.ObjectProp), p.Editor, p.ListId,
                                                                 QString::fromLatin1(p.Base))
                              : cxTryRegisterSelectClassNameProperty(cls, QString::fromLatin1(p.NameProp), p.ListId,
                                                                     p.Editor);
        // Names the property that would have received the editor, for example
        // "THbOptionsItem.Option" or "THbOptionsGroup.DefaultDataClassName". With a null skipped
        // the refusal goes unreported.
        if (!done && skipped)
            *skipped << cls + u'.' + QString::fromLatin1(p.ObjectProp ? p.ObjectProp : p.NameProp);
    }
    // Keyed by the collection's type together with the owner class and property name, so the
    // preparing editor applies to this one property.
    cxRegisterPropertyEditor(THbOptionsCollection::StaticClass()->ClassTypeInfo(), THbOptionsGroup::StaticClass(),
                             QStringLiteral("Group"), cxEditorFactory<TcxOptionsGroupProperty>());
    cxRegisterPropertyEditor(BuiltinTypeInfo("THbStoreParamsName"), nullptr, QString(),
                             cxEditorFactory<TcxStoreParamsNameProperty>());
}
