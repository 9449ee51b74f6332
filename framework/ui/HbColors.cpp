/*
 * Lists the named colours and does arithmetic on the channels of a TColor, with red in the low
 * byte. Brightening, darkening and intensity first resolve the colour through ColorToRGB, so a
 * system colour enters them with the palette's current value.
 */
#include "framework/ui/HbColors.h"
#include <QGuiApplication>
#include <QPalette>
#include <cmath>

void GetColorValuesPl(const std::function<void(TColor, const QString&)>& proc)
{
    // Values read blue, green, red: 0x0000FF is red and 0xFF0000 blue.
    static const struct {
        TColor color;
        const char* name;
    } table[] = {
        {0x000000, "Czarny"},     {0x000080, "Kasztanowy"}, {0x008000, "Zielony"},      {0x008080, "Oliwkowy"},
        {0x800000, "Granatowy"},  {0x800080, "Purpurowy"},  {0x808000, "Zielonomodry"}, {0x808080, "Szary"},
        {0xC0C0C0, "Srebrny"},    {0x0000FF, "Czerwony"},   {0x00FF00, "Limonowy"},     {0x00FFFF, "Żółty"},
        {0xFF0000, "Niebieski"},  {0xFF00FF, "Fuksja"},     {0xFFFF00, "Akwamaryna"},   {0xFFFFFF, "Biały"},
    };
    for (const auto& row : table)
        proc(row.color, QString::fromUtf8(row.name));
}

namespace {
TColor FromQColor(const QColor& c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// The clamp keeps a channel within its byte; without it an overflow would spill into the next
// channel.
int Channel(double v)
{
    long r = std::lround(v);
    return int(r < 0 ? 0 : r > 255 ? 255 : r);
}

// Brightening 0x0000F0 by 20 percent adds 51 to each channel: red 240 + 51 is held at 255, green
// and blue become 51, giving 0x3333FF.
TColor Shift(TColor color, double delta)
{
    const TColor c = ColorToRGB(color);
    const int r = Channel((c & 0xFF) + delta);
    const int g = Channel(((c >> 8) & 0xFF) + delta);
    const int b = Channel(((c >> 16) & 0xFF) + delta);
    return TColor(r | (g << 8) | (b << 16));
}
} // namespace

TColor ColorToRGB(TColor color)
{
    // Any high byte but $FF is dropped; with $FF the low byte is the system colour's index, as in
    // clBtnFace, 15. Indexes without a case below get the window colour.
    if ((uint32_t(color) & 0xFF000000u) != 0xFF000000u)
        return color & 0xFFFFFF;
    QPalette pal = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
    switch (color & 0xFF) {
    case 5: return FromQColor(pal.color(QPalette::Base));
    case 8: return FromQColor(pal.color(QPalette::Text));
    case 13: return FromQColor(pal.color(QPalette::Highlight));
    case 14: return FromQColor(pal.color(QPalette::HighlightedText));
    case 15: return FromQColor(pal.color(QPalette::Button));
    default: return FromQColor(pal.color(QPalette::Window));
    }
}

TColor ColorBrighter(TColor color, double percent) { return Shift(color, percent * 2.55); }
TColor ColorDarker(TColor color, double percent) { return Shift(color, -percent * 2.55); }

int ColorIntensity(TColor color)
{
    const TColor c = ColorToRGB(color);
    // The weights add up to 256, so white gives 255 and pure red 60.
    return (61 * (c & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * ((c >> 16) & 0xFF)) / 256;
}
