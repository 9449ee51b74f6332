#include "platform/rtl/Variant.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include <cmath>
#include <limits>

namespace {
int64_t RoundHalfEven(double v)
{
    // Both bounds are plus and minus 2^63 as doubles and both are refused, as are NaN and
    // infinity, because casting a double outside the int64_t range is undefined. Inside them 2.5
    // gives 2 and 3.5 gives 4.
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v <= -9.2233720368547758e18)
        throw EVariantError(QStringLiteral("Arithmetic overflow"));
    return int64_t(std::nearbyint(v));  // default rounding mode is to nearest even
}
} // namespace

// The unsigned 64-bit type has its own uint64_t payload, so v carries the bits: -1 is stored as
// 18446744073709551615. Other integer types share an int64_t payload, and a type that is not an
// integer becomes varInt64.
Variant Variant::FromInteger(int64_t v, TVarType type)
{
    Variant r;
    if (type == varUInt64) {
        r.FType = varUInt64;
        r.FData = uint64_t(v);
        return r;
    }
    if (!IsIntegerType(type))
        type = varInt64;
    r.FType = type;
    r.FData = v;
    return r;
}

Variant Variant::FromAnsiString(const QByteArray& v)
{
    Variant r;
    r.FType = varString;
    r.FData = v;
    return r;
}


QString Variant::TypeName(TVarType type)
{
    // The element type is named by a second call without the array flag, so an array of variants
    // reads "Array Variant".
    if (type & varArray)
        return QStringLiteral("Array ") + TypeName(type & varTypeMask);
    switch (type & varTypeMask) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("Smallint");
    case varInteger: return QStringLiteral("Integer");
    case varSingle: return QStringLiteral("Single");
    case varDouble: return QStringLiteral("Double");
    case varCurrency: return QStringLiteral("Currency");
    case varDate: return QStringLiteral("Date");
    case varOleStr: return QStringLiteral("OleStr");
    case varDispatch: return QStringLiteral("Dispatch");
    case varError: return QStringLiteral("Error");
    case varBoolean: return QStringLiteral("Boolean");
    case varVariant: return QStringLiteral("Variant");
    case varUnknown: return QStringLiteral("Unknown");
    case varShortInt: return QStringLiteral("ShortInt");
    case varByte: return QStringLiteral("Byte");
    case varWord: return QStringLiteral("Word");
    case varLongWord: return QStringLiteral("Cardinal");
    case varInt64: return QStringLiteral("Int64");
    case varUInt64: return QStringLiteral("UInt64");
    case varString: return QStringLiteral("String");
    case varUString: return QStringLiteral("UnicodeString");
    // Unlisted codes print as at least four hex digits, so 0x7F gives "$007F".
    default: return QStringLiteral("$%1").arg(type, 4, 16, QLatin1Char('0')).toUpper();
    }
}

// Always throws, so the switch cases that end in this call never fall through to the next case.
void Variant::CastError(TVarType to) const
{
    throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                    .arg(TypeName(FType), TypeName(to)));
}

QString Variant::ToString() const
{
    switch (FType) {
    case varEmpty: return QString();
    case varNull: CastError(varUString);
    case varBoolean: return std::get<bool>(FData) ? QStringLiteral("True") : QStringLiteral("False");
    // Single and double values both keep a double payload, so one std::get serves the two codes.
    case varSingle: case varDouble: return FloatToStr(std::get<double>(FData));
    case varCurrency: return CurrToStr(std::get<Currency>(FData));
    case varDate: return DateTimeToStr(TDateTime(std::get<double>(FData)));
    case varOleStr: case varUString: return std::get<QString>(FData);
    case varString: return AnsiToString(std::get<QByteArray>(FData));
    // Handled apart from the default branch because its payload is uint64_t, and std::get of
    // int64_t would throw.
    case varUInt64: return QString::number(std::get<uint64_t>(FData));
    default:
        if (IsIntegerType(FType))
            return QString::number(std::get<int64_t>(FData));
        CastError(varUString);
    }
}

int64_t Variant::ToInt64() const
{
    switch (FType) {
    case varEmpty: return 0;
    case varNull: CastError(varInt64);
    case varBoolean: return std::get<bool>(FData) ? -1 : 0;
    case varSingle: case varDouble: case varDate: return RoundHalfEven(std::get<double>(FData));
    case varCurrency: {
        Currency c = std::get<Currency>(FData);
        // rounds to even like the original's FPU store
        return RoundHalfEven(double(c.Raw()) / double(Currency::Scale));
    }
    case varOleStr: case varUString: case varString: {
        QString s = ToString().trimmed();
        // The integer parse comes first so that long numbers keep every digit: "9007199254740993"
        // would lose its last unit as a double. Only other texts, such as "2.5", go through the
        // floating-point parse and are rounded, here to 2.
        int64_t i;
        if (TryStrToInt64(s, i))
            return i;
        double d;
        if (TryStrToFloat(s, d))
            return RoundHalfEven(d);
        CastError(varInt64);
    }
    case varUInt64: return int64_t(std::get<uint64_t>(FData));
    default:
        if (IsIntegerType(FType))
            return std::get<int64_t>(FData);
        CastError(varInt64);
    }
}

// Narrows the result of ToInt64. An overflow raised there passes through unchanged, since only
// cast errors are caught and raised again.
int Variant::ToInt() const
{
    int64_t v;
    try {
        v = ToInt64();
    } catch (const EVariantTypeCastError&) {
        CastError(varInteger);  // name the type asked for
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        // An unsigned 32-bit value above the int range keeps its bits instead of overflowing:
        // 4294967295 returns -1. Other types out of range raise the overflow error.
        if (IsIntegerType(FType) && (FType == varLongWord))
            return int(uint32_t(v));
        throw EVariantError(QStringLiteral("Arithmetic overflow"));
    }
    return int(v);
}

double Variant::ToDouble() const
{
    switch (FType) {
    case varEmpty: return 0.0;
    case varNull: CastError(varDouble);
    case varBoolean: return std::get<bool>(FData) ? -1.0 : 0.0;
    case varSingle: case varDouble: case varDate: return std::get<double>(FData);
    case varCurrency: return std::get<Currency>(FData).ToDouble();
    case varOleStr: case varUString: case varString: {
        double d;
        if (TryStrToFloat(ToString().trimmed(), d))
            return d;
        CastError(varDouble);
    }
    case varUInt64: return double(std::get<uint64_t>(FData));
    default:
        if (IsIntegerType(FType))
            return double(std::get<int64_t>(FData));
        CastError(varDouble);
    }
}

bool Variant::ToBool() const
{
    switch (FType) {
    case varEmpty: return false;
    case varNull: CastError(varBoolean);
    case varBoolean: return std::get<bool>(FData);
    case varOleStr: case varUString: case varString: {
        bool b;
        if (TryStrToBool(ToString().trimmed(), b))
            return b;
        CastError(varBoolean);
    }
    default:
        // Numbers and dates are true when not zero; what is neither raises a cast error.
        if (IsNumeric() || FType == varDate)
            return ToDouble() != 0.0;
        CastError(varBoolean);
    }
}

Currency Variant::ToCurrency() const
{
    switch (FType) {
    case varEmpty: return Currency();
    case varNull: CastError(varCurrency);
    case varCurrency: return std::get<Currency>(FData);
    case varOleStr: case varUString: case varString: {
        Currency c;
        if (TryStrToCurr(ToString().trimmed(), c))
            return c;
        CastError(varCurrency);
    }
    // Integers go to Currency directly, because a detour through double would lose digits beyond
    // 2^53.
    case varUInt64: case varInt64: return Currency::FromInt64(ToInt64());
    default:
        if (IsIntegerType(FType))
            return Currency::FromInt64(std::get<int64_t>(FData));
        // Floating-point values, dates and booleans arrive here, so True becomes -1.
        return Currency::FromDouble(ToDouble());
    }
}

TDateTime Variant::ToDateTime() const
{
    switch (FType) {
    case varEmpty: return TDateTime();
    case varNull: CastError(varDate);
    case varDate: return TDateTime(std::get<double>(FData));
    case varOleStr: case varUString: case varString: {
        TDateTime dt;
        if (TryStrToDateTime(ToString().trimmed(), dt))
            return dt;
        CastError(varDate);
    }
    default:
        // A number is taken as the date's own double value, the same form a varDate payload has.
        return TDateTime(ToDouble());
    }
}

QByteArray Variant::ToAnsiString() const
{
    // Stored bytes are returned as they are, without being decoded and encoded again.
    if (FType == varString)
        return std::get<QByteArray>(FData);
    return StringToAnsi(ToString());
}

// The reference points into the shared array and does not keep it alive, so a variant holding that
// array must outlive its use.
const VariantArray& Variant::ToArray() const
{
    if (!IsArray())
        CastError(varArray | varVariant);
    return *std::get<std::shared_ptr<VariantArray>>(FData);
}

Variant Variant::AsType(TVarType type) const
{
    // An equal type returns a plain copy, which also lets Null and arrays through without a
    // conversion that would throw.
    if (type == FType)
        return *this;
    switch (type) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varBoolean: return Variant(ToBool());
    case varSingle: return Variant(float(ToDouble()));
    case varDouble: return Variant(ToDouble());
    case varCurrency: return Variant(ToCurrency());
    case varDate: return Variant(ToDateTime());
    // The type code is set after construction so that the result carries whichever of the two
    // string codes was asked for.
    case varOleStr: case varUString: { Variant r(ToString()); r.FType = type; return r; }
    case varString: return FromAnsiString(ToAnsiString());
    default:
        if (IsIntegerType(type)) {
            int64_t v = ToInt64();
            return FromInteger(v, type);
        }
        CastError(type);
    }
}

bool Variant::operator==(const Variant& other) const
{
    // Must come first, because converting Null would throw. Null equals Null and Empty equals
    // Empty, but they differ from each other and from any value, including 0 and blank text.
    if (FType == varEmpty || other.FType == varEmpty || FType == varNull || other.FType == varNull)
        return FType == other.FType;
    if (IsArray() || other.IsArray()) {
        if (!IsArray() || !other.IsArray())
            return false;
        return ToArray() == other.ToArray();
    }
    // Compared as decoded text, so an ANSI and a Unicode string with the same characters are
    // equal; letter case matters.
    if (IsString() && other.IsString())
        return ToString() == other.ToString();
    if (FType == varBoolean && other.FType == varBoolean)
        return std::get<bool>(FData) == std::get<bool>(other.FData);
    if (FType == varCurrency && other.FType == varCurrency)
        return std::get<Currency>(FData) == std::get<Currency>(other.FData);
    // Compared as integers because doubles cannot tell 9007199254740993 from 9007199254740992.
    if (IsIntegerType(FType) && IsIntegerType(other.FType))
        return ToInt64() == other.ToInt64();
    // Mixed types meet as doubles, so True equals -1 and not 1. A failed conversion means unequal:
    // "abc" against 5 gives false instead of an error.
    try {
        if (IsString() || other.IsString()) {
            // a text against a number compares as numbers when the text is one
            return ToDouble() == other.ToDouble();
        }
        return ToDouble() == other.ToDouble();
    } catch (const EVariantError&) {
        return false;
    }
}

// Gives blank text for Null, where ToString would throw.
QString VarToStr(const Variant& v) { return v.IsNull() ? QString() : v.ToString(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsClear(const Variant& v) { return v.IsClear(); }
// Only strings can be blank, and spaces alone count as blank; the number 0 does not.
bool VarIsNullOrBlank(const Variant& v) { return v.IsClear() || (v.IsString() && v.ToString().trimmed().isEmpty()); }
