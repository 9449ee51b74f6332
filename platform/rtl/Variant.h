#pragma once
// Variant: the original's dynamically typed value. Empty and Null are kept
// apart; the type codes are the original's (varEmpty 0, varNull 1, ...).

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <variant>

using TVarType = uint16_t;

enum : TVarType {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varError = 0x000A,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varUnknown = 0x000D,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varUInt64 = 0x0015,
    varString = 0x0100,   // 8-bit string
    varUString = 0x0102,  // Unicode string
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
    varByRef = 0x4000,
};

class Variant;
using VariantArray = QVector<Variant>;

class Variant {
public:
    struct NullTag {};

    Variant() = default;  // Empty
    Variant(NullTag) : FType(varNull) {}
    Variant(bool v) : FData(v), FType(varBoolean) {}
    Variant(int v) : FData(int64_t(v)), FType(varInteger) {}
    Variant(unsigned v) : FData(int64_t(v)), FType(varLongWord) {}
    Variant(long v) : FData(int64_t(v)), FType(varInt64) {}
    Variant(long long v) : FData(int64_t(v)), FType(varInt64) {}
    Variant(unsigned long v) : FData(uint64_t(v)), FType(varUInt64) {}
    Variant(unsigned long long v) : FData(uint64_t(v)), FType(varUInt64) {}
    Variant(float v) : FData(double(v)), FType(varSingle) {}
    Variant(double v) : FData(v), FType(varDouble) {}
    Variant(Currency v) : FData(v), FType(varCurrency) {}
    Variant(TDateTime v) : FData(v.Value), FType(varDate) {}
    Variant(const QString& v) : FData(v), FType(varUString) {}
    // takes the text over: no reference count touched
    Variant(QString&& v) : FData(std::move(v)), FType(varUString) {}
    Variant(const char* v) : FData(QString::fromUtf8(v)), FType(varUString) {}
    Variant(const char16_t* v) : FData(QString::fromUtf16(v)), FType(varUString) {}
    Variant(QChar v) : FData(QString(v)), FType(varUString) {}
    Variant(const VariantArray& v) : FData(std::make_shared<VariantArray>(v)), FType(varArray | varVariant) {}

    // A value of an integer type with the given code (varSmallint, varByte...).
    static Variant FromInteger(int64_t v, TVarType type);
    // An 8-bit string (varString), kept as its bytes (ANSI = Windows-1250).
    static Variant FromAnsiString(const QByteArray& v);
    static Variant Null() { return Variant(NullTag{}); }

    TVarType VarType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }
    // Empty or Null.
    bool IsClear() const { return FType == varEmpty || FType == varNull; }
    bool IsArray() const { return (FType & varArray) != 0; }
    // inline: filters and sorts ask them of every value
    bool IsNumeric() const { return IsIntegerType(FType) || IsFloat(); }  // integer types, floats and Currency
    bool IsOrdinal() const { return IsIntegerType(FType) || FType == varBoolean; }  // integer types and Boolean
    bool IsFloat() const { return FType == varSingle || FType == varDouble || FType == varCurrency; }
    bool IsString() const { return FType == varOleStr || FType == varString || FType == varUString; }

    // Conversions as the original's: Null raises EVariantTypeCastError, Empty
    // gives zero, "" or false; texts are parsed with the global format settings.
    QString ToString() const;
    // The text of a Unicode string value (varUString, varOleStr) in place, for
    // reading without a copy; nullptr for every other type.
    const QString* UnicodeText() const
    {
        return FType == varUString || FType == varOleStr ? std::get_if<QString>(&FData) : nullptr;
    }
    int ToInt() const;
    int64_t ToInt64() const;
    double ToDouble() const;
    bool ToBool() const;
    Currency ToCurrency() const;
    TDateTime ToDateTime() const;
    QByteArray ToAnsiString() const;
    const VariantArray& ToArray() const;

    // Converts to another type code, as VarAsType.
    Variant AsType(TVarType type) const;

    // Equality as the original's variant comparison: Empty equals Empty,
    // Null equals Null, numbers by value, texts case-sensitively.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

    // Name of a type code as the original prints it in conversion errors.
    static QString TypeName(TVarType type);

private:
    static bool IsIntegerType(TVarType t)
    {
        switch (t) {
        case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
        case varLongWord: case varInt64: case varUInt64:
            return true;
        default:
            return false;
        }
    }
    using Data = std::variant<std::monostate, bool, int64_t, uint64_t, double, Currency, QString, QByteArray,
                              std::shared_ptr<VariantArray>>;
    [[noreturn]] void CastError(TVarType to) const;

    // The type code lies in the data's tail padding: a Variant is 32 bytes,
    // so rows of values (and each allocation of them) are a fifth smaller.
    [[no_unique_address]] Data FData;
    TVarType FType = varEmpty;
};
static_assert(sizeof(Variant) == 32);

inline const Variant Unassigned{};
inline const Variant NullVariant = Variant::Null();

// VarToStr: Null and Empty give "".
QString VarToStr(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
// Null or Empty (VarIsClear in the original also counts unassigned objects).
bool VarIsClear(const Variant& v);
// Empty, Null, or a blank text.
bool VarIsNullOrBlank(const Variant& v);
