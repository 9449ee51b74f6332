#pragma once
// The reflection registry: per class a ClassInfo (exact name, parent, factory,
// ordered published properties, attributes); per property a PropertyInfo
// (name, type with the original's kind distinctions, accessors over Variant,
// stored/default flags, attributes). Registration is explicit: each folder
// has a Register...Types() function called at program start. Creation by name
// only instantiates registered classes that inherit a required base.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TObject;
class ClassInfo;
class PropertyInfo;
class TCustomAttribute;
using TClass = const ClassInfo*;

// ---------------------------------------------------------------- TObject

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    QString ClassName() const;
    // True when the object is of `cls` or a descendant.
    bool InheritsFrom(TClass cls) const;
    template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }
};

// Declares the class's reflection entry. Put it first in the class body.
#define HB_CLASS(NAME, PARENT)                                                                   \
public:                                                                                          \
    static TClass StaticClass()                                                                  \
    {                                                                                            \
        static const TClass ci = ClassInfo::Declare<NAME>(#NAME, PARENT::StaticClass());         \
        return ci;                                                                               \
    }                                                                                            \
    TClass ClassType() const override { return StaticClass(); }                                  \
                                                                                                 \
private:

// The same for a class template instance whose name is given at run time.
#define HB_CLASS_NAMED(NAME_EXPR, SELF, PARENT)                                                  \
public:                                                                                          \
    static TClass StaticClass()                                                                  \
    {                                                                                            \
        static const TClass ci = ClassInfo::Declare<SELF>(NAME_EXPR, PARENT::StaticClass());     \
        return ci;                                                                               \
    }                                                                                            \
    TClass ClassType() const override { return StaticClass(); }                                  \
                                                                                                 \
private:

// ---------------------------------------------------------------- type information

enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
    tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64,
    tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure
};
enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
// Scoped: the field types of the data layer reuse some of these names.
enum class TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TypeInfo {
    QString Name;            // as the original names it: "Integer", "TDateTime", "string"...
    TTypeKind Kind = tkUnknown;
    TOrdType OrdType = otSLong;
    TFloatType FloatType = TFloatType::ftDouble;
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    QStringList EnumNames;   // tkEnumeration: value names by ordinal
    const TypeInfo* ElementType = nullptr;  // tkSet: its enumeration
    TClass ClassType = nullptr;             // tkClass
    int MaxLength = 0;                      // tkString (ShortString) length, 0 = none
    // tkInteger types with named values (colours): name and value pairs.
    QList<QPair<QString, int64_t>> Idents;

    bool IsOrdinal() const { return Kind == tkInteger || Kind == tkChar || Kind == tkEnumeration || Kind == tkWChar || Kind == tkInt64; }
    bool IsString() const { return Kind == tkString || Kind == tkLString || Kind == tkWString || Kind == tkUString; }
    bool IsBoolean() const { return Kind == tkEnumeration && Name == QLatin1String("Boolean"); }
    // Name of an enumeration value, "" when out of range.
    QString EnumName(int64_t ordinal) const;
    // Ordinal of a name (case-insensitive), -1 when unknown.
    int EnumValue(const QString& name) const;
    // The value of a named integer value (case-insensitive); false when the
    // type has no such name.
    bool IdentToInt(const QString& ident, int64_t& value) const;
};

// A set of enumeration values as a bit mask (ordinals 0..63).
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) { for (E e : items) Include(e); }
    static constexpr TSet FromMask(uint64_t m) { TSet s; s.FMask = m; return s; }
    constexpr uint64_t Mask() const { return FMask; }
    constexpr void Include(E e) { FMask |= Bit(e); }
    constexpr void Exclude(E e) { FMask &= ~Bit(e); }
    constexpr bool Contains(E e) const { return (FMask & Bit(e)) != 0; }
    constexpr bool IsEmpty() const { return FMask == 0; }
    constexpr TSet operator+(TSet o) const { return FromMask(FMask | o.FMask); }
    constexpr TSet operator-(TSet o) const { return FromMask(FMask & ~o.FMask); }
    constexpr TSet operator*(TSet o) const { return FromMask(FMask & o.FMask); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr uint64_t Bit(E e) { return uint64_t(1) << uint64_t(static_cast<int>(e)); }
    uint64_t FMask = 0;
};

// Type information of a C++ type. Enumerations and sets need RegisterEnumType.
template <class T, class = void>
struct TypeInfoOf;

const TypeInfo* BuiltinTypeInfo(const char* name);

#define HB_BUILTIN_TYPEINFO(CPPTYPE, NAME)                                                       \
    template <> struct TypeInfoOf<CPPTYPE> { static const TypeInfo* Get() { return BuiltinTypeInfo(NAME); } };

HB_BUILTIN_TYPEINFO(bool, "Boolean")
HB_BUILTIN_TYPEINFO(int8_t, "ShortInt")
HB_BUILTIN_TYPEINFO(uint8_t, "Byte")
HB_BUILTIN_TYPEINFO(int16_t, "Smallint")
HB_BUILTIN_TYPEINFO(uint16_t, "Word")
HB_BUILTIN_TYPEINFO(int32_t, "Integer")
HB_BUILTIN_TYPEINFO(uint32_t, "Cardinal")
HB_BUILTIN_TYPEINFO(int64_t, "Int64")
HB_BUILTIN_TYPEINFO(uint64_t, "UInt64")
HB_BUILTIN_TYPEINFO(float, "Single")
HB_BUILTIN_TYPEINFO(double, "Double")
HB_BUILTIN_TYPEINFO(Currency, "Currency")
HB_BUILTIN_TYPEINFO(TDateTime, "TDateTime")
HB_BUILTIN_TYPEINFO(QString, "string")
HB_BUILTIN_TYPEINFO(QChar, "Char")
HB_BUILTIN_TYPEINFO(Variant, "Variant")

template <class E>
struct EnumTypeStore {
    static inline TypeInfo* Info = nullptr;
    static inline TypeInfo* SetInfo = nullptr;
};

template <class E>
struct TypeInfoOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const TypeInfo* Get() { return EnumTypeStore<E>::Info; }
};

template <class E>
struct TypeInfoOf<TSet<E>> {
    static const TypeInfo* Get() { return EnumTypeStore<E>::SetInfo; }
};

// Registers an enumeration's names (by ordinal) and its set type.
template <class E>
const TypeInfo* RegisterEnumType(const QString& name, const QStringList& names, const QString& setName = QString())
{
    if (!EnumTypeStore<E>::Info) {
        auto* ti = new TypeInfo;
        ti->Kind = tkEnumeration;
        ti->OrdType = names.size() <= 256 ? otUByte : otUWord;
        EnumTypeStore<E>::Info = ti;
        auto* si = new TypeInfo;
        si->Kind = tkSet;
        si->ElementType = ti;
        EnumTypeStore<E>::SetInfo = si;
    }
    TypeInfo* ti = EnumTypeStore<E>::Info;
    ti->Name = name;
    ti->EnumNames = names;
    ti->MinValue = 0;
    ti->MaxValue = names.size() - 1;
    EnumTypeStore<E>::SetInfo->Name = setName.isEmpty() ? name + QStringLiteral("s") : setName;
    return ti;
}

// Variant conversion of typed values (enumerations as ordinals, sets as masks).
template <class T>
Variant ToVariant(const T& v)
{
    if constexpr (std::is_enum_v<T>)
        return Variant(int(v));
    else if constexpr (requires { v.Mask(); })
        return Variant::FromInteger(int64_t(v.Mask()), varInt64);
    else if constexpr (std::is_same_v<T, int8_t>)
        return Variant::FromInteger(v, varShortInt);
    else if constexpr (std::is_same_v<T, uint8_t>)
        return Variant::FromInteger(v, varByte);
    else if constexpr (std::is_same_v<T, int16_t>)
        return Variant::FromInteger(v, varSmallint);
    else if constexpr (std::is_same_v<T, uint16_t>)
        return Variant::FromInteger(v, varWord);
    else if constexpr (std::is_same_v<T, int64_t>)
        return Variant::FromInteger(v, varInt64);
    else
        return Variant(v);
}

template <class T>
T FromVariant(const Variant& v)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(v.ToInt());
    else if constexpr (requires { T::FromMask(0); })
        return T::FromMask(uint64_t(v.ToInt64()));
    else if constexpr (std::is_same_v<T, bool>)
        return v.ToBool();
    else if constexpr (std::is_same_v<T, Currency>)
        return v.ToCurrency();
    else if constexpr (std::is_same_v<T, TDateTime>)
        return v.ToDateTime();
    else if constexpr (std::is_same_v<T, QString>)
        return v.ToString();
    else if constexpr (std::is_same_v<T, QChar>) {
        QString s = v.ToString();
        return s.isEmpty() ? QChar() : s[0];
    } else if constexpr (std::is_same_v<T, Variant>)
        return v;
    else if constexpr (std::is_floating_point_v<T>)
        return T(v.ToDouble());
    else if constexpr (std::is_integral_v<T>)
        return T(v.ToInt64());
    else
        static_assert(sizeof(T) == 0, "no Variant conversion for this type");
}

// ---------------------------------------------------------------- attributes

// Base of attributes attached to classes and properties.
class TCustomAttribute {
public:
    virtual ~TCustomAttribute();
    virtual QString AttributeName() const = 0;
};
using TAttributePtr = std::shared_ptr<TCustomAttribute>;

// ---------------------------------------------------------------- properties

class PropertyInfo {
public:
    QString Name;
    const TypeInfo* Type = nullptr;
    TClass Owner = nullptr;  // the class that declared it
    std::function<Variant(const TObject*)> Getter;
    std::function<void(TObject*, const Variant&)> Setter;
    // tkClass properties: the object itself.
    std::function<TObject*(const TObject*)> ObjectGetter;
    std::function<void(TObject*, TObject*)> ObjectSetter;
    std::function<bool(const TObject*)> StoredFunc;  // empty: stored
    bool Stored = true;
    // False for a public property: reachable by name (and by the attributes
    // it carries) but not part of the class's published face.
    bool Published = true;
    bool HasDefault = false;
    Variant Default;  // ordinal default (as the original's "default" clause)
    std::vector<TAttributePtr> Attributes;

    bool IsReadable() const { return bool(Getter) || bool(ObjectGetter); }
    bool IsWritable() const { return bool(Setter) || bool(ObjectSetter); }
    bool IsStored(const TObject* obj) const { return StoredFunc ? StoredFunc(obj) : Stored; }
    Variant GetValue(const TObject* obj) const;
    void SetValue(TObject* obj, const Variant& value) const;
    TObject* GetObject(const TObject* obj) const;
    void SetObject(TObject* obj, TObject* value) const;

    template <class A>
    A* FindAttribute() const
    {
        for (const auto& a : Attributes)
            if (auto* p = dynamic_cast<A*>(a.get()))
                return p;
        return nullptr;
    }
};

// ---------------------------------------------------------------- classes

class ClassInfo {
public:
    using Factory = std::function<TObject*()>;

    // The class's entry, created on first use; not registered by name until RegisterClass.
    template <class T>
    static TClass Declare(const QString& name, TClass parent)
    {
        auto* ci = new ClassInfo(name, parent);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            ci->FFactory = [] { return static_cast<TObject*>(new T()); };
        return ci;
    }

    const QString& Name() const { return FName; }
    TClass Parent() const { return FParent; }
    bool InheritsFrom(TClass other) const;
    bool CanCreate() const { return bool(FFactory); }
    // A new instance through the class's parameterless constructor.
    TObject* Create() const;
    void SetFactory(Factory f) const { FFactory = std::move(f); }

    // Own properties in declaration order.
    const std::vector<std::shared_ptr<PropertyInfo>>& OwnProperties() const { return FProps; }
    // All published properties, inherited first.
    std::vector<const PropertyInfo*> Properties() const;
    // Case-insensitive look-up through the parents.
    const PropertyInfo* FindProperty(const QString& name) const;
    PropertyInfo& AddProperty(const QString& name, const TypeInfo* type) const;

    std::vector<TAttributePtr>& Attributes() const { return FAttributes; }
    template <class A>
    A* FindAttribute() const
    {
        for (TClass c = this; c; c = c->FParent)
            for (const auto& a : c->FAttributes)
                if (auto* p = dynamic_cast<A*>(a.get()))
                    return p;
        return nullptr;
    }

    // Type information of a property of this class type (tkClass).
    const TypeInfo* ClassTypeInfo() const;

private:
    ClassInfo(QString name, TClass parent) : FName(std::move(name)), FParent(parent) {}
    QString FName;
    TClass FParent;
    mutable Factory FFactory;
    mutable std::vector<std::shared_ptr<PropertyInfo>> FProps;
    mutable std::vector<TAttributePtr> FAttributes;
    mutable TypeInfo* FClassTypeInfo = nullptr;
};

template <class T, class = void>
struct IsTObjectPtr : std::false_type {};
template <class T>
struct IsTObjectPtr<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> : std::true_type {};

// ---------------------------------------------------------------- registry

class TClassRegistry {
public:
    static TClassRegistry& Instance();
    void Register(TClass cls);
    void Unregister(TClass cls);
    // Case-insensitive; nullptr when not registered.
    TClass Find(const QString& name) const;
    // Raises EClassNotFound "Class %s not found".
    TClass Get(const QString& name) const;
    // Creates a registered class that inherits `requiredBase` (nullptr: any).
    // Raises EClassNotFound for an unknown name, EInvalidCast "Class %s is not
    // inherited after: %s" for a class outside the base; creates nothing then.
    TObject* CreateObject(const QString& name, TClass requiredBase = nullptr) const;
    QList<TClass> Classes() const;
    // "name: old class -> new class" for every registration that put a
    // different class under a name already taken (the later one wins). A
    // program's start-up leaves this empty.
    QStringList NameClashes() const;

private:
    QHash<QString, TClass> FByName;  // key: case-folded name
    QStringList FClashes;
};

inline void RegisterClass(TClass cls) { TClassRegistry::Instance().Register(cls); }
inline TClass FindClass(const QString& name) { return TClassRegistry::Instance().Find(name); }
inline TClass GetClass(const QString& name) { return TClassRegistry::Instance().Get(name); }

template <class T>
T* CreateObjectAs(const QString& name)
{
    return static_cast<T*>(TClassRegistry::Instance().CreateObject(name, T::StaticClass()));
}

// ---------------------------------------------------------------- typed registration

template <class T>
class ClassRegistrar {
public:
    explicit ClassRegistrar(bool registerByName = true) : FClass(T::StaticClass())
    {
        if (registerByName)
            RegisterClass(FClass);
    }

    // Property over a getter and an optional setter member function.
    template <class V, class G, class S = std::nullptr_t>
    ClassRegistrar& Property(const QString& name, G getter, S setter = nullptr)
    {
        using VT = std::remove_cvref_t<V>;
        PropertyInfo& p = FClass->AddProperty(name, TypeFor<VT>());
        if constexpr (IsTObjectPtr<VT>::value) {
            p.ObjectGetter = [getter](const TObject* o) -> TObject* { return (static_cast<const T*>(o)->*getter)(); };
            if constexpr (!std::is_same_v<S, std::nullptr_t>)
                p.ObjectSetter = [setter](TObject* o, TObject* v) {
                    (static_cast<T*>(o)->*setter)(dynamic_cast<VT>(v));
                };
        } else {
            p.Getter = [getter](const TObject* o) { return ToVariant<VT>((static_cast<const T*>(o)->*getter)()); };
            if constexpr (!std::is_same_v<S, std::nullptr_t>)
                p.Setter = [setter](TObject* o, const Variant& v) { (static_cast<T*>(o)->*setter)(FromVariant<VT>(v)); };
        }
        FLast = &p;
        return *this;
    }

    // Property with a setter only: read from stored data, never written.
    template <class V, class S>
    ClassRegistrar& WriteOnlyProperty(const QString& name, S setter)
    {
        using VT = std::remove_cvref_t<V>;
        PropertyInfo& p = FClass->AddProperty(name, TypeFor<VT>());
        p.Setter = [setter](TObject* o, const Variant& v) { (static_cast<T*>(o)->*setter)(FromVariant<VT>(v)); };
        FLast = &p;
        return *this;
    }

    // Property over a data member (read and write).
    template <class V>
    ClassRegistrar& Field(const QString& name, V T::*member)
    {
        PropertyInfo& p = FClass->AddProperty(name, TypeFor<V>());
        if constexpr (IsTObjectPtr<V>::value) {
            p.ObjectGetter = [member](const TObject* o) -> TObject* { return static_cast<const T*>(o)->*member; };
            p.ObjectSetter = [member](TObject* o, TObject* v) { static_cast<T*>(o)->*member = dynamic_cast<V>(v); };
        } else {
            p.Getter = [member](const TObject* o) { return ToVariant<V>(static_cast<const T*>(o)->*member); };
            p.Setter = [member](TObject* o, const Variant& v) { static_cast<T*>(o)->*member = FromVariant<V>(v); };
        }
        FLast = &p;
        return *this;
    }

    // Modifiers of the last property.
    ClassRegistrar& TypeName(const char* builtinName)
    {
        FLast->Type = BuiltinTypeInfo(builtinName);
        return *this;
    }
    ClassRegistrar& Default(const Variant& v)
    {
        FLast->HasDefault = true;
        FLast->Default = v;
        return *this;
    }
    // The last property is public, not published.
    ClassRegistrar& Public()
    {
        FLast->Published = false;
        FLast->Stored = false;
        return *this;
    }
    ClassRegistrar& NotStored()
    {
        FLast->Stored = false;
        return *this;
    }
    ClassRegistrar& StoredIf(std::function<bool(const T*)> f)
    {
        FLast->StoredFunc = [f](const TObject* o) { return f(static_cast<const T*>(o)); };
        return *this;
    }
    ClassRegistrar& Attr(TAttributePtr a)
    {
        FLast->Attributes.push_back(std::move(a));
        return *this;
    }
    template <class A, class... Args>
    ClassRegistrar& Attr(Args&&... args)
    {
        return Attr(std::make_shared<A>(std::forward<Args>(args)...));
    }
    ClassRegistrar& ClassAttr(TAttributePtr a)
    {
        FClass->Attributes().push_back(std::move(a));
        return *this;
    }

private:
    template <class V>
    static const TypeInfo* TypeFor()
    {
        if constexpr (IsTObjectPtr<V>::value)
            return std::remove_pointer_t<V>::StaticClass()->ClassTypeInfo();
        else
            return TypeInfoOf<V>::Get();
    }
    TClass FClass;
    PropertyInfo* FLast = nullptr;
};

// ---------------------------------------------------------------- property helpers

// Reads and writes a property by name; EPropertyError "Unknown property: '%s'" when missing.
HB_DECLARE_EXCEPTION(EPropertyError, Exception)
HB_DECLARE_EXCEPTION(EPropertyConvertError, Exception)

const PropertyInfo* GetPropInfo(const TObject* obj, const QString& name);
Variant GetPropValue(const TObject* obj, const QString& name);
void SetPropValue(TObject* obj, const QString& name, const Variant& value);
// Enumerations by value name, sets as "a,b" (brackets on request).
QString GetEnumProp(const TObject* obj, const PropertyInfo* prop);
void SetEnumProp(TObject* obj, const PropertyInfo* prop, const QString& name);
QString SetToString(const TypeInfo* setType, uint64_t mask, bool brackets = false);
uint64_t StringToSet(const TypeInfo* setType, const QString& text);
// The property's value as text the way stored data keeps it: enumerations and
// sets by name, other values with Variant's text conversion.
QString GetPropText(const TObject* obj, const PropertyInfo* prop);
void SetPropText(TObject* obj, const PropertyInfo* prop, const QString& text);
// Copies every readable, writable published value property from source to
// dest (same class or common ancestor). Object properties are not followed.
void AssignPublishedProperties(const TObject* source, TObject* dest);
