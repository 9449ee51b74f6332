/*
 * Implements run-time class information: type descriptions, properties reached through stored
 * accessor functions, the chain of parent classes, and a registry that creates objects from class
 * names. A property call starts at the object's ClassType, looks the name up from that class
 * towards its ancestors and runs the accessor it finds; the text helpers add a conversion chosen
 * by the type's kind. The registry's map and clash list are shared state behind one mutex. Class,
 * property, type and enumeration element names are matched without regard to case.
 */
#include "platform/rtti/Rtti.h"
#include <deque>
#include "platform/rtl/Format.h"
#include <QMutex>
#include <limits>

// ---------------------------------------------------------------- TObject

TObject::~TObject() = default;

TClass TObject::StaticClass()
{
    static const TClass ci = ClassInfo::Declare<TObject>(QStringLiteral("TObject"), nullptr);
    return ci;
}

QString TObject::ClassName() const { return ClassType()->Name(); }

bool TObject::InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

TCustomAttribute::~TCustomAttribute() = default;

// ---------------------------------------------------------------- TypeInfo

QString TypeInfo::EnumName(int64_t ordinal) const
{
    // An ordinal that has no name, a negative one included, gives an empty string instead of an
    // error.
    if (ordinal < 0 || ordinal >= EnumNames.size())
        return QString();
    return EnumNames[int(ordinal)];
}

int TypeInfo::EnumValue(const QString& name) const
{
    // The first match wins. The result -1 stands for an unknown name, which SetEnumProp and
    // StringToSet turn into EPropertyConvertError.
    for (int i = 0; i < EnumNames.size(); ++i)
        if (EnumNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TypeInfo::IdentToInt(const QString& ident, int64_t& value) const
{
    // On a miss value is left as it was, so the caller must test the result first. With the TColor
    // names below, "clnavy" gives 0x800000, which is 8388608.
    for (const auto& [name, v] : Idents)
        if (name.compare(ident, Qt::CaseInsensitive) == 0) {
            value = v;
            return true;
        }
    return false;
}

const TypeInfo* BuiltinTypeInfo(const char* name)
{
    // The entries live to the end of the process and are freed at its exit
    // (the store is made first, so it goes after the look-up table).
    static std::deque<TypeInfo> store;
    // Filled once, by the first call; later calls only read it, so a name yields the same TypeInfo
    // address every time.
    static const QHash<QString, TypeInfo*> types = [] {
        QHash<QString, TypeInfo*> h;
        auto add = [&h](const char* n, TTypeKind k, TOrdType ot = otSLong, TFloatType ft = TFloatType::ftDouble,
                        int64_t mn = 0, int64_t mx = 0) {
            // A deque does not move its elements when it grows at the end, so the pointers put in
            // the hash stay valid; a vector would break them.
            TypeInfo* t = &store.emplace_back();
            t->Name = QString::fromLatin1(n);
            t->Kind = k;
            t->OrdType = ot;
            t->FloatType = ft;
            t->MinValue = mn;
            t->MaxValue = mx;
            // Keys are lower-cased here and in the look-up, so "INTEGER" and "Integer" reach the
            // same entry.
            h.insert(t->Name.toLower(), t);
            return t;
        };
        TypeInfo* b = add("Boolean", tkEnumeration, otUByte, TFloatType::ftDouble, 0, 1);
        b->EnumNames = {QStringLiteral("False"), QStringLiteral("True")};
        add("ShortInt", tkInteger, otSByte, TFloatType::ftDouble, -128, 127);
        add("Byte", tkInteger, otUByte, TFloatType::ftDouble, 0, 255);
        add("Smallint", tkInteger, otSWord, TFloatType::ftDouble, -32768, 32767);
        add("Word", tkInteger, otUWord, TFloatType::ftDouble, 0, 65535);
        add("Integer", tkInteger, otSLong, TFloatType::ftDouble, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        add("Cardinal", tkInteger, otULong, TFloatType::ftDouble, 0, std::numeric_limits<uint32_t>::max());
        add("Int64", tkInt64, otSLong, TFloatType::ftDouble, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        // The limits pass through int64_t, so the upper bound given here is 9223372036854775807,
        // not the full unsigned maximum.
        add("UInt64", tkInt64, otULong, TFloatType::ftDouble, 0, std::numeric_limits<int64_t>::max());
        add("Single", tkFloat, otSLong, TFloatType::ftSingle);
        add("Double", tkFloat, otSLong, TFloatType::ftDouble);
        add("Extended", tkFloat, otSLong, TFloatType::ftExtended);
        add("Currency", tkFloat, otSLong, TFloatType::ftCurr);
        add("TDateTime", tkFloat, otSLong, TFloatType::ftDouble);
        add("TDate", tkFloat, otSLong, TFloatType::ftDouble);
        add("TTime", tkFloat, otSLong, TFloatType::ftDouble);
        add("string", tkUString);
        add("UnicodeString", tkUString);
        add("AnsiString", tkLString);
        add("WideString", tkWString);
        add("ShortString", tkString);
        add("Char", tkWChar, otUWord, TFloatType::ftDouble, 0, 65535);
        add("AnsiChar", tkChar, otUByte, TFloatType::ftDouble, 0, 255);
        add("Variant", tkVariant);
        // string types the inspector gives editors of their own
        add("THbObjRepoPath", tkUString);
        add("THbStoreParamsName", tkUString);
        // the document processes' ids, chosen in the inspector by name
        add("TRvDokumentPoleId", tkInteger, otSLong, TFloatType::ftDouble, std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max());
        add("TRvSzablonId", tkUString);
        add("TRvDokumentId", tkUString);
        add("TDataStructureId", tkUString);
        // colours (blue, green, red from the high byte down) with their names
        TypeInfo* color = add("TColor", tkInteger, otSLong, TFloatType::ftDouble,
                              std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        // For example, 0x000080 is red 128 with no green or blue, while 0x800000 is blue 128.
        color->Idents = {{QStringLiteral("clBlack"), 0x000000},   {QStringLiteral("clMaroon"), 0x000080},
                         {QStringLiteral("clGreen"), 0x008000},   {QStringLiteral("clOlive"), 0x008080},
                         {QStringLiteral("clNavy"), 0x800000},    {QStringLiteral("clPurple"), 0x800080},
                         {QStringLiteral("clTeal"), 0x808000},    {QStringLiteral("clGray"), 0x808080},
                         {QStringLiteral("clSilver"), 0xC0C0C0},  {QStringLiteral("clRed"), 0x0000FF},
                         {QStringLiteral("clLime"), 0x00FF00},    {QStringLiteral("clYellow"), 0x00FFFF},
                         {QStringLiteral("clBlue"), 0xFF0000},    {QStringLiteral("clFuchsia"), 0xFF00FF},
                         {QStringLiteral("clAqua"), 0xFFFF00},    {QStringLiteral("clWhite"), 0xFFFFFF},
                         {QStringLiteral("clNone"), 0x1FFFFFFF},  {QStringLiteral("clDefault"), 0x20000000}};
        add("TGUID", tkRecord);
        return h;
    }();
    TypeInfo* t = types.value(QString::fromLatin1(name).toLower());
    if (!t)
        throw EPropertyError(QStringLiteral("Unknown type: %1").arg(QString::fromLatin1(name)));
    return t;
}

// ---------------------------------------------------------------- PropertyInfo

Variant PropertyInfo::GetValue(const TObject* obj) const
{
    // A missing accessor is what makes a property write-only or read-only, so each of these four
    // methods tests the one it needs before calling it.
    if (!Getter)
        throw EPropertyError(QStringLiteral("Property %1 is write-only").arg(Name));
    return Getter(obj);
}

void PropertyInfo::SetValue(TObject* obj, const Variant& value) const
{
    if (!Setter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(Name));
    Setter(obj, value);
}

TObject* PropertyInfo::GetObject(const TObject* obj) const
{
    if (!ObjectGetter)
        throw EPropertyError(QStringLiteral("Property %1 is not an object property").arg(Name));
    return ObjectGetter(obj);
}

void PropertyInfo::SetObject(TObject* obj, TObject* value) const
{
    if (!ObjectSetter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(Name));
    ObjectSetter(obj, value);
}

// ---------------------------------------------------------------- ClassInfo

bool ClassInfo::InheritsFrom(TClass other) const
{
    // A class counts as inheriting from itself, and a null other gives false because the walk
    // stops at the null parent.
    for (TClass c = this; c; c = c->FParent)
        if (c == other)
            return true;
    return false;
}

TObject* ClassInfo::Create() const
{
    if (!FFactory)
        throw EInvalidOperation(QStringLiteral("Cannot create an instance of abstract class %1").arg(FName));
    return FFactory();
}

std::vector<const PropertyInfo*> ClassInfo::Properties() const
{
    std::vector<const PropertyInfo*> r;
    // Inherited properties come first, in the parent's order. If the parent has Name and Caption,
    // and this class redeclares Caption and adds Width, the result is Name, this class's Caption,
    // Width. The vector is the caller's, but the entries it points to still belong to the classes.
    if (FParent)
        r = FParent->Properties();
    for (const auto& p : FProps) {
        // a redeclared property replaces the inherited one in place
        bool replaced = false;
        for (auto& q : r)
            if (q->Name.compare(p->Name, Qt::CaseInsensitive) == 0) {
                q = p.get();
                replaced = true;
            }
        if (!replaced)
            r.push_back(p.get());
    }
    return r;
}

const PropertyInfo* ClassInfo::FindProperty(const QString& name) const
{
    // Searching from the class itself upwards makes a redeclared property hide the inherited one,
    // in agreement with Properties.
    for (TClass c = this; c; c = c->FParent)
        for (const auto& p : c->FProps)
            if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
                return p.get();
    return nullptr;
}

PropertyInfo& ClassInfo::AddProperty(const QString& name, const TypeInfo* type) const
{
    if (!type)
        throw EPropertyError(QStringLiteral("Property %1.%2 has an unregistered type").arg(FName, name));
    // Only this class's own list is searched; a name already used by an ancestor gets a new entry
    // here that hides the ancestor's.
    for (auto& p : FProps)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0) {
            // registering twice replaces the first definition
            *p = PropertyInfo();
            // The entry was reset in place and keeps its address, so pointers handed out earlier
            // now show the new definition.
            p->Name = name;
            p->Type = type;
            p->Owner = this;
            return *p;
        }
    // Each entry has its own allocation, so the returned reference survives later growth of
    // FProps.
    auto p = std::make_shared<PropertyInfo>();
    p->Name = name;
    p->Type = type;
    p->Owner = this;
    FProps.push_back(p);
    return *p;
}

const TypeInfo* ClassInfo::ClassTypeInfo() const
{
    // Built on the first call and kept, so later calls return the same pointer.
    if (!FClassTypeInfo) {
        FClassTypeInfo = new TypeInfo;
        FClassTypeInfo->Name = FName;
        FClassTypeInfo->Kind = tkClass;
        FClassTypeInfo->ClassType = this;
    }
    return FClassTypeInfo;
}

// ---------------------------------------------------------------- registry

namespace {
QMutex& RegistryMutex()
{
    // Created on first use, so a class registered during static initialisation finds it ready. It
    // is not recursive: a method that holds it must not call another one that locks.
    static QMutex m;
    return m;
}
} // namespace

TClassRegistry& TClassRegistry::Instance()
{
    static TClassRegistry r;
    return r;
}

void TClassRegistry::Register(TClass cls)
{
    QMutexLocker lock(&RegistryMutex());
    const QString key = cls->Name().toCaseFolded();
    auto it = FByName.constFind(key);
    // Registering the same class again is no clash. A different class under the same name is
    // recorded with the old and new addresses, since the names alone would look alike, and then
    // replaces the old one.
    if (it != FByName.constEnd() && it.value() != cls)
        FClashes.append(QStringLiteral("%1: %2 -> %3")
                            .arg(cls->Name(), QString::number(quintptr(it.value()), 16),
                                 QString::number(quintptr(cls), 16)));
    FByName.insert(key, cls);
}

QStringList TClassRegistry::NameClashes() const
{
    QMutexLocker lock(&RegistryMutex());
    return FClashes;
}

void TClassRegistry::Unregister(TClass cls)
{
    QMutexLocker lock(&RegistryMutex());
    auto it = FByName.find(cls->Name().toCaseFolded());
    // The entry goes only if it still points to this class; a class that a later one of the same
    // name has replaced must not remove its successor.
    if (it != FByName.end() && it.value() == cls)
        FByName.erase(it);
}

TClass TClassRegistry::Find(const QString& name) const
{
    QMutexLocker lock(&RegistryMutex());
    return FByName.value(name.toCaseFolded(), nullptr);
}

TClass TClassRegistry::Get(const QString& name) const
{
    TClass c = Find(name);
    if (!c)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return c;
}

TObject* TClassRegistry::CreateObject(const QString& name, TClass requiredBase) const
{
    TClass c = Get(name);
    // The base is checked before anything is created, so the factory of a rejected class never
    // runs. A null requiredBase accepts any class. No registry lock is held during Create, so a
    // factory may itself look classes up.
    if (requiredBase && !c->InheritsFrom(requiredBase))
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2").arg(c->Name(), requiredBase->Name()));
    return c->Create();
}

QList<TClass> TClassRegistry::Classes() const
{
    QMutexLocker lock(&RegistryMutex());
    // The caller gets a list of its own and can walk it without the lock.
    return FByName.values();
}

// ---------------------------------------------------------------- property helpers

const PropertyInfo* GetPropInfo(const TObject* obj, const QString& name)
{
    return obj ? obj->ClassType()->FindProperty(name) : nullptr;
}

namespace {
const PropertyInfo* RequireProp(const TObject* obj, const QString& name)
{
    const PropertyInfo* p = GetPropInfo(obj, name);
    // A null object ends up here too, because GetPropInfo returns null for it, and is reported as
    // an unknown property.
    if (!p)
        throw EPropertyError(QStringLiteral("Unknown property: '%1'").arg(name));
    return p;
}
} // namespace

Variant GetPropValue(const TObject* obj, const QString& name) { return RequireProp(obj, name)->GetValue(obj); }

void SetPropValue(TObject* obj, const QString& name, const Variant& value)
{
    RequireProp(obj, name)->SetValue(obj, value);
}

QString GetEnumProp(const TObject* obj, const PropertyInfo* prop)
{
    return prop->Type->EnumName(prop->GetValue(obj).ToInt64());
}

void SetEnumProp(TObject* obj, const PropertyInfo* prop, const QString& name)
{
    int v = prop->Type->EnumValue(name);
    if (v < 0)
        throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(name));
    prop->SetValue(obj, Variant(v));
}

QString SetToString(const TypeInfo* setType, uint64_t mask, bool brackets)
{
    QStringList names;
    // The caller may pass either the set type or its element enumeration.
    const TypeInfo* et = setType->Kind == tkSet ? setType->ElementType : setType;
    // Bit i stands for the element with ordinal i: with the elements A, B and C, a mask of 5 has
    // bits 0 and 2 set and gives "[A,C]".
    for (int i = 0; i < 64; ++i)
        if (mask & (uint64_t(1) << i))
            names << et->EnumName(i);
    QString s = names.join(u',');
    return brackets ? u'[' + s + u']' : s;
}

uint64_t StringToSet(const TypeInfo* setType, const QString& text)
{
    const TypeInfo* et = setType->Kind == tkSet ? setType->ElementType : setType;
    // Brackets are optional and empty parts are skipped, so an empty text and "[]" both give 0.
    QString t = text.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        t = t.mid(1, t.size() - 2);
    uint64_t mask = 0;
    for (const QString& part : t.split(u',', Qt::SkipEmptyParts)) {
        int v = et->EnumValue(part.trimmed());
        // An ordinal above 63 has no bit in the 64-bit mask, so it is refused like an unknown
        // name.
        if (v < 0 || v > 63)
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(part.trimmed()));
        // The 1 is widened first, since shifting a plain int by 32 or more is undefined. With A, B
        // and C again, "A, C" gives 1 | 4 = 5; a repeated name changes nothing.
        mask |= uint64_t(1) << v;
    }
    return mask;
}

QString GetPropText(const TObject* obj, const PropertyInfo* prop)
{
    switch (prop->Type->Kind) {
    case tkEnumeration: return GetEnumProp(obj, prop);
    case tkSet: return SetToString(prop->Type, uint64_t(prop->GetValue(obj).ToInt64()), true);
    default: return VarToStr(prop->GetValue(obj));
    }
}

void SetPropText(TObject* obj, const PropertyInfo* prop, const QString& text)
{
    // Enumerations and sets are checked against the element names, and an unknown one throws
    // before the setter runs. For other kinds the setter receives the text as it stands, so any
    // conversion is left to it.
    switch (prop->Type->Kind) {
    case tkEnumeration: SetEnumProp(obj, prop, text); break;
    case tkSet: prop->SetValue(obj, Variant::FromInteger(int64_t(StringToSet(prop->Type, text)), varInt64)); break;
    default: prop->SetValue(obj, Variant(text)); break;
    }
}

void AssignPublishedProperties(const TObject* source, TObject* dest)
{
    for (const PropertyInfo* p : source->ClassType()->Properties()) {
        // Object properties are left out, so dest does not end up pointing at the sub-objects of
        // source.
        if (!p->Getter || p->Type->Kind == tkClass)
            continue;
        // The target is looked up by name in dest's class, which need not be related to source's,
        // and the two types are not compared. A property that dest lacks or cannot write is
        // skipped silently. If a setter throws, the values copied before it stay in dest.
        const PropertyInfo* d = dest->ClassType()->FindProperty(p->Name);
        if (d && d->Setter)
            d->SetValue(dest, p->GetValue(source));
    }
}
