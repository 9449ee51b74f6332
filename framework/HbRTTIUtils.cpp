/*
 * Looks up attributes on class metadata and runs validators over an object's properties. Path
 * lookups walk from class to class, while limit lookups take a single name. Validation alternates
 * between ValidateObject, which goes through the properties, and ValidateMember, which first
 * descends into a nested object and then applies the validators to the member itself. The
 * validators live in one process-wide list guarded by a mutex, so some must be added before
 * validation can find anything.
 */
#include "framework/HbRTTIUtils.h"
#include "platform/rtl/Format.h"
#include <QMutex>
#include <cmath>

namespace {

// A static inside a function is built on first use, so the lock and the list also work when other
// static initialisers register validators.
QMutex& ValidatorsLock()
{
    static QMutex m;
    return m;
}
// Call this with ValidatorsLock held; it hands out the shared list itself, not a copy.
QList<IPtr<IHbAttrValidator>>& Validators()
{
    static QList<IPtr<IHbAttrValidator>> list;
    return list;
}

// The property the path names, nil when it does not resolve.
const PropertyInfo* ResolvePath(TClass cls, const QString& path)
{
    if (!cls || path.isEmpty())
        return nullptr;
    const QStringList segments = path.split(u'.');
    TClass current = cls;
    const PropertyInfo* p = nullptr;
    for (int i = 0; i < segments.size(); ++i) {
        if (!current)
            return nullptr;  // a non-class segment followed by more
        p = current->FindProperty(segments[i]);
        if (!p)
            return nullptr;
        // Becomes null for a property that is not a class, which is an error just when another
        // segment follows. In "Owner.Name" the text property Name ends the path and is returned;
        // in "Name.Size" the second round finds no class and gives nil.
        current = p->Type && p->Type->Kind == tkClass ? p->Type->ClassType : nullptr;
    }
    return p;
}

// Takes the name as one property and does not split it at dots, unlike ResolvePath.
template <class A>
A* FindOn(TClass cls, const QString& name)
{
    const PropertyInfo* p = cls ? cls->FindProperty(name) : nullptr;
    return p ? p->FindAttribute<A>() : nullptr;
}

// Declared ahead because it and ValidateMember call each other.
void ValidateObject(TClass type, const TObject* instance, const QString& pattern, const QString& prefix,
                    THbErrorDataArray& errors, THbValidateItems items, bool stopOnFirst);

void ValidateMember(const PropertyInfo* p, const TObject* instance, const QString& pattern, const QString& prefix,
                    THbErrorDataArray& errors, THbValidateItems items, bool stopOnFirst)
{
    const bool isClass = p->Type && p->Type->Kind == tkClass;
    if (p->Attributes.empty() && !isClass)
        return;
    if (isClass) {
        const TObject* nested = p->GetObject(instance);
        // Uses the object's actual class, so properties added by a descendant of the declared type
        // are checked too. The prefix grows by one name for each level: an error on City inside
        // Address is reported as "Address.City".
        if (nested)
            ValidateObject(nested->ClassType(), nested, ItemDisplayName(p, false) + QStringLiteral(" %s"),
                           prefix + p->Name + u'.', errors, items, stopOnFirst);
    }
    if (p->Attributes.empty() || !p->Getter)
        return;
    // The nested object may already have produced an error, in which case the member's own
    // validators must not run.
    if (stopOnFirst && !errors.isEmpty())
        return;
    const Variant value = p->GetValue(instance);
    // Works on a copy so that the lock is free while validators run. A validator may then register
    // another without blocking on the mutex, and the copied references keep the validators alive
    // if the list is emptied meanwhile.
    const QList<IPtr<IHbAttrValidator>> validators = [] {
        QMutexLocker lock(&ValidatorsLock());
        return Validators();
    }();
    for (const auto& v : validators) {
        // A fresh list for each validator, so the prefix goes onto new errors only and is not
        // added again to earlier ones.
        THbErrorDataArray found;
        v->Validate(p, p->Type, value, pattern, found);
        for (THbErrorData& e : found) {
            e.FieldName = prefix + e.FieldName;
            errors.append(e);
        }
        if (stopOnFirst && !errors.isEmpty())
            return;
    }
}

void ValidateObject(TClass type, const TObject* instance, const QString& pattern, const QString& prefix,
                    THbErrorDataArray& errors, THbValidateItems items, bool stopOnFirst)
{
    // the reflection registry knows published properties only: there is no
    // separate field information, so viFields finds nothing
    if (!items.Contains(viProperties) || !type)
        return;
    for (const PropertyInfo* p : type->Properties()) {
        ValidateMember(p, instance, pattern, prefix, errors, items, stopOnFirst);
        if (stopOnFirst && !errors.isEmpty())
            return;
    }
}

bool IsIntegerKind(const TypeInfo* t) { return t && (t->Kind == tkInteger || t->Kind == tkEnumeration); }

} // namespace

bool PropertyAttributes(TClass cls, const QString& path, std::vector<TAttributePtr>& attributes)
{
    // Cleared first, so an unresolved path leaves no old attributes behind. A property that exists
    // without attributes gives an empty list and true.
    attributes.clear();
    const PropertyInfo* p = ResolvePath(cls, path);
    if (p)
        attributes = p->Attributes;
    return p != nullptr;
}

bool PropertyPathValid(TClass cls, const QString& path) { return ResolvePath(cls, path) != nullptr; }

int PropertyMaxLength(TClass cls, const QString& path)
{
    const PropertyInfo* p = ResolvePath(cls, path);
    auto* a = p ? p->FindAttribute<MaxLengthInfoAttribute>() : nullptr;
    // 0 stands for both an unresolved path and a missing attribute; use PropertyPathValid to tell
    // them apart.
    return a ? a->MaxLength() : 0;
}

bool PropertyMaxValue(TClass cls, const QString& name, double& value)
{
    // Without the attribute the caller's value is left untouched, so the result must be checked
    // first. The other limit readers work the same way.
    auto* a = FindOn<MaxValueInfoAttribute>(cls, name);
    if (a)
        value = a->AsDouble();
    return a != nullptr;
}

bool PropertyMaxValue(TClass cls, const QString& name, int& value)
{
    auto* a = FindOn<MaxValueInfoAttribute>(cls, name);
    if (a)
        value = a->AsInteger();
    return a != nullptr;
}

int PropertyMaxValueDef(TClass cls, const QString& name, int defaultValue)
{
    int v = defaultValue;
    return PropertyMaxValue(cls, name, v) ? v : defaultValue;
}

bool PropertyMinValue(TClass cls, const QString& name, double& value)
{
    auto* a = FindOn<MinValueInfoAttribute>(cls, name);
    if (a)
        value = a->AsDouble();
    return a != nullptr;
}

bool PropertyMinValue(TClass cls, const QString& name, int& value)
{
    auto* a = FindOn<MinValueInfoAttribute>(cls, name);
    if (a)
        value = a->AsInteger();
    return a != nullptr;
}

int PropertyMinValueDef(TClass cls, const QString& name, int defaultValue)
{
    int v = defaultValue;
    return PropertyMinValue(cls, name, v) ? v : defaultValue;
}

QString ItemDisplayName(const PropertyInfo* member, bool allowEmpty)
{
    if (auto* a = member->FindAttribute<DisplayNameBaseAttribute>()) {
        QString t = a->Text();
        if (!t.isEmpty() || allowEmpty)
            return t;
    }
    return member->Name;
}

QString ItemFieldName(const PropertyInfo* member)
{
    auto* a = member->FindAttribute<FieldNameAttribute>();
    return a && !a->Name().isEmpty() ? a->Name() : member->Name;
}

// ---------------------------------------------------------------- validators

void THbValidatorBase::RegisterAsDefault() { THbAttributesValidator::ValidatorAdd({IPtr<IHbAttrValidator>(this)}); }

// Compares in the value's own type to avoid conversion errors. A value equal to the limit passes:
// with a minimum of 10, 10 is accepted and 9 breaks it. The type must not be null, which Validate
// checks beforehand.
template <class T>
bool THbValidatorValue<T>::Breaks(const TypeInfo* type, const Variant& value, const T& limit) const
{
    constexpr bool isMin = std::is_same_v<T, MinValueInfoAttribute>;
    auto cmp = [](auto v, auto l) { return isMin ? v < l : v > l; };
    if (IsIntegerKind(type))
        return cmp(int32_t(value.ToInt()), limit.AsInteger());
    // Kept apart from the double branch, because a double cannot hold every integer above 2^53
    // exactly.
    if (type->Kind == tkInt64)
        return cmp(value.ToInt64(), limit.AsInt64());
    // Compares the raw fixed-point integers, so equal amounts stay equal without binary rounding.
    if (type->FloatType == TFloatType::ftCurr)
        return cmp(value.ToCurrency().Raw(), limit.AsCurrency().Raw());
    const double v = value.ToDouble();
    // Every comparison with NaN is false, so a minimum tests for it explicitly and treats it as
    // broken. Against a maximum NaN passes.
    return (isMin && std::isnan(v)) || cmp(v, limit.AsDouble());
}

template <class T>
void THbValidatorValue<T>::Validate(const PropertyInfo* member, const TypeInfo* type, const Variant& value,
                                    const QString&, THbErrorDataArray& errors)
{
    if (!type || !(IsIntegerKind(type) || type->Kind == tkFloat || type->Kind == tkInt64))
        return;
    T* limit = member->FindAttribute<T>();
    if (!limit || !Breaks(type, value, *limit))
        return;
    // The exception is never thrown; it is built just to format the message.
    errors.append(THbErrorData(
        ItemFieldName(member),
        Exception(FMessageTempl, {ItemDisplayName(member, false), limit->DisplayText(value), limit->DisplayText()})
            .Message()));
}

// The template bodies are in this source file, so other units can link only against the
// instantiations made here. A new limit attribute needs its own line.
template class THbValidatorValue<MinValueInfoAttribute>;
template class THbValidatorValue<MaxValueInfoAttribute>;

void THbValidatorMaxLength::Validate(const PropertyInfo* member, const TypeInfo* type, const Variant& value,
                                     const QString&, THbErrorDataArray& errors)
{
    if (!type || !type->IsString())
        return;
    auto* a = member->FindAttribute<MaxLengthInfoAttribute>();
    if (!a)
        return;
    int length = 0;
    // These kinds are measured by the size of their ANSI form, the others in UTF-16 units, where a
    // character such as an emoji counts as two.
    if (type->Kind == tkString || type->Kind == tkLString)
        length = int(value.ToAnsiString().size());
    else
        length = int(value.ToString().size());
    if (length > a->MaxLength())
        errors.append(THbErrorData(
            ItemFieldName(member),
            Exception(HbMaxLengthMessage, {ItemDisplayName(member, false), length, a->MaxLength()}).Message()));
}

void THbAttributesValidator::PrepareDefaultValidators()
{
    // Appends without looking for duplicates: a second call makes six validators from an empty
    // list, and each broken limit is then reported twice.
    ValidatorAdd({IPtr<IHbAttrValidator>(new THbValidatorMinValue(HbMinValueMessage)),
                  IPtr<IHbAttrValidator>(new THbValidatorMaxValue(HbMaxValueMessage)),
                  IPtr<IHbAttrValidator>(new THbValidatorMaxLength)});
}

bool THbAttributesValidator::Validate(TClass type, const TObject* instance, THbErrorDataArray& errors,
                                      THbValidateItems items, bool stopOnFirst)
{
    errors.clear();
    ValidateObject(type, instance, QStringLiteral("%s"), QString(), errors, items, stopOnFirst);
    // One validator can add several errors in a single call, before the stop test is reached, so
    // the surplus is cut here.
    if (stopOnFirst && errors.size() > 1)
        errors = errors.mid(0, 1);
    return errors.isEmpty();
}

void THbAttributesValidator::ValidatorAdd(const QList<IPtr<IHbAttrValidator>>& validators)
{
    QMutexLocker lock(&ValidatorsLock());
    Validators().append(validators);
}

int THbAttributesValidator::ValidatorsCount()
{
    QMutexLocker lock(&ValidatorsLock());
    return int(Validators().size());
}

void THbAttributesValidator::ClearValidators()
{
    // Declared before the lock so that it is destroyed after it: the mutex is released first, and
    // validators freed here do not run their destructors under it.
    QList<IPtr<IHbAttrValidator>> old;
    QMutexLocker lock(&ValidatorsLock());
    old.swap(Validators());
}
