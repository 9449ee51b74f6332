/*
 * Builds the button bar, the clock and the progress dialog from small views that draw one line
 * each. A click on a speed button does not run anything itself: it queues a command event, which
 * then takes the program's normal event path. The clock redraws only when Update sees a new
 * minute. The progress dialog turns its counts into a percentage, which moves the bar and fills
 * the text views it keeps pointers to.
 */
#include "textui/SpeedBar.h"

#include "textui/App.h"
#include "textui/RvResources.h"

#include <algorithm>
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
    // Without broadcasts in the mask the button would miss cmCommandSetChanged and keep showing a
    // command that has since been disabled, or hide an enabled one.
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
    // A disabled command leaves its place blank, so the other buttons do not shift.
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
        // The click is used up even when the command is disabled, so no other view acts on it.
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

// Each button is as wide as its text, with a one-cell separator after it, and the last one takes
// the rest of the line. For texts of 7 and 4 characters on 80 columns the buttons span 0 to 7 and
// 8 to 80. The next pointer is read before the item is deleted.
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
            Insert(new TStaticText(TRect{{x, 0}, {x + 1, 1}}, QStringLiteral(" ")));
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
    // The second modulo brings negative times into the day: -1 minute becomes 1439, shown as
    // 23:59.
    const int day = int(((total % 1440) + 1440) % 1440);
    const int h = day / 60, m = day % 60;
    MoveString(b, 0, QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')), color);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TClockView::Update()
{
    // The small addend keeps an exact minute, whose product may come out just below a whole
    // number, from being cut to the minute before.
    const double minutes = std::floor(Now().Value * 24.0 * 60.0 + 1e-7);
    const TDateTime t(minutes / (24.0 * 60.0));
    if (t != Time) {
        Time = t;
        DrawView();
    }
}

// --- progress ---

void TProgressBar::Draw()
{
    int width = Size.X == 1 ? Size.Y : Size.X;
    width = std::max(width, 3);
    TDrawBuffer b(static_cast<size_t>(width));
    const uint8_t empty = uint8_t(GetColor(1)), full = uint8_t(GetColor(2));
    if (Max == Min)
        MoveChars(b, 0, u'░', empty, width);
    else {
        const int64_t range = int64_t(Max) - Min;
        // Marks where the blanks end and the blocks begin, rounded to the nearest cell. With range
        // 100, width 36 and Value 50 it is (1750 + 50) / 100 + 1 = 19. The equal limits handled
        // above would divide by zero here.
        const int pos = int((int64_t(Value - Min) * (width - 1) + range / 2) / range) + 1;
        MoveChars(b, 0, u' ', empty, pos);
        MoveChars(b, pos, u'█', full, width - pos);
    }
    if (Size.X == 1)
        for (int y = 0; y < Size.Y; ++y)
            WriteBuf(0, y, 1, 1, b.data() + y);
    else
        WriteLine(0, 0, Size.X, Size.Y, b);
}

TProces::TProces(const QString& title, const QString& message) : TDialog(TRect{{0, 0}, {40, 10}}, title)
{
    Options |= ofCentered;
    Flags &= ~(wfMove | wfClose);
    Message = new TStaticText(TRect{{2, 2}, {38, 6}}, message);
    Insert(Message);
    Current = new TStaticText(TRect{{2, 6}, {17, 7}}, QStringLiteral("Bieżący:      "));
    Insert(Current);
    Percent = new TStaticText(TRect{{17, 6}, {23, 7}}, QStringLiteral("    "));
    Insert(Percent);
    Total = new TStaticText(TRect{{23, 6}, {38, 7}}, QStringLiteral("Ogółem:      "));
    Insert(Total);
    Bar = new TProgressBar(TRect{{2, 7}, {38, 8}});
    // The range 0 to 100 matches the percentage that SetPosition passes on.
    Bar->SetParams(0, 0, 100, 1, 1);
    Insert(Bar);
}

void TProces::SetPosition(int32_t current, int32_t total)
{
    int32_t percent = 0;
    // The product is taken in 64 bits, since a count above about 21 million times 100 would
    // overflow 32. 1 of 3 gives 33, and 5 of 4 is held to 100.
    if (total != 0)
        percent = int32_t(std::clamp<int64_t>(int64_t(current) * 100 / total, 0, 100));
    Bar->SetValue(percent);
    Percent->SetText(QStringLiteral("\003%1%").arg(percent));
    Current->SetText(FormatStr(RvResStr(QStringLiteral("Bieżący: %s")), {QString::number(current)}));
    // SetText redraws each text that changed.
    Total->SetText(FormatStr(RvResStr(QStringLiteral("Ogółem: %s")), {QString::number(total)}));
}

}  // namespace tv
