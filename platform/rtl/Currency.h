#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths, as the
// original's Currency type. Conversion from double rounds halves to even.

#include <QString>
#include <compare>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int value) : FValue(int64_t(value) * Scale) {}
    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.FValue = raw; return c; }
    // Rounds to the nearest ten-thousandth, halves to even; raises EOverflow
    // when out of range or not finite.
    static Currency FromDouble(double value);
    static Currency FromInt64(int64_t value);

    constexpr int64_t Raw() const { return FValue; }
    double ToDouble() const { return double(FValue) / double(Scale); }

    Currency operator-() const { return FromRaw(-FValue); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    // Products and quotients are rounded to four decimals, halves to even.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    int64_t FValue = 0;
};
