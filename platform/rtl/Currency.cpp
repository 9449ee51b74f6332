/*
 * Does the checked arithmetic of the fixed-point Currency type on raw counts of ten-thousandths.
 * Sums and differences work directly on the 64-bit counts, while products and quotients go through
 * a 128-bit intermediate and one shared rounding division. Results outside the 64-bit range raise
 * EOverflow instead of wrapping.
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include <cmath>
#include <limits>

namespace {
int64_t RoundHalfEvenToInt64(long double v)
{
    // Tested before the cast below, because converting an out-of-range or non-finite value to an
    // integer is undefined.
    if (!std::isfinite(double(v)) || v >= 9.2233720368547758e18L || v <= -9.2233720368547758e18L)
        throw EOverflow(QStringLiteral("Floating point overflow"));
    long double fl = std::floor(v);
    long double diff = v - fl;
    int64_t r = int64_t(fl);
    // diff is measured up from the floor, so negatives need no case of their own: -2.5 gives floor
    // -3 and diff 0.5, and the odd -3 moves up to -2, while 2.5 stays at 2.
    if (diff > 0.5L || (diff == 0.5L && (r % 2 != 0)))
        ++r;
    return r;
}

// Rounds the quotient n / d to the nearest integer, halves to even.
int64_t DivRoundHalfEven(__int128 n, __int128 d)
{
    if (d == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d, r = n % d;
    // Makes the remainder non-negative, so one comparison serves both signs: -25000 / 10000 starts
    // as -2 rest -5000, becomes -3 rest 5000, and the tie rounds to the even -2.
    if (r < 0) { q -= 1; r += d; }  // floor division
    __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        ++q;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return int64_t(q);
}
} // namespace

Currency Currency::FromDouble(double value)
{
    // As the original: the product in extended precision, rounded to even.
    long double scaled = (long double)value * Scale;
    return FromRaw(RoundHalfEvenToInt64(scaled));
}

Currency Currency::FromInt64(int64_t value)
{
    // Tested by division, as the product itself could overflow. The largest whole amount accepted
    // is 922337203685477.
    if (value > std::numeric_limits<int64_t>::max() / Scale || value < std::numeric_limits<int64_t>::min() / Scale)
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return FromRaw(value * Scale);
}

Currency Currency::operator+(Currency o) const
{
    int64_t r;
    if (__builtin_add_overflow(FValue, o.FValue, &r))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return FromRaw(r);
}

Currency Currency::operator-(Currency o) const
{
    int64_t r;
    if (__builtin_sub_overflow(FValue, o.FValue, &r))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return FromRaw(r);
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries Scale twice, so one is divided out: 1.5 * 2.25 is 15000 * 22500 /
    // 10000 = 33750, that is 3.375.
    return FromRaw(DivRoundHalfEven(__int128(FValue) * o.FValue, Scale));
}

Currency Currency::operator/(Currency o) const
{
    // Scaling up before the division keeps the four decimals: 1 / 3 is 10000 * 10000 / 30000,
    // rounded to 3333. A zero divisor raises EZeroDivide.
    return FromRaw(DivRoundHalfEven(__int128(FValue) * Scale, o.FValue));
}
