#pragma once
// Stand-ins of the windowing platform's font and canvas records that the
// decorators paint with.

#include "framework/ui/HbColors.h"
#include "platform/rtti/Classes.h"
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
// The character a key gives; a handler sets it to 0 to swallow it or
// replaces it.
using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
// Change, click, enter and exit events of a control.
using TNotifyEvent = std::function<void(QObject* sender)>;
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_OEM_3 = 192;  // the key left of "1"
// The virtual-key code of a Qt key event; 0 for keys without one. Keys of
// the main block are told by their place on the keyboard where the platform
// gives it (an X11 key code), as the system's Polish layout numbers them:
// whatever letter a layout puts there, the key left of "1" is 192. Without
// it the code comes from the Qt key.
uint16_t VirtualKeyOf(const QKeyEvent* event);
TShiftState ShiftStateOf(const QKeyEvent* event);

// The platform font as a streamed object, under the class name "TFont": a
// text decorator holds one as its font. Every change calls OnChange.
class TFontObject : public TPersistent {
    HB_CLASS_NAMED(QStringLiteral("TFont"), TFontObject, TPersistent)
public:
    TFontObject() = default;

    const TFont& Value() const { return FValue; }
    void SetValue(const TFont& value);
    TColor Color() const { return FValue.Color; }
    void SetColor(TColor value);
    QString Name() const { return FValue.Font.family(); }
    void SetName(const QString& value);
    // Points; 0 and below are ignored.
    int Size() const { return FValue.Font.pointSize(); }
    void SetSize(int value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles value);

    std::function<void()> OnChange;

protected:
    // Into another platform font.
    void AssignTo(TPersistent* dest) const override;

private:
    void Changed();
    TFont FValue;
};

// Streaming registration of the platform font (class and its properties).
void RegisterVclFontTypes();

// What a decorator paints on.
struct TCanvas {
    TFont Font;
    TColor BrushColor = clWindow;
};
} // namespace vcl
