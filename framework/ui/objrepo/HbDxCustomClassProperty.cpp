/*
 * Lets the inspector edit a pluggable part by choosing its class. Registration links an object
 * property to the string property that stores its class name and to a list of allowed classes; the
 * editors later find both through the selectable-class registry, using the instance's class and
 * the property name. Reading turns a class name into its display text, and writing turns the text
 * back into a name and stores it through the string property, not the object property. The cxTry
 * functions make all their checks before registering, while the plain functions expect valid
 * arguments.
 */
#include "framework/ui/objrepo/HbDxCustomClassProperty.h"

#include "framework/HbClassLists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include <algorithm>

// Splits at the first "=", so "TFoo=Foo" gives "TFoo". A line without "=" is the name as a whole.
QString SelectClassLineName(const QString& line)
{
    const int eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

// Counterpart of SelectClassLineName. Further "=" signs belong to the text: "TFoo=A=B" displays
// "A=B". A line without "=" displays its class name.
QString SelectClassLineDisplay(const QString& line)
{
    const int eq = line.indexOf(u'=');
    return eq < 0 ? line : line.mid(eq + 1);
}

// Compares the name part of each line, not the display text; with duplicate names the first line
// wins.
int SelectClassIndexOfName(const QStringList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (SameText(SelectClassLineName(list[i]), name))
            return i;
    return -1;
}

// ---------------------------------------------------------------- editors

bool TcxCustomSelectedClassProperty::GetClassNames(QStringList& list) const
{
    if (!Instance() || !Prop())
        return false;
    // Looks the property up by the runtime class of the instance. The caller gets a copy of the
    // strings, so changing it does not touch the registry. On false, list is left as it was.
    QStringList* found = SelectableClassRegistry().FindClassNames(Instance()->ClassType(), Prop()->Name);
    if (!found)
        return false;
    list = *found;
    return true;
}

QString TcxCustomSelectedClassProperty::ClassNamePropName() const
{
    if (!Instance() || !Prop())
        return QString();
    // Gives the link recorded at registration. For a property registered by itself this is its own
    // name, so the read and write methods below work on that same property.
    return SelectableClassRegistry().FindPropClassName(Instance()->ClassType(), Prop()->Name);
}

QString TcxCustomSelectedClassProperty::StoredClassName() const
{
    // A missing link, a missing property and an unreadable one all give an empty string, so
    // callers cannot tell these from an empty stored name.
    const QString name = ClassNamePropName();
    const PropertyInfo* p = name.isEmpty() ? nullptr : Instance()->ClassType()->FindProperty(name);
    return p && p->IsReadable() ? p->GetValue(Instance()).ToString() : QString();
}

void TcxCustomSelectedClassProperty::WriteClassName(const QString& value)
{
    // Without a linked, writable property this returns silently and nothing is marked as changed.
    const QString name = ClassNamePropName();
    const PropertyInfo* p = name.isEmpty() ? nullptr : Instance()->ClassType()->FindProperty(name);
    if (!p || !p->IsWritable())
        return;
    // the property's own setter refuses a class it does not know
    p->SetValue(Instance(), Variant(value));
    // Comes after the write, so a setter that raises leaves the editor unmodified.
    Modified();
}

QString TcxCustomSelectedClassProperty::GetValue() const
{
    if (!HasObject())
        return QString();
    QStringList list;
    if (!GetClassNames(list))
        return StoredClassName();
    // The actual class of the object is tried first, then the stored name, and last the bare class
    // name is shown. With the list "TFoo=Foo", an object of class TBar and the stored name "TFoo",
    // the result is "Foo"; with "TBar" stored it is "TBar", and the second search is skipped
    // because it would repeat the first.
    const QString cls = ObjectValue()->ClassName();
    int i = SelectClassIndexOfName(list, cls);
    if (i >= 0)
        return SelectClassLineDisplay(list[i]);
    const QString stored = StoredClassName();
    if (!SameText(stored, cls) && (i = SelectClassIndexOfName(list, stored)) >= 0)
        return SelectClassLineDisplay(list[i]);
    return cls;
}

void TcxCustomSelectedClassProperty::GetValues(const std::function<void(const QString&)>& proc) const
{
    QStringList list;
    if (!GetClassNames(list))
        return;
    // Sorted by what the user sees, not by class name, ignoring case. The text passed on is what
    // SetValue later has to map back to a class name.
    QStringList shown;
    for (const QString& line : list)
        shown << SelectClassLineDisplay(line);
    std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    for (const QString& s : shown)
        proc(s);
}

void TcxCustomSelectedClassProperty::SetValue(const QString& value)
{
    if (!Instance() || !Prop())
        return;
    QStringList list;
    // Without a list there is nothing to match against, so the text goes to the class-name
    // property as it is.
    if (!GetClassNames(list)) {
        WriteClassName(value);
        return;
    }
    QString className = value;
    bool matched = false;
    // Display texts are tried before class names, so a text equal to another line's class name
    // selects the line that displays it. With "TFoo=Foo" in the list, typing "foo" stores "TFoo".
    // If two lines share a display text, the first is taken.
    for (const QString& line : list)
        if (line.contains(u'=') && SameText(SelectClassLineDisplay(line), value)) {
            className = SelectClassLineName(line);
            matched = true;
            break;
        }
    if (!matched)
        matched = SelectClassIndexOfName(list, value) >= 0 ||
                  std::any_of(list.begin(), list.end(), [&](const QString& l) { return SameText(l, value); });
    // An empty value does not enter this branch; it goes on to the final write, which clears the
    // stored name.
    if (!matched && !value.isEmpty()) {
        // typed by hand: as it stands
        WriteClassName(value);
        return;
    }
    // A class chosen from the list with nowhere to store its name is reported here, because
    // WriteClassName would drop it silently. An empty value passes without the exception.
    if (ClassNamePropName().isEmpty() && !value.isEmpty())
        throw Exception(QStringLiteral("Nie znaleziono własności przechowującej klasę własności: %s"), {Prop()->Name});
    WriteClassName(className);
}

TcxPropertyAttributes TcxSelectedClassProperty::GetAttributes() const
{
    TcxPropertyAttributes a = TcxCustomSelectedClassProperty::GetAttributes();
    // Choosing a class must be possible even if the inherited attributes mark the property
    // read-only. Sub-properties are taken away while there is no object whose properties could be
    // shown.
    a.Exclude(ipaReadOnly);
    if (!HasObject())
        a.Exclude(ipaSubProperties);
    return a + TcxPropertyAttributes{ipaValueList, ipaSortList, ipaRevertable};
}

TcxPropertyAttributes TcxSelectedClassNameProperty::GetAttributes() const
{
    TcxPropertyAttributes a = TcxCustomSelectedClassProperty::GetAttributes();
    // The value is a string, so there is nothing to expand; GetSubProperties returns an empty list
    // to match.
    a.Exclude(ipaSubProperties);
    a.Exclude(ipaReadOnly);
    return a + TcxPropertyAttributes{ipaValueList, ipaSortList, ipaRevertable};
}

QString TcxSelectedClassNameProperty::GetValue() const
{
    // Needed because HasObject is false for this editor, so the inherited GetValue would return an
    // empty string. The property itself is read, and a stored name not found in the list is shown
    // unchanged. Without a list the result is empty.
    QStringList list;
    if (!GetClassNames(list))
        return QString();
    const QString stored = Prop() && Instance() ? Prop()->GetValue(Instance()).ToString() : QString();
    const int i = SelectClassIndexOfName(list, stored);
    return i >= 0 ? SelectClassLineDisplay(list[i]) : stored;
}

// ---------------------------------------------------------------- registration

void cxRegisterSelectClassProperty(TClass cls, const QString& classNameProp, const QString& objectProp,
                                   TcxPropertyEditorFactory editor, QStringList* classList, TClass baseClass)
{
    // FindProperty can give null, so nameProp must not be dereferenced before both checks have
    // run.
    const PropertyInfo* nameProp = cls->FindProperty(classNameProp);
    CheckPropertyPublished(cls, classNameProp);
    CheckPropertyPublished(cls, objectProp);
    cxHidePropertyEditor(nameProp->Type, cls, classNameProp);
    // The editor is registered for the type of the base class, so baseClass must not be null here.
    // The registration on the next line is what lets the editor find the name property and the
    // list.
    cxRegisterPropertyEditor(baseClass->ClassTypeInfo(), cls, objectProp,
                             editor ? std::move(editor) : cxEditorFactory<TcxSelectedClassProperty>());
    RegisterClassPropertyName(cls, objectProp, classNameProp, classList);
}

void cxRegisterSelectClassProperty(TClass cls, const QString& classNameProp, const QString& objectProp,
                                   TcxPropertyEditorFactory editor, const QString& classListId, TClass baseClass)
{
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListById(classListId);
    cxRegisterSelectClassProperty(cls, classNameProp, objectProp, std::move(editor), list, baseClass);
}

void cxRegisterSelectClassNameProperty(TClass cls, const QString& classNameProp, QStringList* classList,
                                       TcxPropertyEditorFactory editor)
{
    // The same steps for a string standing alone. The property is not hidden, since it carries the
    // editor itself, and it is registered under its own name as both the edited and the class-name
    // property.
    CheckPropertyPublished(cls, classNameProp);
    const PropertyInfo* nameProp = cls->FindProperty(classNameProp);
    cxRegisterPropertyEditor(nameProp->Type, cls, classNameProp,
                             editor ? std::move(editor) : cxEditorFactory<TcxSelectedClassNameProperty>());
    RegisterClassPropertyName(cls, classNameProp, classNameProp, classList);
}

void cxRegisterSelectClassNameProperty(TClass cls, const QString& classNameProp, const QString& classListId,
                                       TcxPropertyEditorFactory editor)
{
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListById(classListId);
    cxRegisterSelectClassNameProperty(cls, classNameProp, list, std::move(editor));
}

void cxRegisterClassPropertyName(TClass cls, const QString& objectProp, const QString& classNameProp, TClass baseClass)
{
    // The list is found by base class instead of by id. Mind the argument order: this function
    // takes objectProp before classNameProp, while the function it calls takes them the other way
    // round.
    QStringList* list = SelectableClassRegistry().SelectedClass().ClassList().ListByClass(baseClass, false);
    cxRegisterSelectClassProperty(cls, classNameProp, objectProp, nullptr, list, baseClass);
}

namespace {

// Answers with false for a null class or an unknown property, so the cxTry functions can test a
// pair without raising.
bool Published(TClass cls, const QString& prop)
{
    const PropertyInfo* p = cls ? cls->FindProperty(prop) : nullptr;
    return p && p->Published;
}

// A registered class, or an ancestor of one (abstract bases are not
// registered by name).
TClass ClassByName(const QString& name)
{
    // The direct lookup comes first. The search through the ancestors of every registered class
    // runs when it fails and ignores case; null means that neither found the name.
    if (TClass c = FindClass(name))
        return c;
    for (TClass c : TClassRegistry::Instance().Classes())
        for (TClass a = c; a; a = a->Parent())
            if (SameText(a->Name(), name))
                return a;
    return nullptr;
}

bool ListOf(const QString& id, QStringList*& list)
{
    // Tells an empty id from an unknown one: empty succeeds with a null list, unknown fails.
    // IndexOfId is asked first because ListById raises for an id it does not know.
    list = nullptr;
    if (id.isEmpty())
        return true;
    THbClassListRegistry& lists = SelectableClassRegistry().SelectedClass().ClassList();
    if (lists.IndexOfId(id) < 0)
        return false;
    list = lists.ListById(id);
    return true;
}

} // namespace

bool cxTryRegisterSelectClassProperty(const QString& className, const QString& classNameProp, const QString& objectProp,
                                      TcxPropertyEditorFactory editor, const QString& classListId,
                                      const QString& baseClassName)
{
    // Names that do not resolve arrive as null classes, which the overload below refuses.
    return cxTryRegisterSelectClassProperty(ClassByName(className), classNameProp, objectProp, std::move(editor),
                                            classListId, ClassByName(baseClassName));
}

bool cxTryRegisterSelectClassProperty(TClass cls, const QString& classNameProp, const QString& objectProp,
                                      TcxPropertyEditorFactory editor, const QString& classListId, TClass base)
{
    QStringList* list = nullptr;
    // The order matters: the null tests guard the later calls, and ListOf fills list as the last
    // check. Since nothing is registered before all of them pass, a refusal leaves no
    // half-registered pair.
    if (!cls || !base || !Published(cls, classNameProp) || !Published(cls, objectProp) || !ListOf(classListId, list))
        return false;
    cxRegisterSelectClassProperty(cls, classNameProp, objectProp, std::move(editor), list, base);
    return true;
}

bool cxTryRegisterSelectClassNameProperty(const QString& className, const QString& classNameProp,
                                          const QString& classListId, TcxPropertyEditorFactory editor)
{
    TClass cls = ClassByName(className);
    QStringList* list = nullptr;
    // No base class is needed, because the editor is registered for the string property's own
    // type.
    if (!cls || !Published(cls, classNameProp) || !ListOf(classListId, list))
        return false;
    cxRegisterSelectClassNameProperty(cls, classNameProp, list, std::move(editor));
    return true;
}
