/*
 * Turns the limit value of an attribute into a requested type or into display text. The As...
 * readers share one helper that gives conversion failures a single exception type, and DisplayText
 * prefers the function stored in the attribute over the plain form.
 */
#include "framework/HbCoreUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

namespace {

// Runs f and replaces an Exception from it with EInvalidCast naming the stored and the wanted
// type; f returns the value unchanged on success.
template <class F>
auto Cast(const Variant& v, const char* type, F f) -> decltype(f())
{
    try {
        return f();
    } catch (const Exception&) {
        throw EInvalidCast(QStringLiteral("Invalid class typecast: %1 to %2")
                               .arg(Variant::TypeName(v.VarType()), QString::fromLatin1(type)));
    }
}

} // namespace

ValueInfoAttribute::ValueInfoAttribute(int value, const QString& formatStr, int denominator) : FValue(value)
{
    // Captures copies, because the function outlives the constructor's arguments.
    FValueDisplayFunc = [formatStr, denominator](const Variant& v) {
        // Currency keeps ten-thousandths: 1234 with denominator 100 gives 12.34, then raw 123400,
        // shown as 12.34.
        const int64_t n = v.ToInt64();
        // 0 and 1 mean no scaling (the denominator compares as unsigned)
        const double scaled = uint32_t(denominator) > 1 ? double(n) / double(denominator) * 10000.0 : double(n) * 10000.0;
        const Currency a = Currency::FromRaw(Round(scaled));
        return formatStr.isEmpty() ? CurrToStr(a) : FormatFloat(formatStr, a.ToDouble());
    };
}

Currency ValueInfoAttribute::AsCurrency() const
{
    return Cast(FValue, "Currency", [this] { return FValue.ToCurrency(); });
}
TDateTime ValueInfoAttribute::AsDateTime() const
{
    return Cast(FValue, "TDateTime", [this] { return FValue.ToDateTime(); });
}
double ValueInfoAttribute::AsDouble() const
{
    return Cast(FValue, "Double", [this] { return FValue.ToDouble(); });
}
int64_t ValueInfoAttribute::AsInt64() const
{
    // A float is refused even when it is whole, while Currency goes on to the conversion.
    if (FValue.IsFloat() && FValue.VarType() != varCurrency)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: Double to Int64"));
    return Cast(FValue, "Int64", [this] { return FValue.ToInt64(); });
}
int32_t ValueInfoAttribute::AsInteger() const
{
    // Stricter than AsInt64: Currency is refused here as well.
    if (FValue.IsFloat())
        throw EInvalidCast(QStringLiteral("Invalid class typecast: %1 to Integer").arg(Variant::TypeName(FValue.VarType())));
    return Cast(FValue, "Integer", [this] { return FValue.ToInt(); });
}

QString ValueInfoAttribute::Text() const { return PlainText(FValue); }

QString ValueInfoAttribute::DisplayText(const Variant& value) const
{
    return FValueDisplayFunc ? FValueDisplayFunc(value) : PlainText(value);
}

QString ValueInfoAttribute::PlainText(const Variant& value)
{
    switch (value.VarType()) {
    case varCurrency: return CurrToStr(value.ToCurrency());
    case varDouble:
    case varSingle: return FloatToStr(value.ToDouble());
    default: return VarToStr(value);
    }
}
