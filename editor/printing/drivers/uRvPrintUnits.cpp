/*
 * Converts layout lengths in tenths of a millimetre to character counts at the four pitches and to
 * and from 1/216 inch. The single-pitch and mixed-pitch searches both rest on ValueToChars, which
 * gives a count with its error, and they keep the candidate with the smallest error. All of it is
 * stateless arithmetic.
 */
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "platform/rtl/Misc.h"
#include <cstdlib>
#include <limits>

int32_t PrintCharsPerInch(int AFontIndex)
{
    static const int32_t cpi[] = {10, 12, 17, 20};
    return AFontIndex >= 0 && AFontIndex < 4 ? cpi[AFontIndex] : 10;
}

int32_t ValueToItemsPerInch(int32_t AValue, int32_t AItemsPerInch)
{
    // The product is formed in 64 bits so a large length cannot overflow before the division. 100
    // at 10 per inch gives 1000 / 254 = 3.
    return int32_t(int64_t(AValue) * AItemsPerInch / 254);
}

void ValueToChars(int32_t AValue, int32_t ACharsPerInch, int32_t& ACount, int32_t& ARest)
{
    ACount = ValueToItemsPerInch(AValue, ACharsPerInch);
    ARest = int32_t(std::llabs(int64_t(AValue) - int64_t(ACount) * 254 / ACharsPerInch));
    if (ARest == 0)
        return;
    // Truncation can only leave the count short, so one more character is tried. For 50 at 10 per
    // inch the first count is 1 with rest 25; two characters end at 50, so the result is 2 with
    // rest 0.
    const int32_t alt = int32_t(std::llabs(int64_t(AValue) - int64_t(ACount + 1) * 254 / ACharsPerInch));
    if (alt < ARest) {
        ++ACount;
        ARest = alt;
    }
}

void PositionXToPrintChars(int32_t AValue, int32_t& ACount, int32_t& AFontIndex, bool ANoEliteCondensed)
{
    int32_t bestRest = std::numeric_limits<int32_t>::max();
    ACount = 0;
    AFontIndex = 2;
    if (!ANoEliteCondensed) {
        AFontIndex = 3;
        // Elite condensed sets the rest to beat; the loop then replaces it only on a strictly
        // smaller one.
        ValueToChars(AValue, 20, ACount, bestRest);
    }
    for (int index = 2; index >= 0; --index) {
        int32_t count = 0, rest = 0;
        ValueToChars(AValue, PrintCharsPerInch(index), count, rest);
        if (rest < bestRest) {
            bestRest = rest;
            ACount = count;
            AFontIndex = index;
        }
    }
}

void PositionXToPrintMultiChars(int32_t AValue, int32_t& APica, int32_t& AElite, int32_t& ACondensed)
{
    APica = AElite = ACondensed = 0;
    int32_t count = 0, index = 0;
    PositionXToPrintChars(AValue, count, index, true);
    const int32_t cpi = PrintCharsPerInch(index);
    (index == 0 ? APica : index == 1 ? AElite : ACondensed) = count;
    int64_t best = std::llabs(int64_t(AValue) - int64_t(count) * 254 / cpi);
    // Tries d condensed characters and fills what is left with pica or elite. The single-pitch
    // result stays unless a mix is strictly better, and an exact hit ends the search. The last d
    // may overshoot AValue, which leaves a small negative remainder and a count of 0.
    for (int64_t d = 0; d * 254 / 17 < AValue && best > 0;) {
        ++d;
        const int64_t e = Round(double(d) * 254 / 17);
        int32_t n = 0, rest = 0;
        ValueToChars(int32_t(AValue - e), 10, n, rest);
        int64_t err = std::llabs(AValue - Round(double(n) * 254 / 10) - e);
        if (err < best) {
            best = err;
            APica = n;
            AElite = 0;
            ACondensed = int32_t(d);
        }
        ValueToChars(int32_t(AValue - e), 12, n, rest);
        err = std::llabs(AValue - Round(double(n) * 254 / 12) - e);
        if (err < best) {
            best = err;
            APica = 0;
            AElite = n;
            ACondensed = int32_t(d);
        }
    }
}

int32_t CmIToPkt(int32_t AHundredths, int32_t AMillimetres)
{
    const int64_t t = (int64_t(AMillimetres) * 100 + AHundredths) * 216;
    // 1 mm gives 21600, which is 8 with remainder 1280, above half of 2540, so the result is 9.
    return int32_t(t / 2540 + (t % 2540 > 1270 ? 1 : 0));
}

int32_t CmRToPkt(double AMillimetres)
{
    // Digits past the hundredths are cut off, not rounded: 2.567 becomes 2 and 56.
    return CmIToPkt(int32_t(Trunc(Frac(AMillimetres) * 100)), int32_t(Trunc(AMillimetres)));
}

double PktToCmR(int32_t APkt)
{
    const int64_t t = int64_t(APkt) * 2540;
    // h is in hundredths of a millimetre: 9 units give 22860 / 216 = 105 remainder 180, rounded up
    // to 106, so 1.06.
    const int64_t h = t / 216 + (t % 216 > 108 ? 1 : 0);
    return double(h / 100) + double(h % 100) / 100;
}
