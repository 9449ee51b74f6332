/*
 * Implements a text editor view over a gap buffer: characters before the cursor sit at the front
 * of Buffer, the rest at its end, with the free gap between them. Keys and commands enter through
 * HandleEvent, after ConvertEvent has mapped keys to commands. Edits end in InsertBuffer and
 * cursor moves in SetSelect, which shifts the gap; both report what changed to Update, and
 * DoUpdate redraws once no lock is held. Deleted characters wait at the end of the gap for Undo,
 * so undo lasts only until the cursor moves. The search strings, flags and dialog hook are shared
 * between editors.
 */
#include "textui/Editors.h"

#include "textui/TvClipboard.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tv {

QString FindStr;
QString ReplaceStr;
// The flags outlive a dialog: Find clears efDoReplace and Replace sets it, so a later
// cmSearchAgain repeats whichever of the two was confirmed last.
uint16_t EditorFlags = efBackupFiles | efPromptOnReplace;
TEditorDialog EditorDialog = DefEditorDialog;

// Answers as if the user had cancelled, so Find and Replace change nothing until another function
// is stored in EditorDialog.
uint32_t DefEditorDialog(int, void*)
{
    return cmCancel;
}

namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

bool WordChar(char16_t c)
{
    return IsWordChar(QChar(c));
}

// Gives the control code of a capital letter as its distance from '@': 'A' is 65 and '@' is 64, so
// Ctrl('A') is 1.
constexpr uint32_t Ctrl(char c)
{
    return uint32_t(c - '@');
}

// Table 0 serves single keys, tables 1 and 2 the second key of a two-key command. An entry such as
// 0xFF02 is not a command but tells ConvertEvent to look up the next key in table 2. An index
// above 2 falls back to table 0.
const std::vector<TKeyMapEntry>& KeyMap(uint32_t index)
{
    static const std::vector<TKeyMapEntry> maps[3] = {
        {
            {0x001E0000 | Ctrl('A'), cmSelectAll},
            {Ctrl('C'), cmPageDown},
            {Ctrl('D'), cmCharRight},
            {Ctrl('E'), cmLineUp},
            {Ctrl('F'), cmWordRight},
            {Ctrl('G'), cmDelChar},
            {kbBack, cmBackSpace},
            {Ctrl('K'), 0xFF02},
            {Ctrl('L'), cmSearchAgain},
            {0x0000000D, cmNewLine},
            {Ctrl('O'), cmIndentMode},
            {Ctrl('Q'), 0xFF01},
            {Ctrl('R'), cmPageUp},
            {Ctrl('S'), cmCharLeft},
            {Ctrl('T'), cmDelWord},
            {Ctrl('U'), cmUndo},
            {Ctrl('V'), cmInsMode},
            {Ctrl('X'), cmLineDown},
            {0x00150000 | Ctrl('Y'), cmDelLine},
            {kbLeft, cmCharLeft},
            {kbRight, cmCharRight},
            {kbCtrlLeft, cmWordLeft},
            {kbCtrlRight, cmWordRight},
            {kbHome, cmLineStart},
            {kbEnd, cmLineEnd},
            {kbUp, cmLineUp},
            {kbDown, cmLineDown},
            {kbPgUp, cmPageUp},
            {kbPgDn, cmPageDown},
            {kbCtrlHome, cmTextStart},
            {kbCtrlEnd, cmTextEnd},
            {kbIns, cmInsMode},
            {kbDel, cmDelChar},
            {kbShiftIns, cmPaste},
            {kbShiftDel, cmCut},
            {kbCtrlIns, cmCopy},
            {kbCtrlDel, cmClear},
        },
        {
            {'A', cmReplace},
            {'C', cmTextEnd},
            {'D', cmLineEnd},
            {'F', cmFind},
            {'H', cmDelStart},
            {'R', cmTextStart},
            {'S', cmLineStart},
            {'Y', cmDelEnd},
        },
        {
            {'B', cmStartSelect},
            {'C', cmPaste},
            {'H', cmHideSelect},
            {'K', cmCopy},
            {'Y', cmCut},
        },
    };
    return maps[index < 3 ? index : 0];
}

// Lock/Unlock around an edit, also when the edit throws.
class TUpdateLock {
public:
    explicit TUpdateLock(TEditor& e) : FEditor(e) { FEditor.Lock(); }
    ~TUpdateLock() { FEditor.Unlock(); }
    // A copy would unlock twice for one Lock and could let a redraw run in the middle of an edit.
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    TEditor& FEditor;
};

// Text from outside: line feeds alone become carriage return + line feed.
QString ToEditorLines(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A line feed at index 0 has no predecessor to test and also gets its carriage return.
        // Existing pairs and lone carriage returns pass unchanged: "a\nb\r\n" becomes
        // "a\r\nb\r\n".
        if (c == LF && (i == 0 || text.at(i - 1) != CR))
            out += QChar(CR);
        out += c;
    }
    return out;
}

}  // namespace

// Returns the command of the first matching entry, or 0 for none. The low 16 bits, the character,
// must be equal; the high 16 bits, the scan code, count only if the entry has one. So 0x0000000D
// matches Enter with any scan code, while kbBack needs scan code 0x0E as well as character 8.
uint32_t ScanKeyMap(const std::vector<TKeyMapEntry>& map, uint32_t keyCode)
{
    for (const TKeyMapEntry& e : map) {
        if ((e.Key & 0xFFFF) == (keyCode & 0xFFFF) && ((e.Key >> 16) == 0 || (e.Key >> 16) == (keyCode >> 16)))
            return e.Command;
    }
    return 0;
}

// --- TEditor ---

TEditor::TEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, TIndicator* indicator,
                 int32_t bufSize)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), Indicator(indicator), BufSize(bufSize)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    Options |= ofSelectable;
    EventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
    ShowCursor();
    CanUndo = true;
    // Not the virtual InitBuffer: a constructor reaches only its own class.
    AllocBuffer();
    SetBufLen(0);
}

void TEditor::Done()
{
    DoneBuffer();
    TView::Done();
}

void TEditor::InitBuffer()
{
    AllocBuffer();
}

void TEditor::AllocBuffer()
{
    // A negative size would turn into a huge one in the cast to size_t below.
    if (BufSize < 0)
        throw std::bad_alloc();
    Buffer.assign(size_t(BufSize), u'\0');
    IsValid = true;
}

// Drops the pointer to a scroll bar or indicator so that DoUpdate and SetState no longer reach it;
// a null peer drops all three.
void TEditor::ForgetPeer(const TView* peer)
{
    if (!peer || peer == HScrollBar)
        HScrollBar = nullptr;
    if (!peer || peer == VScrollBar)
        VScrollBar = nullptr;
    if (!peer || peer == Indicator)
        Indicator = nullptr;
}

void TEditor::DoneBuffer()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<char16_t>().swap(Buffer);
    IsValid = false;
}

// The buffer here has a fixed size: a request succeeds if it fits into BufSize, and nothing is
// reallocated.
bool TEditor::SetBufSize(int32_t newSize)
{
    return newSize <= BufSize;
}

bool TEditor::Valid(uint32_t)
{
    return IsValid;
}

// Counts carriage returns only, so a CR LF pair is one line. The range must be contiguous in
// memory, so callers pass a piece that does not span the gap.
int32_t TEditor::CountLines(const char16_t* buf, int32_t count)
{
    int32_t lines = 0;
    for (int32_t i = 0; i < count; ++i)
        if (buf[i] == CR)
            ++lines;
    return lines;
}

int32_t TEditor::LineStart(int32_t p) const
{
    // Scan the part before the gap, then after it, without BufChar per cell.
    int32_t i = p;
    while (i > 0) {
        if (BufChar(i - 1) == CR)
            break;
        --i;
    }
    // A line feed after the carriage return belongs to the line end (i < p:
    // also while an insertion has not yet counted its characters in BufLen).
    if (i > 0 && i < p && BufChar(i) == LF)
        ++i;
    return i;
}

// Searches the two halves of the buffer separately, because a single find would run through the
// gap. The result is the position of the carriage return, or BufLen on the last line.
int32_t TEditor::LineEnd(int32_t p) const
{
    if (p < CurPtr) {
        const char16_t* b = Buffer.data();
        const char16_t* hit = std::find(b + p, b + CurPtr, CR);
        if (hit != b + CurPtr)
            return int32_t(hit - b);
        p = CurPtr;
    }
    const char16_t* b = Buffer.data() + GapLen;
    const char16_t* hit = std::find(b + p, b + BufLen, CR);
    return int32_t(hit - b);
}

// Steps over a CR LF pair as one character, so the cursor does not stop between the two; PrevChar
// does the same backwards.
int32_t TEditor::NextChar(int32_t p) const
{
    if (p >= BufLen)
        return BufLen;
    ++p;
    if (p < BufLen && BufChar(p - 1) == CR && BufChar(p) == LF)
        ++p;
    return p;
}

int32_t TEditor::PrevChar(int32_t p) const
{
    if (p <= 0)
        return 0;
    --p;
    if (p > 0 && BufChar(p) == LF && BufChar(p - 1) == CR)
        --p;
    return p;
}

int32_t TEditor::NextWord(int32_t p) const
{
    while (p < BufLen && WordChar(BufChar(p)))
        p = NextChar(p);
    while (p < BufLen && !WordChar(BufChar(p)))
        p = NextChar(p);
    return p;
}

// Looks at the character before p each time: first skips back over separators, then over the word,
// and so ends on the word's first character.
int32_t TEditor::PrevWord(int32_t p) const
{
    while (p > 0 && !WordChar(BufChar(PrevChar(p))))
        p = PrevChar(p);
    while (p > 0 && WordChar(BufChar(PrevChar(p))))
        p = PrevChar(p);
    return p;
}

// Keeps the screen column rather than the character offset, so tabs do not shift the cursor
// sideways. Moving stops at the first or last line; there the column is looked up again, which is
// why a blocked move returns p itself.
int32_t TEditor::LineMove(int32_t p, int32_t count) const
{
    const int32_t start = LineStart(p);
    const int32_t pos = CharPos(start, p);
    p = start;
    for (; count < 0 && p > 0; ++count)
        p = PrevLine(p);
    for (; count > 0; --count) {
        const int32_t end = LineEnd(p);
        if (end >= BufLen)
            break;
        p = NextChar(end);
    }
    return CharPtr(p, pos);
}

int32_t TEditor::CharPos(int32_t p, int32_t target) const
{
    int32_t pos = 0;
    for (; p < target; ++p) {
        // Setting the low three bits and then adding one moves to the next multiple of 8: a tab at
        // column 3 goes to 7, then 8.
        if (BufChar(p) == u'\t')
            pos |= 7;
        ++pos;
    }
    return pos;
}

// The reverse of CharPos: finds the character at a column, stopping at the line end if the line is
// shorter.
int32_t TEditor::CharPtr(int32_t p, int32_t target) const
{
    int32_t pos = 0;
    while (pos < target && p < BufLen && BufChar(p) != CR) {
        if (BufChar(p) == u'\t')
            pos |= 7;
        ++pos;
        ++p;
    }
    // The column lies inside a tab, so step back onto it. With a tab at column 0 and target 3, pos
    // jumps to 8 and p returns to the tab.
    if (pos > target)
        --p;
    return p;
}

// Starts afresh with a text that already lies in the last length cells of Buffer. With the cursor
// at 0 the whole gap comes first, so the text must be put there before this call, and length must
// not exceed BufSize.
void TEditor::SetBufLen(int32_t length)
{
    BufLen = length;
    GapLen = BufSize - length;
    SelStart = SelEnd = CurPtr = 0;
    CurPos = {0, 0};
    Delta = {0, 0};
    Limit.X = MaxLineLength;
    Limit.Y = CountLines(Buffer.data() + GapLen, BufLen) + 1;
    DrawLine = DrawPtr = 0;
    DelCount = InsCount = 0;
    Modified = false;
    Update(ufView);
}

// Sets the selection and puts the cursor at its start or its end. The cursor marks the gap, so
// moving it carries the characters in between across the gap; CurPos.Y changes by the line ends
// among them.
void TEditor::SetSelect(int32_t newStart, int32_t newEnd, bool curStart)
{
    const int32_t p = curStart ? newStart : newEnd;
    uint8_t flags = ufUpdate;
    // Old and new selection both empty means only the cursor moved, and no text needs repainting.
    if ((newStart != SelStart || newEnd != SelEnd) && (newStart != newEnd || SelStart != SelEnd))
        flags = ufView;
    if (p != CurPtr) {
        char16_t* b = Buffer.data();
        if (p > CurPtr) {
            const int32_t l = p - CurPtr;
            std::memmove(b + CurPtr, b + CurPtr + GapLen, size_t(l) * sizeof(char16_t));
            CurPos.Y += CountLines(b + CurPtr, l);
            CurPtr = p;
        } else {
            const int32_t l = CurPtr - p;
            CurPtr = p;
            // Count before the move: the characters are still contiguous in front of the gap here.
            CurPos.Y -= CountLines(b + CurPtr, l);
            std::memmove(b + CurPtr + GapLen, b + CurPtr, size_t(l) * sizeof(char16_t));
        }
        DrawLine = CurPos.Y;
        DrawPtr = LineStart(p);
        CurPos.X = CharPos(DrawPtr, p);
        // Moving characters across the gap can overwrite the deleted ones kept at its end, and
        // InsCount refers to the old cursor position, so undo starts again. A call that leaves the
        // cursor in place keeps both counts.
        DelCount = InsCount = 0;
        SetBufSize(BufLen);
    }
    SelStart = newStart;
    SelEnd = newEnd;
    Update(flags);
}

// Moves the cursor to p. With smExtend the selection end opposite the cursor stays as the anchor;
// without it the anchor is p and the selection becomes empty. With smDouble both ends are widened
// to line starts, so whole lines are selected.
void TEditor::SetCurPtr(int32_t p, uint8_t selectMode)
{
    int32_t anchor;
    if (!(selectMode & smExtend))
        anchor = p;
    else if (CurPtr == SelStart)
        anchor = SelEnd;
    else
        anchor = SelStart;
    if (p < anchor) {
        if (selectMode & smDouble) {
            p = PrevLine(NextLine(p));
            anchor = NextLine(PrevLine(anchor));
        }
        SetSelect(p, anchor, true);
    } else {
        if (selectMode & smDouble) {
            p = NextLine(p);
            anchor = PrevLine(NextLine(anchor));
        }
        SetSelect(anchor, p, false);
    }
}

// Replaces the selection with length characters; the other edits go through here. An empty
// selection and zero length change nothing. With allowUndo the deleted characters join those kept
// at the end of the gap. With selectText the new text stays selected.
bool TEditor::InsertBuffer(const char16_t* source, int32_t offset, int32_t length, bool allowUndo, bool selectText)
{
    Selecting = false;
    const int32_t selLen = SelEnd - SelStart;
    if (selLen == 0 && length == 0)
        return true;
    int32_t delLen = 0;
    if (allowUndo) {
        // With the cursor at the start, the whole selection is old text and is kept. With the
        // cursor at the end, its last InsCount characters were typed since the cursor last moved,
        // and undo need not restore them: with 5 selected and InsCount 3, only 2 are kept.
        if (CurPtr == SelStart)
            delLen = selLen;
        else if (selLen > InsCount)
            delLen = selLen - InsCount;
    }
    // The kept characters take room in the gap too, so they count. The sum is 64-bit so that it
    // cannot wrap before the test against INT32_MAX. This runs before Buffer changes, so on
    // failure the text is intact and only the selection is dropped.
    const int64_t newSize = int64_t(BufLen) + DelCount - selLen + delLen + length;
    if (newSize > int64_t(BufLen) + DelCount && (newSize > INT32_MAX || !SetBufSize(int32_t(newSize)))) {
        SetSelect(CurPtr, CurPtr, true);
        throw std::bad_alloc();
    }
    char16_t* b = Buffer.data();
    const int32_t selLines = CountLines(b + BufPtr(SelStart), selLen);
    // The selection lies in front of the gap: its kept part must be copied to just before the
    // characters already kept, and the cursor goes back to SelStart. In the other case it lies
    // right behind the gap and joins the kept characters merely by GapLen growing.
    if (CurPtr == SelEnd) {
        if (allowUndo) {
            if (delLen > 0)
                std::memmove(b + CurPtr + GapLen - DelCount - delLen, b + SelStart, size_t(delLen) * sizeof(char16_t));
            InsCount -= selLen - delLen;
        }
        CurPtr = SelStart;
        CurPos.Y -= selLines;
    }
    // The view begins below the cursor line, so the removed lines were above it; move up by as
    // many, but not past the cursor.
    if (Delta.Y > CurPos.Y) {
        Delta.Y -= selLines;
        if (Delta.Y < CurPos.Y)
            Delta.Y = CurPos.Y;
    }
    // Deletions pass a null source with length 0, so source is touched only when there is
    // something to copy.
    if (length > 0)
        std::memmove(b + CurPtr, source + offset, size_t(length) * sizeof(char16_t));
    const int32_t lines = CountLines(b + CurPtr, length);
    CurPtr += length;
    CurPos.Y += lines;
    DrawLine = CurPos.Y;
    DrawPtr = LineStart(CurPtr);
    CurPos.X = CharPos(DrawPtr, CurPtr);
    if (!selectText)
        SelStart = CurPtr;
    SelEnd = CurPtr;
    // Only now do the sizes take in the change; the steps above read text in front of the cursor,
    // which does not depend on GapLen.
    BufLen += length - selLen;
    GapLen -= length - selLen;
    if (allowUndo) {
        DelCount += delLen;
        InsCount += length;
    }
    Limit.Y += lines - selLines;
    Delta.Y = std::max(0, std::min(Delta.Y, Limit.Y - Size.Y));
    Modified = true;
    SetBufSize(BufLen + DelCount);
    // If no line end came or went, the other rows are unchanged and the cursor row alone is
    // redrawn.
    Update(selLines == 0 && lines == 0 ? ufLine : ufView);
    return true;
}

bool TEditor::InsertText(const char16_t* text, int32_t length, bool selectText)
{
    return InsertBuffer(text, 0, length, CanUndo, selectText);
}

// The selection is first copied into a string, so the source may be this same editor.
void TEditor::InsertFrom(TEditor* editor)
{
    if (!editor)
        return;
    const QString text = editor->GetSelectionText();
    InsertBuffer(reinterpret_cast<const char16_t*>(text.utf16()), 0, int32_t(text.size()), CanUndo, false);
}

void TEditor::DeleteSelect()
{
    InsertText(nullptr, 0, false);
}

// Deletes from startPtr to endPtr, which must enclose the cursor, or just the selection if there
// is one and delSelect is set. It works in two halves so that the cursor never moves before a
// deletion and the undo counts survive. With the cursor at 5 and a range of 3 to 7, it removes 5
// to 7, then 3 to 5.
void TEditor::DeleteRange(int32_t startPtr, int32_t endPtr, bool delSelect)
{
    if (HasSelection() && delSelect)
        DeleteSelect();
    else {
        SetSelect(CurPtr, endPtr, true);
        DeleteSelect();
        SetSelect(startPtr, CurPtr, false);
        DeleteSelect();
    }
}

QString TEditor::GetSelectionText() const
{
    QString s;
    s.reserve(SelEnd - SelStart);
    for (int32_t p = SelStart; p < SelEnd; ++p)
        s += QChar(BufChar(p));
    return s;
}

QString TEditor::GetText() const
{
    QString s;
    s.reserve(BufLen);
    s.append(reinterpret_cast<const QChar*>(Buffer.data()), CurPtr);
    s.append(reinterpret_cast<const QChar*>(Buffer.data() + CurPtr + GapLen), BufLen - CurPtr);
    return s;
}

// Selects what was typed since the cursor last moved and replaces it with the kept characters,
// which end up selected. Both counts are zeroed first, so a second call does nothing.
void TEditor::Undo()
{
    if (DelCount == 0 && InsCount == 0)
        return;
    SelStart = CurPtr - InsCount;
    SelEnd = CurPtr;
    const int32_t length = DelCount;
    // The kept characters lie at the end of the gap, which the insertion reuses.
    const std::vector<char16_t> kept(Buffer.begin() + CurPtr + GapLen - length, Buffer.begin() + CurPtr + GapLen);
    DelCount = InsCount = 0;
    InsertBuffer(kept.data(), 0, length, false, true);
}

void TEditor::NewLine()
{
    const int32_t p = LineStart(CurPtr);
    int32_t i = p;
    // Buffer can be indexed directly here, since positions below CurPtr lie in front of the gap.
    while (i < CurPtr && (Buffer[size_t(i)] == u' ' || Buffer[size_t(i)] == u'\t'))
        ++i;
    static const char16_t crLf[2] = {CR, LF};
    InsertText(crLf, 2, false);
    if (AutoIndent && i > p) {
        const std::vector<char16_t> indent(Buffer.begin() + p, Buffer.begin() + i);
        InsertText(indent.data(), i - p, false);
    }
}

void TEditor::StartSelect()
{
    HideSelect();
    // Set after HideSelect, which clears it.
    Selecting = true;
}

void TEditor::HideSelect()
{
    Selecting = false;
    SetSelect(CurPtr, CurPtr, false);
}

void TEditor::ToggleInsMode()
{
    Overwrite = !Overwrite;
    SetState(sfCursorIns, !GetState(sfCursorIns));
}

void TEditor::ScrollTo(int32_t x, int32_t y)
{
    x = std::max(0, std::min(x, Limit.X - Size.X));
    y = std::max(0, std::min(y, Limit.Y - Size.Y));
    if (x != Delta.X || y != Delta.Y) {
        Delta = {x, y};
        Update(ufView);
    }
}

void TEditor::TrackCursor(bool center)
{
    if (center)
        ScrollTo(CurPos.X - Size.X + 1, CurPos.Y - Size.Y / 2);
    else
        ScrollTo(std::max(CurPos.X - Size.X + 1, std::min(Delta.X, CurPos.X)),
                 std::max(CurPos.Y - Size.Y + 1, std::min(Delta.Y, CurPos.Y)));
}

void TEditor::Unlock()
{
    if (LockCount > 0) {
        --LockCount;
        if (LockCount == 0)
            DoUpdate();
    }
}

// Flags add up while a lock is held, so several changes in one edit end in a single DoUpdate from
// the last Unlock.
void TEditor::Update(uint8_t flags)
{
    UpdateFlags |= flags;
    if (LockCount == 0)
        DoUpdate();
}

void TEditor::DoUpdate()
{
    if (UpdateFlags == 0)
        return;
    SetCursor(CurPos.X - Delta.X, CurPos.Y - Delta.Y);
    // A full redraw includes the cursor row, so ufLine matters only without ufView.
    if (UpdateFlags & ufView)
        DrawView();
    else if ((UpdateFlags & ufLine) && Exposed())
        DrawLines(CurPos.Y - Delta.Y, 1, LineStart(CurPtr));
    if (HScrollBar)
        HScrollBar->SetParams(Delta.X, 0, Limit.X - Size.X, Size.X / 2, 1);
    if (VScrollBar)
        VScrollBar->SetParams(Delta.Y, 0, Limit.Y - Size.Y, Size.Y - 1, 1);
    if (Indicator)
        Indicator->SetValue(CurPos, Modified);
    if (State & sfActive)
        UpdateCommands();
    UpdateFlags = 0;
}

// DrawPtr is the start of line DrawLine. Both are moved by the difference to the top row, which
// spares a scan from the start of the text; an edit leaves them on the cursor line.
void TEditor::Draw()
{
    if (DrawLine != Delta.Y) {
        DrawPtr = LineMove(DrawPtr, Delta.Y - DrawLine);
        DrawLine = Delta.Y;
    }
    DrawLines(0, Size.Y, DrawPtr);
}

void TEditor::DrawLines(int y, int count, int32_t linePtr)
{
    const uint16_t colors = GetColor(0x0201);
    const uint16_t currentColors = GetColor(0x0203);
    const bool focused = GetState(sfFocused);
    const int width = Delta.X + Size.X;
    // Rows are formatted from column 0, not from Delta.X, because tab stops count from the line
    // start; WriteBuf then gets the part from Delta.X on.
    TDrawBuffer b(size_t(std::max(width, 0)));
    for (; count > 0; --count, ++y) {
        const bool current = focused && y == CurPos.Y - Delta.Y;
        FormatLine(b, linePtr, width, current ? currentColors : colors);
        WriteBuf(0, y, Size.X, 1, b.data() + Delta.X);
        // Rows past the text stay blank: NextLine stops at the end.
        linePtr = linePtr >= BufLen ? BufLen + 1 : NextLine(linePtr);
    }
}

// Fills b up to width with one line. The low byte of colors is for normal text, the high byte for
// the selection. A p beyond BufLen gives a blank row.
void TEditor::FormatLine(TDrawBuffer& b, int32_t p, int width, uint16_t colors)
{
    const uint8_t normal = uint8_t(colors), selected = uint8_t(colors >> 8);
    int x = 0;
    if (p <= BufLen) {
        while (p < BufLen && x < width) {
            const char16_t c = BufChar(p);
            if (c == CR)
                break;
            const uint8_t attr = (p >= SelStart && p < SelEnd) ? selected : normal;
            if (c == u'\t') {
                // A tab fills cells up to the next multiple of 8 but stops at width, so it cannot
                // write past the buffer.
                do
                    b[size_t(x++)] = {u' ', attr};
                while (x < width && x % 8 != 0);
            } else
                b[size_t(x++)] = {c, attr};
            ++p;
        }
    }
    for (; x < width; ++x)
        b[size_t(x)] = {u' ', normal};
}

// Points outside the view are pulled to its edge. Lines are counted from DrawLine, so the result
// holds even if no redraw has yet brought DrawLine to the top row.
int32_t TEditor::GetMousePtr(TPoint m)
{
    TPoint mouse = MakeLocal(m);
    mouse.X = std::max(0, std::min(mouse.X, Size.X - 1));
    mouse.Y = std::max(0, std::min(mouse.Y, Size.Y - 1));
    return CharPtr(LineMove(DrawPtr, mouse.Y + Delta.Y - DrawLine), mouse.X + Delta.X);
}

void TEditor::ChangeBounds(const TRect& bounds, bool)
{
    SetBounds(bounds);
    Delta.X = std::max(0, std::min(Delta.X, Limit.X - Size.X));
    Delta.Y = std::max(0, std::min(Delta.Y, Limit.Y - Size.Y));
    Update(ufView);
}

void TEditor::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    // The scroll bars and the indicator are shown only while this editor is the selected view.
    if ((aState & sfSelected) || ((aState & sfFocused) && GetState(sfSelected))) {
        for (TView* v : {static_cast<TView*>(HScrollBar), static_cast<TView*>(VScrollBar),
                         static_cast<TView*>(Indicator)}) {
            if (!v)
                continue;
            if (GetState(sfSelected))
                v->Show();
            else
                v->Hide();
        }
        UpdateCommands();
    }
    if (aState & sfActive)
        UpdateCommands();
    // Draws what is still pending; with no flags set DoUpdate returns at once.
    if ((aState & sfExposed) && enable && LockCount == 0)
        DoUpdate();
}

// An inactive editor can only disable a command, not enable it.
void TEditor::SetCmdState(uint32_t command, bool enable)
{
    if (enable && (State & sfActive))
        EnableCommand(command);
    else
        DisableCommand(command);
}

void TEditor::UpdateCommands()
{
    SetCmdState(cmUndo, DelCount != 0 || InsCount != 0);
    SetCmdState(cmCut, HasSelection());
    SetCmdState(cmCopy, HasSelection());
    SetCmdState(cmPaste, !TvClipboardGetText().isEmpty());
    SetCmdState(cmClear, HasSelection());
    SetCmdState(cmFind, true);
    SetCmdState(cmReplace, true);
    SetCmdState(cmSearchAgain, true);
}

void TEditor::ClipCopy()
{
    if (HasSelection())
        TvClipboardSetText(GetSelectionText());
}

void TEditor::ClipCut()
{
    // Without this test an empty selection would still reach DeleteSelect; the clipboard is left
    // alone as well.
    if (!HasSelection())
        return;
    ClipCopy();
    DeleteSelect();
}

void TEditor::ClipPaste()
{
    const QString text = TvClipboardGetText();
    if (!text.isEmpty())
        InsertText(ToEditorLines(text), false);
}

// Turns a key into a command event, or swallows the first key of a two-key command and remembers
// its table in KeyState. A key without a command stays a key event and may be typed as text.
void TEditor::ConvertEvent(TEvent& event)
{
    if (event.What != evKeyDown)
        return;
    // With Shift, keypad keys can carry a digit. Clearing it makes the key match its cursor entry:
    // scan code 0x47 with '7' becomes kbHome.
    if ((event.ShiftState & kbShiftBits) && event.ScanCode >= 0x47 && event.ScanCode <= 0x51)
        event.CharCode = 0;
    uint32_t key = event.KeyCode;
    if (KeyState != 0) {
        const uint32_t c = key & 0xFFFF;
        // The second key may be typed with Ctrl, in lower case or in upper case: 0x03 + 0x40 and
        // 0x63 - 0x20 both give 0x43, 'C'.
        if (c >= 0x01 && c <= 0x1A)
            key += 0x40;
        else if (c >= 0x61 && c <= 0x7A)
            key -= 0x20;
    }
    const uint32_t command = ScanKeyMap(KeyMap(KeyState), key);
    // Reset before the result is looked at, so an unknown second key also ends the two-key
    // command.
    KeyState = 0;
    if (command == 0)
        return;
    if ((command & 0xFF00) == 0xFF00) {
        KeyState = command & 0xFF;
        ClearEvent(event);
    } else {
        event.What = evCommand;
        event.Command = command;
        event.InfoPtr = nullptr;
    }
}

void TEditor::LineMoveCommand(int32_t count, uint8_t selectMode)
{
    const int32_t p = LineMove(CurPtr, count);
    // The move was blocked at the first or last line; the owner is told, so that it can react. The
    // page commands call LineMove directly and send no such message.
    if (p == CurPtr && count != 0) {
        Message(Owner, evBroadcast, count < 0 ? cmEditorLineUpAtStart : cmEditorLineDownAtEnd, this);
        return;
    }
    SetCurPtr(p, selectMode);
}

void TEditor::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    // Read before ConvertEvent, which writes the command fields over the same union memory as
    // ShiftState.
    const bool shiftHeld = event.What == evKeyDown && (event.ShiftState & kbShiftBits);
    ConvertEvent(event);
    const bool centerCursor = !CursorVisible();
    uint8_t selectMode = (Selecting || shiftHeld) ? smExtend : 0;
    switch (event.What) {
    case evMouseDown: {
        if (event.Double)
            selectMode |= smDouble;
        do {
            // The lock ends with each pass, before MouseEvent is called, so the view is redrawn
            // while the mouse is being dragged.
            TUpdateLock lock(*this);
            if (event.What == evMouseAuto) {
                const TPoint mouse = MakeLocal(event.Where);
                TPoint d = Delta;
                if (mouse.X < 0) --d.X;
                if (mouse.X >= Size.X) ++d.X;
                if (mouse.Y < 0) --d.Y;
                if (mouse.Y >= Size.Y) ++d.Y;
                ScrollTo(d.X, d.Y);
            }
            SetCurPtr(GetMousePtr(event.Where), selectMode);
            // The first pass sets the anchor; later ones extend the selection from it.
            selectMode |= smExtend;
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        break;
    }
    case evKeyDown: {
        // Returning without ClearEvent leaves the key for other views.
        if (event.CharCode == 0 || !IsInputChar(QChar(event.CharCode)))
            return;
        TUpdateLock lock(*this);
        // Overwriting selects the next character so that InsertText replaces it. At a line end
        // nothing is selected, which keeps the line break.
        if (Overwrite && !HasSelection() && CurPtr != LineEnd(CurPtr))
            SelEnd = NextChar(CurPtr);
        const char16_t c = event.CharCode;
        InsertText(&c, 1, false);
        TrackCursor(centerCursor);
        break;
    }
    case evCommand: {
        switch (event.Command) {
        // These three run outside the lock below, since a held lock would keep a found match from
        // being shown while a dialog is open.
        case cmFind: Find(); break;
        case cmReplace: Replace(); break;
        case cmSearchAgain: DoSearchReplace(); break;
        default: {
            TUpdateLock lock(*this);
            switch (event.Command) {
            case cmCut: ClipCut(); break;
            case cmCopy: ClipCopy(); break;
            case cmPaste: ClipPaste(); break;
            case cmUndo: Undo(); break;
            case cmClear: DeleteSelect(); break;
            case cmCharLeft: SetCurPtr(PrevChar(CurPtr), selectMode); break;
            case cmCharRight: SetCurPtr(NextChar(CurPtr), selectMode); break;
            case cmWordLeft: SetCurPtr(PrevWord(CurPtr), selectMode); break;
            case cmWordRight: SetCurPtr(NextWord(CurPtr), selectMode); break;
            case cmLineStart: SetCurPtr(LineStart(CurPtr), selectMode); break;
            case cmLineEnd: SetCurPtr(LineEnd(CurPtr), selectMode); break;
            case cmLineUp: LineMoveCommand(-1, selectMode); break;
            case cmLineDown: LineMoveCommand(1, selectMode); break;
            case cmPageUp: SetCurPtr(LineMove(CurPtr, -(Size.Y - 1)), selectMode); break;
            case cmPageDown: SetCurPtr(LineMove(CurPtr, Size.Y - 1), selectMode); break;
            case cmTextStart: SetCurPtr(0, selectMode); break;
            case cmTextEnd: SetCurPtr(BufLen, selectMode); break;
            case cmNewLine: NewLine(); break;
            case cmBackSpace: DeleteRange(PrevChar(CurPtr), CurPtr, true); break;
            case cmDelChar: DeleteRange(CurPtr, NextChar(CurPtr), true); break;
            case cmDelWord: DeleteRange(CurPtr, NextWord(CurPtr), false); break;
            case cmDelStart: DeleteRange(LineStart(CurPtr), CurPtr, false); break;
            case cmDelEnd: DeleteRange(CurPtr, LineEnd(CurPtr), false); break;
            case cmDelLine: DeleteRange(LineStart(CurPtr), NextLine(CurPtr), false); break;
            case cmInsMode: ToggleInsMode(); break;
            case cmStartSelect: StartSelect(); break;
            case cmHideSelect: HideSelect(); break;
            case cmIndentMode: AutoIndent = !AutoIndent; break;
            case cmSelectAll: SetSelect(0, BufLen, false); Update(ufView); break;
            // Leaves an unknown command uncleared for others; the lock is still released on
            // return.
            default: return;
            }
            TrackCursor(centerCursor);
            break;
        }
        }
        break;
    }
    case evBroadcast:
        if (event.Command == cmScrollBarChanged && event.InfoPtr
            && (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
            CheckScrollBar(HScrollBar, Delta.X);
            CheckScrollBar(VScrollBar, Delta.Y);
        } else
            return;
        break;
    default:
        return;
    }
    ClearEvent(event);
}

void TEditor::CheckScrollBar(TScrollBar* bar, int32_t& delta)
{
    if (bar && bar->Value != delta) {
        delta = bar->Value;
        Update(ufView);
    }
}

// --- search and replace ---

bool TEditor::Search(const QString& findStr, uint16_t opts)
{
    const int32_t n = int32_t(findStr.size());
    if (n == 0)
        return false;
    const bool caseSensitive = opts & efCaseSensitive;
    // Case is folded for a to z only; other letters must match exactly.
    auto upper = [caseSensitive](char16_t c) -> char16_t {
        return (!caseSensitive && c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    };
    for (int32_t i = CurPtr; i + n <= BufLen; ++i) {
        int32_t k = 0;
        while (k < n && upper(BufChar(i + k)) == upper(findStr.at(k).unicode()))
            ++k;
        if (k < n)
            continue;
        // The start and the end of the text count as word boundaries.
        if ((opts & efWholeWordsOnly)
            && ((i != 0 && WordChar(BufChar(i - 1))) || (i + n != BufLen && WordChar(BufChar(i + n)))))
            continue;
        TUpdateLock lock(*this);
        // The cursor goes behind the match, where the next search begins. After a replacement it
        // stands behind the new text, so replacing "a" with "aa" does not find its own result
        // again.
        SetSelect(i, i + n, false);
        TrackCursor(!CursorVisible());
        return true;
    }
    return false;
}

// A plain search runs once, because i stays cmCancel. With efReplaceAll the loop runs until
// nothing is found or the prompt is cancelled; an answer other than cmYes or cmCancel skips that
// match.
void TEditor::DoSearchReplace()
{
    uint32_t i;
    do {
        i = cmCancel;
        if (!Search(FindStr, EditorFlags)) {
            // Replacing everything ends with a failed search as a matter of course, so no message
            // is shown then.
            if ((EditorFlags & (efReplaceAll | efDoReplace)) != (efReplaceAll | efDoReplace))
                EditorDialog(edSearchFailed, nullptr);
        } else if (EditorFlags & efDoReplace) {
            i = cmYes;
            if (EditorFlags & efPromptOnReplace) {
                TPoint c = MakeGlobal(Cursor);
                i = EditorDialog(edReplacePrompt, &c);
            }
            if (i == cmYes) {
                TUpdateLock lock(*this);
                InsertText(ReplaceStr, false);
                TrackCursor(false);
            }
        }
    } while (i != cmCancel && (EditorFlags & efReplaceAll));
}

void TEditor::Find()
{
    TFindDialogRec rec;
    rec.Find = FindStr.left(MaxFindStrLen);
    rec.Options = EditorFlags;
    // The dialog works on a copy, so cancelling leaves the shared strings and flags unchanged.
    if (EditorDialog(edFind, &rec) != cmCancel) {
        FindStr = rec.Find.left(MaxFindStrLen);
        EditorFlags = rec.Options & ~efDoReplace;
        DoSearchReplace();
    }
}

void TEditor::Replace()
{
    TReplaceDialogRec rec;
    rec.Find = FindStr.left(MaxFindStrLen);
    rec.Replace = ReplaceStr.left(MaxFindStrLen);
    rec.Options = EditorFlags;
    if (EditorDialog(edReplace, &rec) != cmCancel) {
        FindStr = rec.Find.left(MaxFindStrLen);
        ReplaceStr = rec.Replace.left(MaxFindStrLen);
        EditorFlags = rec.Options | efDoReplace;
        DoSearchReplace();
    }
}

// --- TMemo ---

void TMemo::GetData(void* rec)
{
    // The record is a 4-byte character count followed by the text at 2 bytes each, without the
    // gap. It must have room for DataSize() bytes, and the unused rest is zeroed.
    auto* bytes = static_cast<uint8_t*>(rec);
    std::memset(bytes, 0, size_t(DataSize()));
    std::memcpy(bytes, &BufLen, 4);
    auto* text = bytes + 4;
    std::memcpy(text, Buffer.data(), size_t(CurPtr) * 2);
    std::memcpy(text + size_t(CurPtr) * 2, Buffer.data() + CurPtr + GapLen, size_t(BufLen - CurPtr) * 2);
}

void TMemo::SetData(const void* rec)
{
    const auto* bytes = static_cast<const uint8_t*>(rec);
    int32_t length;
    std::memcpy(&length, bytes, 4);
    // The count is limited to 0 to BufSize, so a longer text is cut off at the end.
    length = std::max(0, std::min(length, BufSize));
    std::memcpy(Buffer.data() + (BufSize - length), bytes + 4, size_t(length) * 2);
    SetBufLen(length);
}

void TMemo::HandleEvent(TEvent& event)
{
    // Tab is left unhandled, so the owner can use it, and it is not inserted as text.
    if (event.What == evKeyDown && event.KeyCode == kbTab)
        return;
    TEditor::HandleEvent(event);
}

}  // namespace tv
