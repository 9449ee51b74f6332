/*
 * Keeps one process-wide table of converters, keyed by a pair of type names, and fills it from the
 * rows of kRows. Convert looks the pair up and runs the function found, or hands the value back.
 * Names are matched exactly, case included, and the order matters: "TID" to "string" is a
 * different entry from "string" to "TID". The table has no lock, so registering and converting on
 * several threads need ordering by the callers.
 */
#include "framework/ui/HbBindOutputs.h"
#include "framework/HbVariants.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include <QHash>
#include <limits>
#include <map>

namespace {
using Key = std::pair<QString, QString>;
std::map<Key, TConverterDescription>& Registry()
{
    // Built on the first call, so the table exists whatever order the units start in.
    static std::map<Key, TConverterDescription> r;
    return r;
}

const QString kGroup = QStringLiteral("HbBind.Outputs");

// A clear variant gives 0. Text is trimmed and parsed, so " 42 " gives 42 and "abc" gives 0
// instead of raising; other types go through VarToInt64.
Variant VariantToID(const Variant& v)
{
    if (v.IsClear())
        return Variant(int64_t(0));
    if (v.IsString()) {
        int64_t r = 0;
        return Variant(int64_t(TryStrToInt64(v.ToString().trimmed(), r) ? r : 0));
    }
    return Variant(VarToInt64(v));
}

// The 64-bit result is cut to its low 32 bits: 4294967297 gives 1.
Variant VariantToInt(const Variant& v) { return Variant(int(int32_t(VarToInt64Def(v, 0)))); }
Variant IntToVariant(const Variant& v) { return Variant(int(v.ToInt64())); }

Variant StrToID(const Variant& v)
{
    int64_t r = 0;
    return Variant(int64_t(TryStrToInt64(v.ToString().trimmed(), r) ? r : 0));
}

Variant IDToStr(const Variant& v) { return Variant(QString::number(v.ToInt64())); }

Variant VarFromDateTime(const Variant& v)
{
    double d = 0;
    // Only dates and these numeric types pass; text and Null raise EInvalidCast.
    switch (v.VarType()) {
    case varDate: case varDouble: case varSingle: case varCurrency:
    case varInteger: case varSmallint: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
        d = v.ToDouble();
        break;
    default:
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    // Only exactly 0 stands for an empty date; 0.5, noon of the base day, stays a date.
    if (d == 0)
        return Variant::Null();
    return Variant(TDateTime(d));
}

struct Row {
    const char* id;
    const char* from;
    const char* to;
    const char* description;
    Variant (*fn)(const Variant&);
};

// The pair of type names has to be unique among the rows, because a later row with the same pair
// would replace the earlier one.
const Row kRows[] = {
    {"VariantToID", "Variant", "TID", "Convert Variant value to mORMot TID type", &VariantToID},
    {"VariantToInt", "Variant", "Integer", "Convert Variant value to Integer type", &VariantToInt},
    {"IntToVariant", "Integer", "Variant", "Convert Integer value to Variant type", &IntToVariant},
    {"StrToID", "string", "TID", "Convert string value to mORMot TID type", &StrToID},
    {"IDToStr", "TID", "string", "Convert mORMot TID value to string type", &IDToStr},
    {"VarFromDateTime", "TDateTime", "Variant",
     "Convert TDateTime value to Variant type with zero to null conversion", &VarFromDateTime},
};
} // namespace

void TValueRefConverterFactory::RegisterConversion(const QString& fromType, const QString& toType,
                                                   const TConverterDescription& d)
{
    Registry()[{fromType, toType}] = d;
}

void TValueRefConverterFactory::UnRegisterConversion(const QString& fromType, const QString& toType)
{
    Registry().erase({fromType, toType});
}

const TConverterDescription* TValueRefConverterFactory::Find(const QString& fromType, const QString& toType)
{
    // The pointer stays good while other pairs come and go, as map entries don't move, but not
    // after its own pair is unregistered.
    auto it = Registry().find({fromType, toType});
    return it == Registry().end() ? nullptr : &it->second;
}

Variant TValueRefConverterFactory::Convert(const QString& fromType, const QString& toType, const Variant& value)
{
    const TConverterDescription* d = Find(fromType, toType);
    // A disabled entry, or one with an empty function, counts as no converter.
    if (!d || !d->Enabled || !d->Converter)
        return value;
    return d->Converter(value);
}

void RegisterHbBindOutputs()
{
    for (const Row& r : kRows) {
        const QString from = QString::fromLatin1(r.from), to = QString::fromLatin1(r.to);
        TValueRefConverterFactory::UnRegisterConversion(from, to);
        TConverterDescription d;
        d.Converter = r.fn;
        d.ID = d.Name = QString::fromLatin1(r.id);
        d.Group = kGroup;
        d.Enabled = true;
        d.Description = QString::fromLatin1(r.description);
        TValueRefConverterFactory::RegisterConversion(from, to, d);
    }
}

void UnregisterHbBindOutputs()
{
    // Removal goes by pair and not by function: a converter registered later by someone else for
    // one of these pairs goes too, and one replaced at the start does not come back.
    for (const Row& r : kRows)
        TValueRefConverterFactory::UnRegisterConversion(QString::fromLatin1(r.from), QString::fromLatin1(r.to));
}
