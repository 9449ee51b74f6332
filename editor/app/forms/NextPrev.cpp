/*
 * Draws a one-line bracketed button and turns a mouse press on it into a command queued with
 * PutEvent, the view itself as its InfoPtr. Colours depend on the active and dragging states, so
 * SetState redraws when either bit is passed.
 */
#include "editor/app/forms/NextPrev.h"

#include "textui/Drivers.h"

using namespace tv;

TNextPrevButton::TNextPrevButton(const TRect& bounds, const QString& text, uint16_t command)
    : TView(bounds), Text(text), Command(command)
{
}

const TPalette* TNextPrevButton::GetPalette() const
{
    // the window's frame entries: passive frame, active frame, icons
    static const TPalette p("\x01\x02\x03", 3);
    return &p;
}

void TNextPrevButton::Draw()
{
    uint8_t text = uint8_t(GetColor(1)), bracket = text;
    if (State & sfActive) {
        text = uint8_t(GetColor(3));
        bracket = uint8_t(GetColor((State & sfDragging) ? 3 : 2));
    }
    TDrawBuffer b(size_t(std::max<int>(Size.X, 1)));
    MoveChars(b, 0, u' ', bracket, Size.X);
    MoveString(b, 0, QStringLiteral("["), bracket);
    MoveString(b, 1, Text, text);
    // The closing bracket needs a column after the text: with 3 characters it lands in column 4,
    // so a view 4 wide leaves it out.
    if (1 + Text.size() < Size.X)
        MoveString(b, int(1 + Text.size()), QStringLiteral("]"), bracket);
    WriteLine(0, 0, Size.X, 1, b);
}

void TNextPrevButton::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        TEvent e{};
        e.What = evCommand;
        e.Command = Command;
        e.InfoPtr = this;
        PutEvent(e);
        ClearEvent(event);
    }
}

void TNextPrevButton::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging))
        DrawView();
}
