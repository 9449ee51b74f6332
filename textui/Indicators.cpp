/*
 * Paints one-row views for a window's bottom frame and turns mouse clicks on the language cells
 * into broadcasts. Draw picks a color and a frame character from the view state and passes both to
 * the virtual DrawIndicator, which the language variant overrides to show its cells. The setters
 * compare before they store, so an unchanged value costs no redraw.
 */
#include "textui/Indicators.h"

namespace tv {

TIndicator::TIndicator(const TRect& bounds) : TView(bounds)
{
    GrowMode = gfGrowLoY | gfGrowHiY;
}

const TPalette* TIndicator::GetPalette() const
{
    static const TPalette p("\x01\x02\x03", 3);
    return &p;
}

void TIndicator::Draw()
{
    if (!GetState(sfActive))
        DrawIndicator(1, u'─');
    else if (GetState(sfDragging))
        DrawIndicator(3, u'─');
    else
        DrawIndicator(2, u'═');
}

void TIndicator::DrawIndicator(uint8_t color, char16_t frame)
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    MoveChars(b, 0, frame, uint8_t(GetColor(color)), Size.X);
    QString text = FormatStr(QStringLiteral(" %d:%d "), {Location.Y + 1, Location.X + 1});
    // In a row of 6 cells the 6 characters of " 10:5 " lose their blanks and the remaining 4 start
    // at cell 1. A text that still does not fit is left out, leaving the bare frame.
    if (text.size() >= Size.X)
        text = text.trimmed();
    if (text.size() < Size.X)
        MoveString(b, Size.X - 1 - int(text.size()), text, 0);
    WriteLine(0, 0, Size.X, 1, b);
}

void TIndicator::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging))
        DrawView();
}

void TIndicator::SetValue(TPoint location, bool modified)
{
    if (Location != location || Modified != modified) {
        Location = location;
        Modified = modified;
        DrawView();
    }
}

// --- TLangIndicator ---

TLangIndicator::TLangIndicator(const TRect& bounds) : TIndicator(bounds)
{
    EventMask |= evBroadcast;
}

void TLangIndicator::DrawIndicator(uint8_t color, char16_t frame)
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    const uint8_t frameAttr = uint8_t(GetColor(color));
    const uint8_t currentAttr = uint8_t(GetColor(3));
    MoveChars(b, 0, frame, frameAttr, Size.X);
    if (!Names.isEmpty()) {
        MoveChars(b, 1, u' ', 0, 1);
        int x = 2;
        for (int i = 0; i < Names.size(); ++i) {
            if (i > 0)
                MoveChars(b, x++, u':', 0, 1);
            // Cutting and padding to CellWidth keeps the cells evenly spaced, which the hit test
            // in HandleEvent relies on. With width 3 they start at 2, 6 and 10, with colons at 5
            // and 9.
            const QString cell = Names[i].left(CellWidth).leftJustified(CellWidth, u' ');
            MoveString(b, x, cell, i == Current ? currentAttr : frameAttr);
            x += CellWidth;
        }
        MoveChars(b, x, u' ', 0, 1);
    }
    WriteLine(0, 0, Size.X, 1, b);
}

void TLangIndicator::SetCurrent(int32_t index)
{
    if (index != Current) {
        // Nothing is broadcast here; the mouse handler calls BroadcastChange itself after a
        // switch.
        Current = index;
        DrawView();
    }
}

void TLangIndicator::BroadcastChange()
{
    Message(Owner, evBroadcast, cmLangIndicatorChanged, this);
}

void TLangIndicator::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown) {
        if (event.Buttons & mbLeftButton) {
            if (event.Double)
                Message(Owner, evBroadcast, cmLangIndicatorDoubleClick, this);
            else {
                // Shifting by one makes blanks and colons multiples of w. With width 3, w is 4:
                // column 6 gives x = 5, cell 1, while the colon in column 5 gives x = 4, remainder
                // 0, and is ignored.
                const int x = MakeLocal(event.Where).X - 1;
                const int w = CellWidth + 1;
                if (x >= 0 && x % w > 0 && x / w < Names.size() && x / w != Current) {
                    SetCurrent(x / w);
                    BroadcastChange();
                }
            }
            // A left click is used up even when it hits no cell; a right click goes on to the
            // inherited handler after its broadcast.
            ClearEvent(event);
        } else if (event.Buttons & mbRightButton)
            Message(Owner, evBroadcast, cmLangIndicatorRightClick, this);
    }
    TIndicator::HandleEvent(event);
}

// --- TInputIndicator ---

TInputIndicator::TInputIndicator(const TRect& bounds, int32_t maxLen) : TInputLineExt(bounds, maxLen)
{
    GrowMode = gfGrowLoY | gfGrowHiY;
}

const TPalette* TInputIndicator::GetPalette() const
{
    static const TPalette p("\x10\x10\x11\x1F", 4);
    return &p;
}

}  // namespace tv
