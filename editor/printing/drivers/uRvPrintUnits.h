#pragma once
// The units of matrix printing and the conversions between them: layout
// positions in tenths of a millimetre (254 per inch), feeds and top margins
// in 1/216 inch, user entry in millimetres and hundredths, character
// pitches 10, 12, 17 and 20 per inch by font index 0-3. Integer arithmetic
// with truncating division unless a function says otherwise.

#include <cstdint>

// Characters per inch by font index (0 pica, 1 elite, 2 pica condensed,
// 3 elite condensed).
int32_t PrintCharsPerInch(int AFontIndex);

// value × itemsPerInch div 254.
int32_t ValueToItemsPerInch(int32_t AValue, int32_t AItemsPerInch);
// The count of characters nearest to the length (the smaller on a tie) and
// the remaining error in tenths of a millimetre.
void ValueToChars(int32_t AValue, int32_t ACharsPerInch, int32_t& ACount, int32_t& ARest);
// The single pitch that reaches the position most exactly; with
// ANoEliteCondensed elite condensed is left out. On equal rests the finer
// pitch stays.
void PositionXToPrintChars(int32_t AValue, int32_t& ACount, int32_t& AFontIndex, bool ANoEliteCondensed);
// A mix of pica condensed completed by pica or elite (or a single pitch)
// that reaches the position most exactly.
void PositionXToPrintMultiChars(int32_t AValue, int32_t& APica, int32_t& AElite, int32_t& ACondensed);

// Millimetres and hundredths as 1/216 inch (a remainder of exactly half
// rounds down).
int32_t CmIToPkt(int32_t AHundredths, int32_t AMillimetres);
int32_t CmRToPkt(double AMillimetres);
// 1/216 inch as millimetres with two decimals.
double PktToCmR(int32_t APkt);
