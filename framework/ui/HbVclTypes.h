#pragma once
// Stand-ins of the windowing platform's font and canvas records that the
// decorators paint with.

#include "framework/ui/HbColors.h"
#include "platform/rtti/Rtti.h"
#include <QFont>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QObject;

// The platform's font and canvas, in their own namespace (the report
// engine has a font record of its own).
namespace vcl {
// A platform font: the font and its colour.
struct TFont {
    QFont Font;
    TColor Color = clWindowText;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// Keys as the platform's key events give them: a virtual-key code (the
// Windows codes: Delete 46, Backspace 8, letters and digits their upper-case
// character) and the shift state; a handler sets the key to 0 to swallow it.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl };
using TShiftState = TSet<TShiftStateItem>;
using TKeyEvent = std::function<void(QObject* sender, uint16_t& key, TShiftState shift)>;
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_DELETE = 46;
// The virtual-key code of a Qt key event; 0 for keys without one.
uint16_t VirtualKeyOf(const QKeyEvent* event);
TShiftState ShiftStateOf(const QKeyEvent* event);

// What a decorator paints on.
struct TCanvas {
    TFont Font;
    TColor BrushColor = clWindow;
};
} // namespace vcl
