/*
 * Runs the dialog window and its two basic controls, the push button and the one-line text field,
 * and moves their data to and from raw records and streams. Keys and clicks reach a control
 * through HandleEvent. A button answers by posting or broadcasting its command, and a modal dialog
 * ends when such a command comes back to it as an event. Enter travels as a cmDefault broadcast,
 * which the button holding AmDefault turns into a press. The field edits Data together with
 * CurPos, FirstPos and the selection, and an attached validator can refuse a key and bring back
 * the state saved before it.
 */
#include "textui/Dialogs.h"

#include "framework/HbClasses.h"
#include "framework/HbStrUtils.h"
#include "platform/rtl/AnsiCodePage.h"
#include "textui/App.h"
#include "textui/TvClipboard.h"

#include <QChar>
#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace tv {

namespace {

// Both ends are included: PaletteRange(32, 89) gives 58 entries, the first of them 32.
TPalette PaletteRange(int first, int last)
{
    TPalette p;
    for (int e = first; e <= last; ++e)
        p.append(char(uint8_t(e)));
    return p;
}

// Words of the input line are separated by blanks and hyphens.
const QString WordDelimiters = QStringLiteral(" -");

void PostCommand(TView* view, uint32_t command, void* info)
{
    TEvent e;
    // Zeroed first, so that the event fields not set below carry no stack garbage into the queue.
    std::memset(&e, 0, sizeof e);
    e.What = evCommand;
    e.Command = command;
    e.InfoPtr = info;
    view->PutEvent(e);
}

}  // namespace

// The blank is named because it is neither letter, punctuation nor symbol. Control characters, the
// tab and the no-break space fail all the tests and are refused.
bool IsInputChar(QChar c)
{
    if (c == u' ')
        return true;
    return c.isLetterOrNumber() || c.isPunct() || c.isSymbol();
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Maps one UTF-16 unit to one unit, so a letter whose capital form needs two, such as the German
// sharp s, stays as it is.
char16_t UpCaseChar(char16_t c)
{
    return QChar(c).toUpper().unicode();
}

// The hot key is the character after the first tilde, in upper case: "~o~pen" gives 'O'. Without a
// tilde, or with the tilde as the last character, the result is 0, which callers must treat as no
// hot key.
char16_t HotKey(const QString& text)
{
    const qsizetype p = text.indexOf(u'~');
    if (p < 0 || p + 1 >= text.size())
        return 0;
    return UpCaseChar(text.at(p + 1).unicode());
}

// The transfer methods get a bare pointer and can't see how long the record is, so the size is
// compared here before a byte moves. A larger record passes; a smaller one, or a negative
// DataSize, throws.
void CheckDataRecordSize(TView* view, size_t size)
{
    const int32_t need = view->DataSize();
    if (need < 0 || size < size_t(need))
        throw EDataRecordError(QStringLiteral("Rekord danych ma %d bajtów, a kontrolki potrzebują %d."),
                               {int(size), int(need)});
}

void GetDataChecked(TView* view, void* rec, size_t size)
{
    CheckDataRecordSize(view, size);
    view->GetData(rec);
}

void SetDataChecked(TView* view, const void* rec, size_t size)
{
    CheckDataRecordSize(view, size);
    view->SetData(rec);
}

// --- TDialog ---

TDialog::TDialog(const TRect& bounds, const QString& title) : TWindow(bounds, title, wnNoNumber)
{
    Flags = wfMove | wfClose;
    GrowMode = 0;
    Palette = dpGrayDialog;
    Options |= ofVersion20;
}

// The base class restores Options first, and the version test in the body relies on that.
TDialog::TDialog(TStream& s) : TWindow(s)
{
    // Views written before the version marker knew only the gray palette.
    if (!(Options & ofVersion20))
        Palette = dpGrayDialog;
}

void TDialog::Store(TStream& s) const
{
    TWindow::Store(s);
}

// Any value of Palette other than blue or cyan gets the gray table. The tables are static because
// callers receive a pointer that must outlive the call.
const TPalette* TDialog::GetPalette() const
{
    static const TPalette blue = PaletteOf({89, 90, 91, 92, 92, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103});
    static const TPalette cyan = PaletteRange(104, 139);
    static const TPalette gray = PaletteRange(32, 89);
    return Palette == dpBlueDialog ? &blue : Palette == dpCyanDialog ? &cyan : &gray;
}

// The window and its subviews see the event first, so a key that a control has cleared no longer
// matches here. Esc is turned into a cmCancel event and comes back through the evCommand branch;
// Enter is turned into cmDefault for the buttons.
void TDialog::HandleEvent(TEvent& event)
{
    TWindow::HandleEvent(event);
    switch (event.What) {
    case evKeyDown:
        if (event.KeyCode == kbEsc) {
            PostCommand(this, cmCancel, nullptr);
            ClearEvent(event);
        } else if (event.KeyCode == kbEnter) {
            TEvent e;
            std::memset(&e, 0, sizeof e);
            e.What = evBroadcast;
            e.Command = cmDefault;
            e.InfoPtr = nullptr;
            PutEvent(e);
            ClearEvent(event);
        }
        break;
    case evCommand:
        switch (event.Command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // Only a modal dialog ends here. Otherwise the command stays uncleared for whoever is
            // next in line.
            if (State & sfModal) {
                EndModal(event.Command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Keeps the window's minimum but lifts its maximum, so a dialog's size has no upper bound of its
// own.
void TDialog::SizeLimits(TPoint& min, TPoint& max)
{
    TWindow::SizeLimits(min, max);
    max = {INT_MAX, INT_MAX};
}

// Cancelling skips the subviews' checks, so a field with invalid content can't hold the user in
// the dialog.
bool TDialog::Valid(uint32_t command)
{
    return command == cmCancel || TGroup::Valid(command);
}

// --- TButton ---

TButton::TButton(const TRect& bounds, const QString& title, uint32_t command, uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0)
{
    // Pre- and post-processing let the button see keys while another control has the focus;
    // without them its hot key would work only when focused.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    if (!CommandEnabled(command))
        State |= sfDisabled;
}

// Reads the fields in the order Store writes them. The disabled state is worked out anew from the
// commands enabled now, whatever state was stored with the view.
TButton::TButton(TStream& s) : TView(s)
{
    Title = StreamReadStr(s);
    Command = uint32_t(StreamReadLong(s));
    Flags = StreamReadByte(s);
    AmDefault = StreamReadByte(s) != 0;
    if (CommandEnabled(Command))
        State &= ~sfDisabled;
    else
        State |= sfDisabled;
}

void TButton::Store(TStream& s) const
{
    TView::Store(s);
    StreamWriteStr(s, Title);
    StreamWriteLong(s, int32_t(Command));
    StreamWriteByte(s, Flags);
    StreamWriteByte(s, AmDefault ? 1 : 0);
}

const TPalette* TButton::GetPalette() const
{
    static const TPalette p = PaletteOf({10, 11, 12, 13, 14, 14, 14, 15});
    return &p;
}

void TButton::Draw()
{
    DrawState(false);
}

// Draws the face in the rows above the last and the shadow in the right column and the last row.
// When down, the face moves one column to the right and the shadow characters are blanked, which
// gives the look of a pressed key.
void TButton::DrawState(bool down)
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    // The low byte colours the plain text and the high byte the hot key. The order of tests is the
    // priority: disabled hides focus, and focus hides default.
    uint16_t cButton;
    if (State & sfDisabled)
        cButton = GetColor(0x0404);
    else if ((State & sfActive) && (State & sfSelected))
        cButton = GetColor(0x0703);
    else if ((State & sfActive) && AmDefault)
        cButton = GetColor(0x0602);
    else
        cButton = GetColor(0x0501);
    const uint8_t cShadow = uint8_t(GetColor(8));
    const int s = Size.X - 1;
    // The row is halved without the shadow in mind: a height of 2 or 3 gives row 0, a height of 4
    // gives row 1.
    const int titleRow = Size.Y / 2 - 1;
    char16_t bottom = u' ';
    TDrawBuffer b(size_t(Size.X), TScreenCell{});
    for (int y = 0; y <= Size.Y - 2; ++y) {
        MoveChars(b, 0, u' ', uint8_t(cButton), Size.X);
        b[0].Attr = cShadow;
        int indent;
        if (down) {
            if (s >= 1)
                b[1].Attr = cShadow;
            bottom = u' ';
            indent = 2;
        } else {
            b[size_t(s)].Attr = cShadow;
            if (ShowMarkers)
                bottom = u' ';
            else {
                b[size_t(s)].Char = y == 0 ? u'\u2584' : u'\u2588';
                bottom = u'\u2580';
            }
            indent = 1;
        }
        if (y == titleRow && !Title.isEmpty()) {
            int l = 1;
            // Centres by the length without tildes. With a width of 12, s is 11; "~O~K" counts 2,
            // so l is (11 - 2 - 1) / 2 = 4 and the title starts in column 5, or 6 when down.
            if (!(Flags & bfLeftAlign))
                l = std::max((s - CStrLen(Title) - 1) / 2, 1);
            // The title never runs into the shadow column.
            const int at = indent + l;
            TDrawBuffer t(size_t(std::max(s - at, 0)), TScreenCell{});
            // The cells behind the title are copied in first, so those it doesn't cover keep their
            // fill when t is copied back.
            for (int i = 0; i < int(t.size()); ++i)
                t[size_t(i)] = b[size_t(at + i)];
            MoveCString(t, 0, Title, cButton);
            for (int i = 0; i < int(t.size()); ++i)
                b[size_t(at + i)] = t[size_t(i)];
            // With markers on, the state is shown by characters as well as colours: arrows in the
            // outer columns for the selected or the default button.
            if (ShowMarkers && !down) {
                char16_t left = u' ', right = u' ';
                if (State & sfSelected) {
                    left = u'\u2192';
                    right = u'\u2190';
                } else if (AmDefault) {
                    left = u'\u2191';
                    right = u'\u2193';
                }
                b[0].Char = left;
                b[size_t(s)].Char = right;
            }
        }
        if (ShowMarkers && !down && s >= 2) {
            b[1].Char = u'[';
            b[size_t(s - 1)].Char = u']';
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    MoveChars(b, 0, u' ', cShadow, 2);
    MoveChars(b, 2, bottom, cShadow, s - 1);
    WriteLine(0, Size.Y - 1, Size.X, 1, b);
}

// Handles mouse, keys and broadcasts in one place. The base handler runs only with bfFocusOnClick,
// so other buttons are pressed by a click without taking the focus through it.
void TButton::HandleEvent(TEvent& event)
{
    TRect clickRect = GetExtent();
    // Leaves out the left column, the shadow column and the bottom row: a 10 by 2 button reacts to
    // columns 1 to 8 of row 0. A click outside is cleared at once, so it neither focuses nor
    // presses.
    ++clickRect.A.X;
    --clickRect.B.X;
    --clickRect.B.Y;
    if (event.What == evMouseDown && !clickRect.Contains(MakeLocal(event.Where)))
        ClearEvent(event);
    if (Flags & bfFocusOnClick)
        TView::HandleEvent(event);

    switch (event.What) {
    case evMouseDown:
        if (!(State & sfDisabled)) {
            // While the button is held, the area is one column wider, to cover the face that has
            // moved right.
            ++clickRect.B.X;
            bool down = false;
            do {
                const bool inside = clickRect.Contains(MakeLocal(event.Where));
                // Redraws only when the pointer crosses the edge. The value left in down when the
                // loop ends decides whether the button is pressed, so dragging off before release
                // cancels the click.
                if (down != inside) {
                    down = inside;
                    DrawState(down);
                }
            } while (MouseEvent(event, evMouseMove));
            if (down) {
                Press();
                DrawState(false);
            }
        }
        ClearEvent(event);
        break;
    case evKeyDown: {
        if (Title.isEmpty())
            break;
        const char16_t c = HotKey(Title);
        // Alt with the hot key works from anywhere. The bare letter counts only in the
        // post-process phase, after the focused view had its chance; otherwise typing into a field
        // would press buttons.
        const bool altHit = c != 0 && event.KeyCode == GetAltCode(c);
        const bool postHit = c != 0 && Owner && Owner->Phase == TGroup::phPostProcess && event.CharCode != 0
                             && UpCaseChar(event.CharCode) == c;
        const bool blankHit = (State & sfFocused) && event.CharCode == u' ';
        if (altHit || postHit || blankHit) {
            Press();
            ClearEvent(event);
        }
        break;
    }
    case evBroadcast:
        switch (event.Command) {
        case cmDefault:
            if (AmDefault && !(State & sfDisabled)) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            // Only the button created with bfDefault gives up and regains the default role; the
            // ones that borrow it set AmDefault themselves in MakeDefault.
            if (Flags & bfDefault) {
                AmDefault = event.Command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged: {
            const bool enabled = CommandEnabled(Command);
            // True when the flag contradicts the command: enabled but marked disabled, or the
            // reverse. SetState is skipped when they already agree.
            if (enabled == bool(State & sfDisabled))
                SetState(sfDisabled, !enabled);
            DrawView();
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Gaining the focus borrows the default role and losing it gives the role back, so Enter presses
// the focused button.
void TButton::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive))
        DrawView();
    if (aState & sfFocused)
        MakeDefault(enable);
}

// cmRecordHistory goes out before the command, while the fields still hold what the user entered.
// With bfBroadcast the owner's views get the command directly; otherwise it is posted as an event
// and handled later.
void TButton::Press()
{
    Message(Owner, evBroadcast, cmRecordHistory, nullptr);
    if (Flags & bfBroadcast)
        Message(Owner, evBroadcast, Command, this);
    else
        PostCommand(this, Command, this);
}

void TButton::MakeDefault(bool enable)
{
    if (Flags & bfDefault)
        return;
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

// --- TInputLine ---

TInputLine::TInputLine(const TRect& bounds, int32_t maxLen) : TView(bounds), MaxLen(std::max(maxLen, 0))
{
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick | ofVersion20;
}

// Mirrors the order in Store. A validator follows the text only when Options carries ofVersion20,
// so both sides must test the same flag or the stream loses its place.
TInputLine::TInputLine(TStream& s) : TView(s)
{
    MaxLen = StreamReadLong(s);
    CurPos = StreamReadLong(s);
    SelStart = StreamReadLong(s);
    SelEnd = StreamReadLong(s);
    FirstPos = StreamReadLong(s);
    Data = StreamReadStr(s);
    if (MaxLen < 0)
        RaiseBadStreamData(QStringLiteral("długość pola %1").arg(MaxLen));
    if (Options & ofVersion20) {
        TObject* o = StreamGetObject(s);
        Validator = dynamic_cast<TValidator*>(o);
        // An object of another type isn't held by any field, so it is freed here before the error
        // is raised.
        if (o && !Validator) {
            o->Free();
            RaiseBadStreamData(QStringLiteral("walidator pola nie jest walidatorem"));
        }
    }
    // Stored positions are not trusted: the cursor and selection are brought into the text, and
    // FirstPos separately because TrimToMaxLen leaves it alone.
    TrimToMaxLen();
    FirstPos = std::clamp(FirstPos, 0, int32_t(Data.size()));
}

void TInputLine::Store(TStream& s) const
{
    TView::Store(s);
    for (int32_t v : {MaxLen, CurPos, SelStart, SelEnd, FirstPos})
        StreamWriteLong(s, v);
    StreamWriteStr(s, Data);
    if (Options & ofVersion20)
        StreamPutObject(s, Validator);
}

// Frees the validator through SetValidator, which leaves the pointer null, so the delete in the
// destructor then does nothing.
void TInputLine::Done()
{
    SetValidator(nullptr);
    TView::Done();
}

TInputLine::~TInputLine()
{
    delete Validator;
}

// The validator may define its own record format; an answer of 0 means it doesn't. The plain
// format is a length byte followed by room for MaxLen ANSI characters.
int32_t TInputLine::DataSize()
{
    if (Validator) {
        const int32_t n = Validator->Transfer(Data, nullptr, vtDataSize);
        if (n != 0)
            return n;
    }
    return MaxLen + 1;
}

const TPalette* TInputLine::GetPalette() const
{
    static const TPalette p =
        PaletteOf({19, 55, 20, 21, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 54, 56, 57, 58});
    return &p;
}

// The first and last columns are kept for the scroll arrows, so the text has Size.X - 2 columns,
// with the character at FirstPos in column 1.
void TInputLine::Draw()
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    const bool focused = State & sfFocused;
    const uint8_t color = uint8_t(GetColor(focused ? 2 : 1));
    TDrawBuffer b(size_t(Size.X), TScreenCell{});
    MoveChars(b, 0, u' ', color, Size.X);
    if (Size.X > 2)
        MoveString(b, 1, Data.mid(FirstPos, Size.X - 2), color);
    const uint8_t arrow = uint8_t(GetColor(4));
    if (CanScroll(1))
        MoveChars(b, Size.X - 1, u'\u25BA', arrow, 1);
    if (focused) {
        if (CanScroll(-1))
            MoveChars(b, 0, u'\u25C4', arrow, 1);
        // Clips the selection to the visible part. With width 10, FirstPos 2 and a selection from
        // 3 to 20, l is 1 and r is 8, so columns 2 to 8 are coloured.
        const int l = std::max(SelStart - FirstPos, 0);
        const int r = std::min(SelEnd - FirstPos, Size.X - 2);
        for (int i = l; i < r; ++i)
            b[size_t(i + 1)].Attr = uint8_t(GetColor(3));
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    SetCursor(CurPos - FirstPos + 1, 0);
}

void TInputLine::GetData(void* rec)
{
    if (Validator && Validator->Transfer(Data, rec, vtGetData) != 0)
        return;
    const int32_t size = DataSize();
    if (size <= 0)
        return;
    auto* out = static_cast<uint8_t*>(rec);
    // The whole record is zeroed, so no old text remains behind a shorter one. With MaxLen 10,
    // "abc" gives the byte 3, the three letters and seven zeros. The length is cut at 255, the
    // most one byte can hold.
    std::memset(out, 0, size_t(size));
    const QByteArray ansi = StringToAnsi(Data);
    const int n = std::min({int(ansi.size()), int(size) - 1, 255});
    out[0] = uint8_t(n);
    if (n > 0)
        std::memcpy(out + 1, ansi.constData(), size_t(n));
}

void TInputLine::SetData(const void* rec)
{
    if (!Validator || Validator->Transfer(Data, const_cast<void*>(rec), vtSetData) == 0) {
        const auto* in = static_cast<const uint8_t*>(rec);
        // The length byte is limited by the record size, so a value of 40 in a field with MaxLen
        // 10 reads just 10 characters.
        const int n = std::max(0, std::min(int(in[0]), int(DataSize()) - 1));
        Data = AnsiToString(QByteArray(reinterpret_cast<const char*>(in + 1), n));
    }
    SelectAll(true);
}

// The first test compares for equality, so a call that changes several flags at once doesn't
// count. SelectAll also sets the cursor and the scroll position to 0, when leaving as well as when
// entering.
void TInputLine::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if ((aState == sfSelected && SelectAllOnFocus) || (aState == sfActive && (State & sfSelected)))
        SelectAll(enable);
    if (aState & sfFocused)
        DrawView();
}

// cmValid asks whether the validator itself is usable, not whether the text is. For commands other
// than cmCancel the text is checked, and a refusal selects the field again so the user can correct
// it.
bool TInputLine::Valid(uint32_t command)
{
    if (!Validator || (State & sfDisabled))
        return true;
    if (command == cmValid)
        return Validator->Status == 0;
    if (command == cmCancel)
        return true;
    bool bad = false;
    // With voCheckOnAppend, CheckValid lets edits in the middle of the text pass unchecked, so
    // they are caught up with here. The check works on a copy, which is then dropped.
    if ((Validator->Options & voCheckOnAppend) && CurPos != Data.size()) {
        QString copy = Data;
        if (!Validator->IsValidInput(copy, true)) {
            Validator->Error();
            bad = true;
        }
    }
    if (!bad && !Validator->Valid(Data))
        bad = true;
    if (bad) {
        Select();
        return false;
    }
    return true;
}

bool TInputLine::CanScroll(int delta)
{
    if (delta < 0)
        return FirstPos > 0;
    // True when more text remains than the inner columns hold: with width 10 and FirstPos 0, from
    // 9 characters on.
    if (delta > 0)
        return Size.X < int(Data.size()) - FirstPos + 2;
    return false;
}

// Scrolls left to a cursor before the visible part and, with toEnd, right to one beyond it. With
// width 10 and CurPos 12, FirstPos becomes 4 and the cursor stands in column 9.
void TInputLine::ScrollToCursor(bool toEnd)
{
    if (CurPos < FirstPos)
        SetFirstPos(CurPos);
    else if (toEnd) {
        const int32_t p = CurPos - Size.X + 2;
        if (p > FirstPos)
            SetFirstPos(p);
    }
}

// Leaves an empty selection at the cursor and doesn't redraw; callers do that.
void TInputLine::DeleteSelect()
{
    if (SelStart < SelEnd) {
        Data.remove(SelStart, SelEnd - SelStart);
        CurPos = SelStart;
        SelEnd = SelStart;
    }
}

void TInputLine::SelectAll(bool enable)
{
    CurPos = 0;
    SetFirstPos(0);
    SelStart = 0;
    SelEnd = enable ? int32_t(Data.size()) : 0;
    DrawView();
}

bool TInputLine::Backspace()
{
    if (CurPos <= 0)
        return false;
    Data.remove(CurPos - 1, 1);
    --CurPos;
    // Scrolling back together with the cursor keeps it in the same column, so text before it stays
    // in view.
    if (FirstPos > 0)
        SetFirstPos(FirstPos - 1);
    return true;
}

void TInputLine::PasteFromClipboard()
{
    const QString text = TvClipboardGetText();
    if (text.isEmpty())
        return;
    DeleteSelect();
    // Room is counted from the cursor, not from the end, so pasting pushes later text out. With
    // MaxLen 10, "XXXXX" pasted at 2 into "abcdefgh" gives "abXXXXXcde" and the cursor at 7.
    const int room = std::max(0, int(MaxLen) - CurPos);
    const QString part = text.left(room);
    Data.insert(CurPos, part);
    TrimToMaxLen();
    CurPos = std::min(CurPos + int32_t(part.size()), MaxLen);
    CurPos = std::min(CurPos, int32_t(Data.size()));
    SelStart = SelEnd = CurPos;
}

void TInputLine::WordRight()
{
    // The word search counts positions from 1, the cursor from 0, hence the shift on the way in
    // and out.
    int32_t p = FindNextWordStartPos(CurPos + 1, Data, WordDelimiters) - 1;
    // No word follows: the cursor goes to the end.
    if (p <= CurPos)
        p = int32_t(Data.size());
    CurPos = std::clamp(p, 0, int32_t(Data.size()));
}

void TInputLine::WordLeft()
{
    const int32_t p = FindPriorWordStartPos(CurPos + 1, Data, WordDelimiters) - 1;
    CurPos = std::clamp(p, 0, int32_t(Data.size()));
}

void TInputLine::Clear()
{
    Data.clear();
    CurPos = 0;
    SelStart = SelEnd = 0;
    SetFirstPos(0);
}

// Relies on SaveState having run for this key. The first check covers the text after the removal,
// the second the text with the new character; when CheckValid rolls back, the removed characters
// return too. sfCursorIns means overwriting. In a full line the character is dropped.
void TInputLine::InsertChar(QChar c)
{
    if (State & sfCursorIns) {
        if (CurPos < Data.size())
            Data.remove(CurPos, 1);
    } else
        DeleteSelect();
    if (!CheckValid(true))
        return;
    if (Data.size() < MaxLen) {
        ScrollToCursor(false);
        Data.insert(CurPos, c);
        ++CurPos;
    }
    CheckValid(false);
}

// Takes ownership. Passing the current validator again must change nothing, or it would be freed
// while still in use.
void TInputLine::SetValidator(TValidator* validator)
{
    if (Validator == validator)
        return;
    TValidator* old = Validator;
    Validator = validator;
    if (old)
        old->Free();
}

void TInputLine::SetValidatorChecked(TValidator* validator)
{
    SetValidator(validator);
    SetOption(ofValidate, validator != nullptr);
}

void TInputLine::SetFirstPos(int32_t pos)
{
    if (pos == FirstPos)
        return;
    // The handler runs before the field changes: it finds the old position in FirstPos and the new
    // one in its argument. A missing lock counts as notifying enabled.
    if (OnFirstPosChanged && (!FFirstPosLock || FFirstPosLock->Enabled()))
        OnFirstPosChanged(this, pos);
    FirstPos = std::max(pos, 0);
}

void TInputLine::DisableFirstPosNotify()
{
    if (!FFirstPosLock)
        FFirstPosLock = IPtr<IHbLockCounter>(new THbLockCounter());
    FFirstPosLock->Disable();
}

void TInputLine::EnableFirstPosNotify()
{
    if (!FFirstPosLock)
        FFirstPosLock = IPtr<IHbLockCounter>(new THbLockCounter());
    FFirstPosLock->Enable();
}

// HandleEvent calls this once per event, when Data differs from its copy; SetData and Clear change
// the text without this broadcast.
void TInputLine::NotifyChanged()
{
    // Without a program object (a line tried on its own) the topmost owner hears it.
    TView* target = Application;
    if (!target)
        for (TView* v = this; v; v = v->Owner)
            target = v;
    Message(target, evBroadcast, cmInputLineChanged, this);
}

// An empty selection leaves the clipboard as it was.
void TInputLine::CopyToClipboard()
{
    if (SelStart < SelEnd)
        TvClipboardSetText(Data.mid(SelStart, SelEnd - SelStart));
}

void TInputLine::CutToClipboard()
{
    if (SelStart >= SelEnd)
        return;
    CopyToClipboard();
    DeleteSelect();
    SelStart = SelEnd = CurPos;
}

void TInputLine::TrimToMaxLen()
{
    if (Data.size() > MaxLen)
        Data.truncate(MaxLen);
    const int32_t len = int32_t(Data.size());
    CurPos = std::clamp(CurPos, 0, len);
    // SelEnd must be clamped first because it is the upper bound for SelStart. With 5 characters
    // left, a selection from 7 to 9 becomes 5 to 5, which is empty.
    SelEnd = std::clamp(SelEnd, 0, len);
    SelStart = std::clamp(SelStart, 0, SelEnd);
}

// Takes the snapshot that RestoreState returns to, before a key edits anything. WasAtEnd keeps
// whether the cursor stood at the end, since CheckValid can no longer tell after the edit.
void TInputLine::SaveState()
{
    if (!Validator)
        return;
    FSaved.Data = Data;
    FSaved.CurPos = CurPos;
    FSaved.FirstPos = FirstPos;
    FSaved.SelStart = SelStart;
    FSaved.SelEnd = SelEnd;
    WasAtEnd = CurPos == Data.size();
}

void TInputLine::RestoreState()
{
    if (!Validator)
        return;
    Data = FSaved.Data;
    CurPos = FSaved.CurPos;
    SetFirstPos(FSaved.FirstPos);
    SelStart = FSaved.SelStart;
    SelEnd = FSaved.SelEnd;
    WasAtEnd = CurPos == Data.size();
}

// Returns whether the edit may stand. A full check may also rewrite the text, for instance by
// filling in fixed characters, unless noAutoFill is set.
bool TInputLine::CheckValid(bool noAutoFill)
{
    if (!Validator)
        return true;
    const int32_t oldLen = int32_t(Data.size());
    // Without voCheckOnAppend each edit gets the full check. With it, this happens only if the
    // cursor was at the end before the key and is there now.
    if (!(Validator->Options & voCheckOnAppend) || (WasAtEnd && CurPos == oldLen)) {
        QString copy = Data;
        if (!Validator->IsValidInput(copy, noAutoFill)) {
            RestoreState();
            return false;
        }
        if (copy.size() > MaxLen)
            copy.truncate(MaxLen);
        Data = copy;
        // Follows text added by the validator: if "12" with the cursor at 2 comes back as "12/",
        // the cursor moves to 3. A cursor inside the text stays put.
        if (CurPos >= oldLen && Data.size() > oldLen)
            CurPos = int32_t(Data.size());
        TrimToMaxLen();
        return true;
    }
    // The cursor reached the end only through this edit. A refusal shows the error but keeps the
    // text as typed.
    if (CurPos == oldLen) {
        QString copy = Data;
        if (!Validator->IsValidInput(copy, false)) {
            Validator->Error();
            return false;
        }
    }
    return true;
}

bool TInputLine::IsSelectKey(const TEvent& event) const
{
    if (!(event.ShiftState & kbShiftBits))
        return false;
    // Only the upper half of the key code is compared, so the lower half can't prevent a match.
    switch (event.KeyCode & 0xFFFF0000u) {
    case kbHome:
    case kbLeft:
    case kbRight:
    case kbEnd:
    case kbCtrlLeft:
    case kbCtrlRight:
        return true;
    default:
        return false;
    }
}

// Column 1 shows the character at FirstPos: with FirstPos 3, a click in column 4 gives 3 + 4 - 1 =
// 6. Clicks past the text give its end.
int TInputLine::MousePos(const TEvent& event)
{
    const int x = std::max(MakeLocal(event.Where).X, 1);
    return std::clamp(FirstPos + x - 1, 0, int(Data.size()));
}

// The arrow columns and anything beyond them ask for scrolling: -1 on the left, 1 on the right, 0
// over the text.
int TInputLine::MouseDelta(const TEvent& event)
{
    const int x = MakeLocal(event.Where).X;
    if (x <= 0)
        return -1;
    if (x >= Size.X - 1)
        return 1;
    return 0;
}

// The base handler goes first because a click may select the field there, and the state is tested
// afterwards. An unselected field ignores the event.
void TInputLine::HandleEvent(TEvent& event)
{
    const QString before = Data;
    TView::HandleEvent(event);
    if (State & sfSelected) {
        switch (event.What) {
        case evMouseDown: {
            int delta = MouseDelta(event);
            // A press on an arrow that can scroll does so while the button is held. Elsewhere a
            // double click selects all, and a drag selects from the pressed position.
            if (CanScroll(delta)) {
                do {
                    if (CanScroll(delta)) {
                        SetFirstPos(FirstPos + delta);
                        DrawView();
                    }
                } while (MouseEvent(event, evMouseAuto));
            } else if (event.Double)
                SelectAll(true);
            else {
                const int anchor = MousePos(event);
                do {
                    // Auto events scroll while the pointer rests at an edge, so a selection can
                    // grow beyond the visible text.
                    if (event.What == evMouseAuto) {
                        delta = MouseDelta(event);
                        if (CanScroll(delta))
                            SetFirstPos(FirstPos + delta);
                    }
                    CurPos = MousePos(event);
                    SelStart = std::min(anchor, int(CurPos));
                    SelEnd = std::max(anchor, int(CurPos));
                    DrawView();
                } while (MouseEvent(event, evMouseMove | evMouseAuto));
            }
            ClearEvent(event);
            break;
        }
        case evKeyDown: {
            SaveState();
            event.KeyCode = CtrlToArrow(event.KeyCode);
            bool extendBlock = false;
            int anchor = 0;
            if (IsSelectKey(event)) {
                event.CharCode = 0;
                // The end away from the cursor stays fixed. With 2 to 5 selected and the cursor at
                // 5, Shift+Left keeps 2 as the anchor and gives 2 to 4.
                anchor = CurPos == SelStart ? SelEnd : SelStart;
                extendBlock = true;
            }
            switch (event.KeyCode) {
            case kbBack: {
                bool deleted;
                if (SelStart < SelEnd) {
                    DeleteSelect();
                    deleted = true;
                } else
                    deleted = Backspace();
                if (deleted)
                    CheckValid(true);
                break;
            }
            case kbCtrlX:
                CutToClipboard();
                break;
            case kbCtrlC:
                CopyToClipboard();
                break;
            case kbCtrlV:
                PasteFromClipboard();
                break;
            case kbHome:
                CurPos = 0;
                break;
            case kbLeft:
                if (CurPos > 0)
                    --CurPos;
                break;
            case kbRight:
                if (CurPos < Data.size()) {
                    ++CurPos;
                    CheckValid(true);
                }
                break;
            case kbEnd:
                CurPos = int32_t(Data.size());
                CheckValid(true);
                break;
            case kbIns:
                SetState(sfCursorIns, !(State & sfCursorIns));
                break;
            case kbDel:
                // With nothing selected, the character under the cursor is selected so that
                // DeleteSelect removes it; at the end of the text nothing happens.
                if (SelStart == SelEnd && CurPos < Data.size()) {
                    SelStart = CurPos;
                    SelEnd = CurPos + 1;
                }
                DeleteSelect();
                CheckValid(true);
                break;
            case kbCtrlLeft:
                WordLeft();
                break;
            case kbCtrlRight:
                if (CurPos < Data.size()) {
                    WordRight();
                    CheckValid(true);
                }
                break;
            default:
                // A key with no usable character leaves by the return below, uncleared, so the
                // dialog can still act on Esc and Enter.
                if (event.CharCode != 0 && IsInputChar(QChar(event.CharCode)))
                    InsertChar(QChar(event.CharCode));
                else {
                    if (Data != before)
                        NotifyChanged();
                    return;
                }
                break;
            }
            // After a key without selecting, the selection collapses to the cursor, which also
            // repairs offsets that the edit made stale.
            if (extendBlock) {
                SelStart = std::min(anchor, int(CurPos));
                SelEnd = std::max(anchor, int(CurPos));
            } else
                SelStart = SelEnd = CurPos;
            ScrollToCursor(true);
            DrawView();
            ClearEvent(event);
            break;
        }
        case evCommand:
            switch (event.Command) {
            case cmCut:
                CutToClipboard();
                DrawView();
                break;
            case cmCopy:
                CopyToClipboard();
                break;
            case cmPaste:
                PasteFromClipboard();
                ScrollToCursor(true);
                DrawView();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    if (Data != before)
        NotifyChanged();
}

// The types these streams may contain are registered first. The numbers 10 to 12 are written into
// streams as type identifiers, so changing one would make stored dialogs unreadable. call_once
// makes repeated calls harmless.
void RegisterDialogsTypes()
{
    RegisterViewsTypes();
    RegisterValidateTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterType(StreamRecOf<TDialog>(10));
        RegisterType(StreamRecOf<TInputLine>(11));
        RegisterType(StreamRecOf<TButton>(12));
    });
}

}  // namespace tv
