/*
 * Turns Qt key events into the virtual-key codes and shift sets that key handlers take, and
 * implements the streamed font object. A key is looked up by its place on the keyboard first and
 * by its Qt key after that. The font setters compare with the held value before they write, so
 * OnChange runs on a real difference alone. The registration at the end ties the same getters and
 * setters to property names, so access by name follows the same rules.
 */
#include "framework/ui/HbVclTypes.h"
#include <QKeyEvent>

namespace vcl {

namespace {
// X11 key codes (evdev + 8) of the main block, by place, and the Polish
// (programmers') layout's virtual-key codes of those places.
uint16_t VirtualKeyOfPlace(quint32 x11Code)
{
    // Each row is a run of neighbouring key codes, and its string must hold one character per code
    // from first to last. Code 26 falls in the run from 24, so it takes index 2 of "QWERTYUIOP"
    // and gives 'E', 69.
    static const struct {
        quint32 from, to;
        const char* keys;
    } rows[] = {
        {10, 19, "1234567890"},
        {24, 33, "QWERTYUIOP"},
        {38, 46, "ASDFGHJKL"},
        {52, 58, "ZXCVBNM"},
    };
    for (const auto& r : rows)
        if (x11Code >= r.from && x11Code <= r.to)
            return uint16_t(r.keys[x11Code - r.from]);
    // The places that the runs leave out or that give no letter or digit. A result of 0 sends the
    // caller on to the Qt key.
    switch (x11Code) {
    case 49: return VK_OEM_3;  // `
    case 20: return 189;       // -
    case 21: return 187;       // =
    case 34: return 219;       // [
    case 35: return 221;       // ]
    case 51: return 220;       // backslash
    case 47: return 186;       // ;
    case 48: return 222;       // '
    case 59: return 188;       // ,
    case 60: return 190;       // .
    case 61: return 191;       // /
    default: return 0;
    }
}
} // namespace

uint16_t VirtualKeyOf(const QKeyEvent* event)
{
    // an X11 key code says where the key is; other platforms give none
    if (const quint32 code = event->nativeScanCode(); code > 8 && code < 256)
        if (const uint16_t vk = VirtualKeyOfPlace(code))
            return vk;
    // Also reached under X11 for places the table does not hold, such as Enter, the arrows and the
    // function keys.
    const int k = event->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return uint16_t(k); // Qt's codes are the characters, as the platform's
    // Both ranges are contiguous, so the distance from F1 is enough: F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return uint16_t(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return VK_DELETE;
    // Qt reports the shifted character as a key of its own, so both characters of this key lead to
    // one code.
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Equal: return 187;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Apostrophe: return 222;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    default: return 0;
    }
}

TShiftState ShiftStateOf(const QKeyEvent* event)
{
    TShiftState s;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m & Qt::ShiftModifier)
        s.Include(ssShift);
    if (m & Qt::AltModifier)
        s.Include(ssAlt);
    if (m & Qt::ControlModifier)
        s.Include(ssCtrl);
    return s;
}

void TFontObject::Changed()
{
    // Calling an empty std::function would throw, and a font without a listener is a normal case.
    if (OnChange)
        OnChange();
}

void TFontObject::SetValue(const TFont& value)
{
    // Font and colour are replaced together, so a change of both is reported once.
    if (value.Font == FValue.Font && value.Color == FValue.Color)
        return;
    FValue = value;
    Changed();
}

void TFontObject::SetColor(TColor value)
{
    if (value == FValue.Color)
        return;
    FValue.Color = value;
    Changed();
}

void TFontObject::SetName(const QString& value)
{
    if (value == FValue.Font.family())
        return;
    FValue.Font.setFamily(value);
    Changed();
}

void TFontObject::SetSize(int value)
{
    // A font sized in pixels has a point size of -1, so the first positive size given to it counts
    // as a change.
    if (value <= 0 || value == FValue.Font.pointSize())
        return;
    FValue.Font.setPointSize(value);
    Changed();
}

TFontStyles TFontObject::Style() const
{
    TFontStyles s;
    if (FValue.Font.bold())
        s.Include(fsBold);
    if (FValue.Font.italic())
        s.Include(fsItalic);
    if (FValue.Font.underline())
        s.Include(fsUnderline);
    if (FValue.Font.strikeOut())
        s.Include(fsStrikeOut);
    return s;
}

void TFontObject::SetStyle(TFontStyles value)
{
    // The whole set is compared before the four flags are written, so going from bold to bold and
    // italic calls OnChange once, not once per flag.
    if (value == Style())
        return;
    FValue.Font.setBold(value.Contains(fsBold));
    FValue.Font.setItalic(value.Contains(fsItalic));
    FValue.Font.setUnderline(value.Contains(fsUnderline));
    FValue.Font.setStrikeOut(value.Contains(fsStrikeOut));
    Changed();
}

void TFontObject::AssignTo(TPersistent* dest) const
{
    // The copy goes through the target's SetValue, so the target's own OnChange runs, and only if
    // the value differs. A null or foreign target is left to the base class.
    auto* d = dynamic_cast<TFontObject*>(dest);
    if (!d) {
        TPersistent::AssignTo(dest);
        return;
    }
    d->SetValue(FValue);
}

} // namespace vcl

void vcl::RegisterVclFontTypes()
{
    using vcl::TFontObject;
    // The check keeps a repeated call from registering the enum again. The names must stand in the
    // order of the enum's values.
    if (!TypeInfoOf<vcl::TFontStyle>::Get())
        RegisterEnumType<vcl::TFontStyle>(QStringLiteral("TFontStyle"),
                                          {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                           QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")},
                                          QStringLiteral("TFontStyles"));
    ClassRegistrar<TFontObject>()
        .Property<TColor>(QStringLiteral("Color"), &TFontObject::Color, &TFontObject::SetColor)
        .TypeName("TColor")
        .Property<QString>(QStringLiteral("Name"), &TFontObject::Name, &TFontObject::SetName)
        .Property<int>(QStringLiteral("Size"), &TFontObject::Size, &TFontObject::SetSize)
        .Property<vcl::TFontStyles>(QStringLiteral("Style"), &TFontObject::Style, &TFontObject::SetStyle);
}
