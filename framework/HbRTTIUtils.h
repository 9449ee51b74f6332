#pragma once
// Reads the attributes of published properties (limits, maximum length,
// display and field names), resolves dotted property paths and validates an
// object against its attributes with a pluggable list of validators.

#include "framework/HbCoreUtils.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <functional>
#include <vector>

// Attributes of the property a (dotted) path names; false (none) when the
// path does not resolve.
bool PropertyAttributes(TClass cls, const QString& path, std::vector<TAttributePtr>& attributes);
bool PropertyPathValid(TClass cls, const QString& path);
int PropertyMaxLength(TClass cls, const QString& path);
bool PropertyMaxValue(TClass cls, const QString& name, double& value);
bool PropertyMaxValue(TClass cls, const QString& name, int& value);
int PropertyMaxValueDef(TClass cls, const QString& name, int defaultValue);
bool PropertyMinValue(TClass cls, const QString& name, double& value);
bool PropertyMinValue(TClass cls, const QString& name, int& value);
int PropertyMinValueDef(TClass cls, const QString& name, int defaultValue);
// The first display-name attribute's text; an empty one stays empty only with
// allowEmpty, otherwise (and without the attribute) the property's name.
QString ItemDisplayName(const PropertyInfo* member, bool allowEmpty);
// The first field-name attribute's non-empty name, else the property's name.
QString ItemFieldName(const PropertyInfo* member);

enum THbValidateItem { viFields, viProperties };
using THbValidateItems = TSet<THbValidateItem>;

struct THbErrorData {
    QString FieldName;
    QString MessageText;
    THbErrorData() = default;
    THbErrorData(const QString& fieldName, const QString& messageText) : FieldName(fieldName), MessageText(messageText) {}
};
using THbErrorDataArray = QList<THbErrorData>;

struct IHbAttrValidator : virtual IInterface {
    HB_INTERFACE_NAMED(IHbAttrValidator)
    virtual void Validate(const PropertyInfo* member, const TypeInfo* type, const Variant& value,
                          const QString& namePrefix, THbErrorDataArray& errors) = 0;
};

class THbValidatorBase : public TInterfacedObject, public virtual IHbAttrValidator {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Appends this validator to the global list.
    void RegisterAsDefault();
};

// Compares a member's value with its limit attribute T.
template <class T>
class THbValidatorValue : public THbValidatorBase {
public:
    explicit THbValidatorValue(const QString& messageTempl) : FMessageTempl(messageTempl) {}
    const QString& MessageTempl() const { return FMessageTempl; }
    void Validate(const PropertyInfo* member, const TypeInfo* type, const Variant& value, const QString& namePrefix,
                  THbErrorDataArray& errors) override;

protected:
    // True when the value breaks the limit.
    virtual bool Breaks(const TypeInfo* type, const Variant& value, const T& limit) const;

private:
    QString FMessageTempl;
};

using THbValidatorMinValue = THbValidatorValue<MinValueInfoAttribute>;
using THbValidatorMaxValue = THbValidatorValue<MaxValueInfoAttribute>;

class THbValidatorMaxLength : public THbValidatorBase {
public:
    void Validate(const PropertyInfo* member, const TypeInfo* type, const Variant& value, const QString& namePrefix,
                  THbErrorDataArray& errors) override;
};

inline const QString HbMinValueMessage =
    QStringLiteral("Wartość: %s: %s jest mniejsza od minimalnej dopuszczalnej wartości: %s");
inline const QString HbMaxValueMessage =
    QStringLiteral("Wartość: %s: %s jest większa od maksymalnej dopuszczalnej wartości: %s");
inline const QString HbMaxLengthMessage =
    QStringLiteral("Długość tekstu dla pola: %s (%d) jest dłuższa od maksymalnej dopuszczalnej długości: %d");

struct THbAttributesValidator {
    // Appends the minimum-value, maximum-value and maximum-length validators.
    static void PrepareDefaultValidators();
    // True when no error was found; errors in the order found (only the first
    // with stopOnFirst).
    static bool Validate(TClass type, const TObject* instance, THbErrorDataArray& errors,
                         THbValidateItems items = THbValidateItems{viFields, viProperties}, bool stopOnFirst = false);
    static void ValidatorAdd(const QList<IPtr<IHbAttrValidator>>& validators);
    static int ValidatorsCount();
    // Empties the list (finalisation).
    static void ClearValidators();
};

struct THbAttributes {
    template <class T>
    static T* Find(const std::vector<TAttributePtr>& attributes)
    {
        for (const auto& a : attributes)
            if (auto* p = dynamic_cast<T*>(a.get()))
                return p;
        return nullptr;
    }
    template <class T>
    static bool FindAll(const std::vector<TAttributePtr>& attributes, QList<T*>& found,
                        const std::function<bool(T*)>& predicate = nullptr)
    {
        found.clear();
        for (const auto& a : attributes)
            if (auto* p = dynamic_cast<T*>(a.get()))
                if (!predicate || predicate(p))
                    found.append(p);
        return !found.isEmpty();
    }
};
