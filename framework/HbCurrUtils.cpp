/*
 * Rounds money and counts its decimals on the raw integer, in ten-thousandths, without floating
 * point.
 */
#include "framework/HbCurrUtils.h"

Currency RoundMoney(Currency AValue)
{
    const int64_t raw = AValue.Raw();
    // For 1.005, raw 10050 leaves 50 and becomes 10100.
    const int64_t r = raw % 100;  // truncating: the sign of the value
    int64_t result = raw - r;
    if (r >= 50)
        result += 100;
    else if (r <= -50)
        result -= 100;
    return Currency::FromRaw(result);
}

int CurrDecimalPlaces(Currency AValue)
{
    int64_t raw = AValue.Raw();
    int zeros = 0;
    // The limit of four also ends the loop for zero.
    while (zeros < 4 && raw % 10 == 0) {
        raw /= 10;
        ++zeros;
    }
    return 4 - zeros;
}
