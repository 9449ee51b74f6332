/*
 * Keeps lists of selectable class names and ties published object properties to such lists. A
 * single registry, made on demand, backs the global functions: list work passes through the
 * selected-class registry inside it to a vector that owns the lists, while property entries are
 * keyed "Class.Property". A property entry only points at a list's strings, so that list has to
 * live as long as the entry is used. The small holders further down (class map, interface
 * container, auto-free object, integer list) are independent of the registry.
 */
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

namespace {

// The name part of a "name=value" line, or the whole line.
QString NamePart(const QString& line)
{
    // The first '=' splits the line, so a display name may contain one itself: "TFoo=a=b" gives
    // "TFoo".
    const qsizetype p = line.indexOf(u'=');
    return p < 0 ? line : line.left(p);
}

// Null until the first SelectableClassRegistry() call and again after
// FreeSelectableClassRegistry(). The global unregister functions test it first, so removing
// something never creates a registry.
THbSelectableClassRegistry* GRegistry = nullptr;

} // namespace

// ---------------------------------------------------------------- THbClassList

void THbClassList::RegisterClass(const QString& classId, const QString& name)
{
    if (name.isEmpty()) {
        FSelectClassList.append(classId);
        return;
    }
    const QString line = classId + u'=' + name;
    // Only lines with '=' are compared, so a bare line of the same class stays and the named line
    // is added beside it. Registering "TFoo" as "A" and then as "B" leaves one line, "TFoo=B", in
    // its old position.
    for (QString& l : FSelectClassList)
        if (l.contains(u'=') && SameText(NamePart(l), classId)) {
            l = line;
            return;
        }
    FSelectClassList.append(line);
}

void THbClassList::RegisterClass(TClass cls, const QString& name) { RegisterClass(cls->Name(), name); }

void THbClassList::UnregisterClass(const QString& classId)
{
    for (int i = 0; i < FSelectClassList.size(); ++i)
        if (FSelectClassList[i].contains(u'=') && SameText(NamePart(FSelectClassList[i]), classId)) {
            FSelectClassList.removeAt(i);
            break;
        }
    // A class can have a named and a bare line at once, hence this second pass, which compares the
    // whole line. From "TFoo", "TFoo=A", "TFoo" the two passes leave one "TFoo".
    for (int i = 0; i < FSelectClassList.size(); ++i)
        if (SameText(FSelectClassList[i], classId)) {
            FSelectClassList.removeAt(i);
            break;
        }
}

void THbClassList::UnregisterClass(TClass cls) { UnregisterClass(cls->Name()); }

// ---------------------------------------------------------------- THbClassListRegistry

THbClassList* THbClassListRegistry::Add(const QString& id, TClass baseClassInfo)
{
    // The vector stores pointers, so when it grows the lists themselves don't move: the returned
    // address, and that of its string list, hold until Delete. Duplicates aren't checked here; the
    // RegisterClassList methods look first.
    FLists.push_back(std::make_unique<THbClassList>(id, baseClassInfo));
    return FLists.back().get();
}

int THbClassListRegistry::IndexOfId(const QString& id) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FLists[size_t(i)]->Id(), id))
            return i;
    return -1;
}

int THbClassListRegistry::IndexOfClass(TClass classInfo) const
{
    // Lists registered by identifier alone have a null base class, so a null argument matches the
    // first of those.
    for (int i = 0; i < Count(); ++i)
        if (FLists[size_t(i)]->BaseClassInfo() == classInfo)
            return i;
    return -1;
}

THbClassList* THbClassListRegistry::FindByClass(TClass classInfo) const
{
    int i = IndexOfClass(classInfo);
    return i < 0 ? nullptr : Items(i);
}

QStringList* THbClassListRegistry::ListById(const QString& id) const
{
    int i = IndexOfId(id);
    if (i < 0)
        throw Exception(QStringLiteral("Nie znaleziono klas do wyboru dla identyfikatora: %s"), {id});
    return &Items(i)->SelectClassList();
}

QStringList* THbClassListRegistry::ListByClass(TClass classInfo, bool required) const
{
    // A null class is kept away from FindByClass, which would otherwise return a list that merely
    // has no base class yet.
    THbClassList* l = classInfo ? FindByClass(classInfo) : nullptr;
    if (!l && required)
        throw Exception(QStringLiteral("Nie znaleziono klas do wyboru dla klasy: %s"),
                        {classInfo ? classInfo->Name() : QStringLiteral("nil")});
    return l ? &l->SelectClassList() : nullptr;
}

// ---------------------------------------------------------------- THbSelectedClassRegistry

THbClassList* THbSelectedClassRegistry::GetClassList(const QString& id)
{
    int i = FClassList.IndexOfId(id);
    if (i < 0)
        throw Exception(QStringLiteral("Nie znaleziono listy klas o identyfikatorze: %s"), {id});
    return FClassList.Items(i);
}

THbClassList* THbSelectedClassRegistry::RegisterClassList(const QString& id)
{
    int i = FClassList.IndexOfId(id);
    // A list made here has no base class; the overload taking both a class and an identifier can
    // supply it later.
    return i >= 0 ? FClassList.Items(i) : FClassList.Add(id, nullptr);
}

THbClassList* THbSelectedClassRegistry::RegisterClassList(TClass classInfo)
{
    THbClassList* l = FClassList.FindByClass(classInfo);
    return l ? l : FClassList.Add(QString(), classInfo);
}

THbClassList* THbSelectedClassRegistry::RegisterClassList(TClass classInfo, const QString& id)
{
    // The base class is looked up before the identifier. A list found by class takes the new
    // identifier; failing that, a list found by identifier takes the new class. Either way the
    // existing list keeps its lines and its address.
    if (THbClassList* l = FClassList.FindByClass(classInfo)) {
        l->SetId(id);
        return l;
    }
    int i = FClassList.IndexOfId(id);
    if (i >= 0) {
        THbClassList* l = FClassList.Items(i);
        l->SetBaseClassInfo(classInfo);
        // The look-up ignores case, so this can still change the stored spelling, for example from
        // "forms" to "Forms".
        l->SetId(id);
        return l;
    }
    return FClassList.Add(id, classInfo);
}

void THbSelectedClassRegistry::UnregisterClassList(const QString& id)
{
    // An unknown identifier is ignored. Deleting a list destroys its strings too, which ends the
    // validity of pointers obtained from ListById or ListByClass.
    int i = FClassList.IndexOfId(id);
    if (i >= 0)
        FClassList.Delete(i);
}

void THbSelectedClassRegistry::UnregisterClassList(TClass classInfo)
{
    int i = FClassList.IndexOfClass(classInfo);
    if (i >= 0)
        FClassList.Delete(i);
}

// ---------------------------------------------------------------- THbSelectableClassRegistry

int THbSelectableClassRegistry::IndexOfKey(const QString& key) const
{
    // Keys are unique regardless of case, because RegisterClassPropertyName searches here before
    // it appends.
    for (int i = 0; i < FRegistry.size(); ++i)
        if (SameText(FRegistry[i].Key, key))
            return i;
    return -1;
}

void THbSelectableClassRegistry::RegisterClassPropertyName(TClass cls, const QString& propName,
                                                           const QString& propClassName, QStringList* classNames)
{
    // Both checks throw before anything is stored. The first also guarantees that FindProperty
    // returns a property below, where its result is used without a null test.
    CheckPropertyPublished(cls, propName);
    CheckPropertyPublished(cls, propClassName);
    if (!classNames) {
        const PropertyInfo* p = cls->FindProperty(propName);
        if (p->Type && p->Type->Kind == tkClass && p->Type->ClassType) {
            TClass propClass = p->Type->ClassType;
            if (!propClass->InheritsFrom(TPersistent::StaticClass()))
                throw Exception(QStringLiteral("Klasa: %s nie dziedziczy po klasie TPersistent"), {propClass->Name()});
            // Not required, so a property whose class has no list is still registered, with a null
            // list. The look-up by class treats that null as no answer and goes on to the parent.
            classNames = FSelectedClass.ClassList().ListByClass(propClass, false);
        }
    }
    const QString key = QStringLiteral("%1.%2").arg(cls->Name(), propName);
    int i = IndexOfKey(key);
    if (i < 0)
        FRegistry.append(Line{key, propClassName, classNames});
    else
        FRegistry[i].ClassNames = classNames;
}

void THbSelectableClassRegistry::UnRegisterClassPropertyName(const QStringList* classNames)
{
    // Lists are compared by address, not by content, and one call removes one entry. A list shared
    // by two properties therefore takes two calls.
    for (int i = 0; i < FRegistry.size(); ++i)
        if (FRegistry[i].ClassNames == classNames) {
            FRegistry.removeAt(i);
            return;
        }
}

QStringList* THbSelectableClassRegistry::FindClassNames(const QString& className, const QString& propName) const
{
    int i = IndexOfKey(QStringLiteral("%1.%2").arg(className, propName));
    return i < 0 ? nullptr : FRegistry[i].ClassNames;
}

QStringList* THbSelectableClassRegistry::FindClassNames(TClass cls, const QString& propName) const
{
    // The nearest class with a non-null list wins, so an entry for an ancestor also serves its
    // descendants until one registers its own. The walk ends at the first class on which
    // FindProperty finds nothing.
    for (TClass c = cls; c && c->FindProperty(propName); c = c->Parent())
        if (QStringList* r = FindClassNames(c->Name(), propName))
            return r;
    return nullptr;
}

QString THbSelectableClassRegistry::FindPropClassName(const QString& className, const QString& propName) const
{
    int i = IndexOfKey(QStringLiteral("%1.%2").arg(className, propName));
    return i < 0 ? QString() : FRegistry[i].PropClassName;
}

QString THbSelectableClassRegistry::FindPropClassName(TClass cls, const QString& propName) const
{
    // The same walk as for the lists; here an empty string stands for no answer, as the overload
    // by name returns it for an unknown key.
    for (TClass c = cls; c && c->FindProperty(propName); c = c->Parent()) {
        QString r = FindPropClassName(c->Name(), propName);
        if (!r.isEmpty())
            return r;
    }
    return QString();
}

// ---------------------------------------------------------------- global operations

THbSelectableClassRegistry& SelectableClassRegistry()
{
    if (!GRegistry)
        GRegistry = new THbSelectableClassRegistry;
    return *GRegistry;
}

void FreeSelectableClassRegistry()
{
    // Clearing the pointer makes a second call harmless and lets a later use start with a new,
    // empty registry. References taken before this call are no longer valid.
    delete GRegistry;
    GRegistry = nullptr;
}

THbClassList* RegisterClassList(const QString& id)
{
    return SelectableClassRegistry().SelectedClass().RegisterClassList(id);
}

void UnregisterClassList(const QString& id)
{
    if (GRegistry)
        GRegistry->SelectedClass().UnregisterClassList(id);
}

void RegisterSelectedClass(const QString& id, const QString& classId, const QString& name)
{
    // The list is found or made here, so the identifier needs no registration beforehand.
    RegisterClassList(id)->RegisterClass(classId, name);
}

void RegisterSelectedClass(const QString& id, TClass cls, const QString& name)
{
    ::RegisterClass(cls);
    RegisterSelectedClass(id, cls->Name(), name);
}

void UnRegisterSelectedClass(const QString& id, const QString& classId)
{
    if (GRegistry)
        RegisterClassList(id)->UnregisterClass(classId);
}

void UnRegisterSelectedClass(const QString& id, TClass cls)
{
    UnRegisterSelectedClass(id, cls->Name());
    TClassRegistry::Instance().Unregister(cls);
}

void RegisterClassPropertyName(TClass cls, const QString& propName, const QString& propClassName,
                               QStringList* classNames)
{
    SelectableClassRegistry().RegisterClassPropertyName(cls, propName, propClassName, classNames);
}

void CheckPropertyPublished(TClass cls, const QString& propName)
{
    // A null class fails in the same way as a missing property and is shown as "nil", so callers
    // may pass one unchecked.
    if (!cls || !cls->FindProperty(propName))
        throw Exception(QStringLiteral("Nie znaleziono własności publikowanej: %s dla klasy %s"),
                        {propName, cls ? cls->Name() : QStringLiteral("nil")});
}

// ---------------------------------------------------------------- THbClassToClassList

int THbClassToClassList::Add(TClass cls, TClass toClass)
{
    // Duplicates are accepted. Both look-ups run from the end, so a later record for the same
    // class overrides an earlier one.
    FItems.append(THbClassToClassRecord{cls, toClass});
    return int(FItems.size()) - 1;
}

int THbClassToClassList::IndexOfClass(TClass cls) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[i].FClass == cls)
            return i;
    return -1;
}

int THbClassToClassList::IndexOfInheritedClass(TClass cls) const
{
    // The last match wins, not the closest ancestor. With TDerived at 0 and its ancestor TBase at
    // 1, a query for TDerived gives 1, so general classes have to be added before special ones. A
    // null on either side never matches here.
    for (int i = Count() - 1; i >= 0; --i)
        if (cls && FItems[i].FClass && cls->InheritsFrom(FItems[i].FClass))
            return i;
    return -1;
}

// ---------------------------------------------------------------- interface container

HRESULT THbInterfaceContainer::QueryData(const TGUID& iid, void** obj)
{
    // The container answers first, so a member can't stand in for an interface the container
    // itself has.
    if (QueryInterface(iid, obj) == S_OK)
        return S_OK;
    for (int i = int(FList.size()) - 1; i >= 0; --i) {
        const IPtr<IInterface>& m = FList[i];
        // A member that reports S_OK but gives a null pointer is passed over. Failed queries may
        // leave something in the output, which is why it is cleared after the loop.
        if (m && m->QueryInterface(iid, obj) == S_OK && *obj)
            return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

void RaiseMultiDataNotSupported(const TGUID& iid)
{
    throw EIntfNotSupported(QStringLiteral("Interfejs nie obsługuje interfejsu: %s w trybie MultiData."),
                            {GUIDToString(iid)});
}

// ---------------------------------------------------------------- THbAutoFree

THbAutoFree::THbAutoFree(TObject* object) : FObject(object) {}

THbAutoFree::~THbAutoFree()
{
    // The objects are either all in the list or, at most one, in FObject; once the list exists
    // FObject is null, so nothing is deleted twice. takeLast removes each pointer before its
    // object is destroyed.
    if (FObjects) {
        while (!FObjects->isEmpty())
            delete FObjects->takeLast();
    } else {
        delete FObject;
    }
}

void THbAutoFree::Add(TObject* object)
{
    // A single object needs no list; the list is made when a second one arrives. Adding null to an
    // empty holder leaves it empty.
    if (FObjects) {
        FObjects->append(object);
    } else if (!FObject) {
        FObject = object;
    } else {
        FObjects = std::make_unique<QList<TObject*>>();
        // The exchange empties FObject while its object moves to the front. After adding A and
        // then B the list is A, B, and B is freed first.
        FObjects->append(std::exchange(FObject, nullptr));
        FObjects->append(object);
    }
}

// ---------------------------------------------------------------- THbGetDateTimeBase

TDateTime THbGetDateTimeBase::GetDate() { return TDateTime(double(Trunc(GetDateTime().Value))); }

// ---------------------------------------------------------------- TIntegerList

int TIntegerList::Add(int32_t item)
{
    FItems.append(item);
    return int(FItems.size()) - 1;
}

int TIntegerList::AddMissing(int32_t item) { return FItems.contains(item) ? -1 : Add(item); }

QString TIntegerList::ValuesList() const
{
    QStringList parts;
    for (int32_t v : FItems)
        parts.append(QString::number(v));
    // SetValuesList reads this text back: it splits at the comma and trims away the space.
    return parts.join(QStringLiteral(", "));
}

void TIntegerList::SetValuesList(const QString& text)
{
    FItems.clear();
    // For example "1,,x, 7" gives 1 and 7.
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        int v = 0;
        if (TryStrToInt(Trim(piece), v))
            FItems.append(v);
    }
}

void RegisterHbClassListsTypes()
{
    ClassRegistrar<THbInterfaceContainer>();
    ClassRegistrar<THbAutoFree>();
    ClassRegistrar<THbIdGetterValue>();
}
