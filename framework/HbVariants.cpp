/*
 * Converts variants to numbers, with a default or 0 for a clear value and for text that does not
 * parse. VarToInt64Def picks the conversion by type code and catches what is raised, while the
 * others leave non-text kinds to the variant's own conversion.
 */
#include "framework/HbVariants.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <cmath>

double VarToFloat(const Variant& V, QChar ADecimalSeparator, double ADefault)
{
    if (V.IsClear())
        return ADefault;
    if (V.IsString()) {
        TFormatSettings fs = FormatSettings();
        if (!ADecimalSeparator.isNull())
            fs.DecimalSeparator = ADecimalSeparator;
        double d;
        return TryStrToFloat(V.ToString(), d, fs) ? d : ADefault;
    }
    return V.ToDouble();
}

int VarToInt(const Variant& V)
{
    if (V.IsClear())
        return 0;
    if (V.IsString()) {
        int v;
        return TryStrToInt(V.ToString(), v) ? v : 0;
    }
    return V.ToInt();
}

int64_t VarToInt64(const Variant& V)
{
    if (V.IsClear())
        return 0;
    if (V.IsString()) {
        int64_t v;
        return TryStrToInt64(V.ToString(), v) ? v : 0;
    }
    return V.ToInt64();
}

uint32_t VarToCardinal(const Variant& V)
{
    if (V.IsClear())
        return 0;
    const TVarType t = V.VarType() & varTypeMask;
    if (t == varString || t == varUString) {
        int64_t v;
        // Parsed in 64 bits, then cut to the low 32: "-1" gives 4294967295 and "4294967296" gives
        // 0.
        return TryStrToInt64(V.ToString(), v) ? uint32_t(uint64_t(v)) : 0;
    }
    return uint32_t(uint64_t(V.ToInt64()));
}

namespace {
// Halves to even, as the runtime's Round, for a quotient of integers.
int64_t RoundDiv(int64_t value, int64_t divisor)
{
    int64_t q = value / divisor;
    const int64_t r = value % divisor;
    // Needs a positive divisor. With divisor 10, 25 leaves q = 2 and an exact half, and stays 2
    // because 2 is even; 35 goes from 3 to 4, and -35 from -3 to -4.
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && (q % 2 != 0)))
        q += value < 0 ? -1 : 1;
    return q;
}
} // namespace

int64_t VarToInt64Def(const Variant& V, int64_t ADefault)
{
    try {
        // Tested before the switch, because the mask drops the array flag and would leave just the
        // element type.
        if (V.IsArray())
            return ADefault;
        switch (V.VarType() & varTypeMask) {
        case varEmpty:
        case varNull:
            return ADefault;
        case varShortInt:
        case varByte:
        case varSmallint:
        case varWord:
        case varInteger:
        case varLongWord:
        case varInt64:
        case varUInt64:
            return V.ToInt64();
        case varBoolean:
            return V.ToBool() ? -1 : 0;
        case varSingle:
        case varDouble:
        case varDate: {
            const double d = V.ToDouble();
            // NaN and the infinities have no integer value, so they never reach Round.
            if (!std::isfinite(d))
                return ADefault;
            return Round(d);
        }
        case varCurrency:
            return RoundDiv(V.ToCurrency().Raw(), Currency::Scale);
        case varOleStr:
        case varString:
        case varUString: {
            int64_t v;
            return TryStrToInt64(V.ToString(), v) ? v : ADefault;
        }
        default:
            return ADefault;
        }
    } catch (...) {
        return ADefault;
    }
}
