#pragma once
// The 16 standard colours with their Polish names, and colour arithmetic.
// Colours are TColor values as stored settings keep them: $00BBGGRR, or a
// system colour with the high byte $FF.

#include "platform/rtl/UiTypes.h"
#include <QString>
#include <cstdint>
#include <functional>

constexpr TColor clWindow = TColor(0xFF000005);
constexpr TColor clWindowText = TColor(0xFF000008);
constexpr TColor clHighlight = TColor(0xFF00000D);
constexpr TColor clHighlightText = TColor(0xFF00000E);
constexpr TColor clBtnFace = TColor(0xFF00000F);

// Calls proc(colour, name) for the 16 standard colours, black to white.
void GetColorValuesPl(const std::function<void(TColor, const QString&)>& proc);

// A system colour resolved to its current RGB value; other colours as given.
TColor ColorToRGB(TColor color);
// Each channel + percent * 2.55 (rounded, at most 255) / - (at least 0); a
// negative percent turns one into the other.
TColor ColorBrighter(TColor color, double percent);
TColor ColorDarker(TColor color, double percent);
// (61 red + 174 green + 21 blue) / 256, rounded down.
int ColorIntensity(TColor color);
