#include "textui/SpeedBar.h"

#include "textui/App.h"

#include <cmath>

namespace tv {

TSpeedItem* NewButton(const QString& text, uint16_t command, TSpeedItem* next)
{
    auto* item = new TSpeedItem;
    item->Text = text;
    item->Command = command;
    item->Next = next;
    return item;
}

// --- TSpeedButton ---

TSpeedButton::TSpeedButton(const TRect& bounds, const QString& text, uint16_t command)
    : TView(bounds), Text(text), Command(command)
{
    EventMask |= evBroadcast;
}

const TPalette* TSpeedButton::GetPalette() const
{
    // The bar's entries all lead to the application's entry 27.
    static const TPalette p("\x01", 1);
    return &p;
}

void TSpeedButton::Draw()
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    const uint8_t color = uint8_t(GetColor(1));
    MoveChars(b, 0, u' ', color, Size.X);
    if (CommandEnabled(Command))
        MoveString(b, 0, Text, color);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TSpeedButton::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        if (CommandEnabled(Command)) {
            TEvent e{};
            e.What = evCommand;
            e.Command = Command;
            e.InfoPtr = nullptr;
            PutEvent(e);
        }
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Command == cmCommandSetChanged)
        DrawView();
}

// --- TSpeedBar ---

namespace {

TRect BarBounds(int row)
{
    TRect r = Application ? Application->GetExtent() : TRect{{0, 0}, {ScreenWidth, ScreenHeight}};
    r.A.Y = row;
    r.B.Y = row + 1;
    return r;
}

}  // namespace

TSpeedBar::TSpeedBar(int row, TSpeedItem* items) : TGroup(BarBounds(row))
{
    Options &= ~ofSelectable;
    const int right = Size.X;
    int x = 0;
    for (TSpeedItem* item = items; item;) {
        TSpeedItem* next = item->Next;
        const int end = next ? x + int(item->Text.size()) : right;
        Insert(new TSpeedButton(TRect{{x, 0}, {end, 1}}, item->Text, item->Command));
        x = end;
        if (next) {
            // The one-column separator: a blank in the bar's colour.
            Insert(new TView(TRect{{x, 0}, {x + 1, 1}}));
            ++x;
        }
        delete item;
        item = next;
    }
}

const TPalette* TSpeedBar::GetPalette() const
{
    static const TPalette p("\x1B\x1B\x1B\x1B\x1B\x1B\x1B", 7);
    return &p;
}

// --- TClockView ---

TClockView::TClockView(const TRect& bounds) : TView(bounds) {}

void TClockView::Draw()
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    const uint8_t color = uint8_t(GetColor(2));
    MoveChars(b, 0, u' ', color, Size.X);
    // Time holds whole minutes; rounding keeps them whole.
    const long long total = std::llround(Time.Value * 24.0 * 60.0);
    const int day = int(((total % 1440) + 1440) % 1440);
    const int h = day / 60, m = day % 60;
    MoveString(b, 0, QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')), color);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TClockView::Update()
{
    const double minutes = std::floor(Now().Value * 24.0 * 60.0 + 1e-7);
    const TDateTime t(minutes / (24.0 * 60.0));
    if (t != Time) {
        Time = t;
        DrawView();
    }
}

}  // namespace tv
