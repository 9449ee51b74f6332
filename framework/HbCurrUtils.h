#pragma once
// Money rounding.

#include "platform/rtl/Currency.h"

// To hundredths, halves away from zero (1.005 -> 1.01, -1.005 -> -1.01).
Currency RoundMoney(Currency AValue);
// How many of the four decimal places are used (1.5 -> 1, 2.25 -> 2, 3 -> 0).
int CurrDecimalPlaces(Currency AValue);
