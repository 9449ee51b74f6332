/*
 * Adds lists that take their rows from a data interface, an input line, combo box and display
 * texts built on them, and check boxes and radio buttons whose record field is decimal text.
 * StringToBuf and StrFromBuf define the text field, a character count followed by UTF-16 units,
 * and the GetData and SetData pairs that use them must agree on its layout and size. In the lists,
 * drawing, cursor and incremental search share SearchCol, SearchLen and LastSearchItem, so a
 * change of focus or column has to keep these in step. The combo box runs its own popup window
 * modally and takes over the focused row only when that window ends with cmOK.
 */
#include "textui/DialogsExt.h"

#include "textui/App.h"
#include "textui/Drivers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace tv {

// The field is a 4-byte count if withCount is set, then two bytes for each UTF-16 unit, with no
// terminator. A positive size limits the text and the rest of the field is zeroed; with a size of
// 0 or less there is no limit and the caller must provide room for the whole text. With size 8 and
// a count, "abc" is cut to (8 - 4) / 2 = 2 characters.
int32_t StringToBuf(const QString& text, void* buffer, int32_t size, bool withCount)
{
    auto* out = static_cast<char*>(buffer);
    if (text.isEmpty()) {
        // An empty text clears the whole field, or just the count when no size is given. The
        // result is 0 here although bytes were written.
        if (size > 0)
            std::memset(out, 0, size_t(size));
        else if (withCount)
            std::memset(out, 0, 4);
        return 0;
    }
    const int32_t head = withCount ? 4 : 0;
    int32_t count = int32_t(text.size());
    if (size > 0)
        count = std::min(count, std::max(0, (size - head) / 2));
    if (withCount)
        std::memcpy(out, &count, 4);
    std::memcpy(out + head, text.utf16(), size_t(count) * 2);
    const int32_t written = head + count * 2;
    if (size > written)
        std::memset(out + written, 0, size_t(size - written));
    // The count prefix is included but the zero filling is not: "ab" with a count gives 4 + 2 * 2
    // = 8.
    return written;
}

// Reads the counted form of StringToBuf. A positive size caps the stored count, so a field of 24
// bytes yields at most (24 - 4) / 2 = 10 characters whatever its count says. With a size of 0 or
// less the count is taken as it stands.
QString StrFromBuf(const void* buffer, int32_t size)
{
    const auto* in = static_cast<const char*>(buffer);
    int32_t count = 0;
    std::memcpy(&count, in, 4);
    if (count <= 0)
        return QString();
    if (size > 0)
        count = std::min(count, std::max(0, (size - 4) / 2));
    QString text(qsizetype(count), Qt::Uninitialized);
    std::memcpy(text.data(), in + 4, size_t(count) * 2);
    return text;
}

// For characters without a count prefix; the length comes from the caller, and zero or a negative
// one gives an empty text.
QString StrFromBuf_2(const char16_t* chars, int32_t count)
{
    if (count <= 0)
        return QString();
    return QString(reinterpret_cast<const QChar*>(chars), count);
}

}  // namespace tv

namespace tv {

namespace {

// Drawn between the list's columns, and also looked for inside an item's text, where it separates
// the search columns.
constexpr char16_t ColumnDivider = u'\u2502';

bool IsSearchLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' ';
}

}  // namespace

// --- TListBoxIntf ---

TListBoxIntf::TListBoxIntf(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar)
{
    TListViewer::SetRange(0);
}

int32_t TListBoxIntf::GetCount()
{
    return Data ? Data->GetCount() : 0;
}

QString TListBoxIntf::GetText(int32_t item, int maxLen)
{
    return Data ? Data->GetText(item, maxLen) : QString();
}

void TListBoxIntf::ResetSearch()
{
    SearchLen = 0;
    // No row has this index, so the next SearchKey sees a different focused row and starts with an
    // empty prefix.
    LastSearchItem = -1;
}

void TListBoxIntf::SetList(const IPtr<IListBoxData>& data)
{
    // Setting the same list again does nothing. When the contents of the current list have
    // changed, UpdateRange is the call that picks up the new count.
    if (data == Data)
        return;
    // Data must be replaced before SetRange, because GetCount asks the current Data.
    Data = data;
    SetRange(GetCount());
    DrawView();
    ResetSearch();
}

void TListBoxIntf::UpdateRange()
{
    SetRange(GetCount());
    DrawView();
}

void TListBoxIntf::SetSearchOffset(int cells)
{
    SearchOffset = int16_t(cells);
}

void TListBoxIntf::GetData(void* rec)
{
    // Field by field: the padding of the record is written as zeros.
    std::memset(rec, 0, sizeof(TListBoxIntfExtRec));
    // The record carries a bare pointer, so it does not keep the list alive by itself.
    IListBoxData* list = Data.get();
    std::memcpy(static_cast<char*>(rec) + offsetof(TListBoxIntfExtRec, List), &list, sizeof list);
    std::memcpy(static_cast<char*>(rec) + offsetof(TListBoxIntfExtRec, Selection), &Focused, sizeof Focused);
}

void TListBoxIntf::SetData(const void* rec)
{
    TListBoxIntfExtRec r;
    std::memcpy(&r, rec, sizeof r);
    // The list goes in before the focus, so that the selection is applied to the new list's range
    // and not to the old one's.
    SetList(IPtr<IListBoxData>(r.List));
    FocusItemNum(r.Selection);
    DrawView();
}

void TListBoxIntf::FocusItem(int32_t item)
{
    const int32_t old = Focused;
    // A move to another row abandons the typed prefix. SearchKey turns FocusByUser off around its
    // own move, otherwise each match would wipe out the prefix that found it.
    if (item != Focused && FocusByUser)
        ResetSearch();
    TListViewer::FocusItem(item);
    if (old != Focused)
        DrawView();
}

// Places the cursor just after the matched prefix. SearchCol is 1-based, which also accounts for
// the blank cell in front of the text. With Size 40 x 10, two columns, TopItem 0, Focused 13,
// SearchCol 1, SearchLen 2 and no offset: column 13 / 10 = 1, x = 1 * 21 + 1 + 2 = 24, y = 3.
void TListBoxIntf::UpdateCursor()
{
    if (Size.Y <= 0)
        return;
    const int32_t rel = Focused - TopItem;
    const int x = (rel / Size.Y) * (Size.X / NumCols + 1) + SearchCol + SearchLen + SearchOffset;
    SetCursor(x, rel % Size.Y);
}

void TListBoxIntf::Draw()
{
    TListViewer::Draw();
    if (SearchEnabled && Range > 0) {
        UpdateCursor();
        ShowCursor();
    } else
        HideCursor();
}

// Moves SearchCol to the first character after the next divider of the focused row. The found
// index is 0-based and SearchCol 1-based, hence the + 2: in "ab│cd│ef" the divider at index 2
// takes SearchCol from 1 to 4, and the one at 5 takes it on to 7. Without a further divider
// nothing changes and the result is false.
bool TListBoxIntf::MoveColumnRight()
{
    const QString text = GetText(Focused, 255);
    const qsizetype at = text.indexOf(ColumnDivider, SearchCol - 1);
    if (at < 0)
        return false;
    SearchCol = int16_t(at + 2);
    return true;
}

bool TListBoxIntf::MoveColumnLeft()
{
    if (SearchCol <= 1)
        return false;
    const QString text = GetText(Focused, 255);
    // The divider before the current column is at SearchCol - 2 (0-based);
    // the previous column starts after the one before it.
    const qsizetype from = SearchCol - 3;
    // A negative start would make lastIndexOf count from the end of the text, so it is kept out.
    // In "ab│cd│ef" SearchCol 7 searches back from index 4, finds 2 and gives 4; from 4 nothing is
    // found and the column becomes 1.
    const qsizetype at = from >= 0 ? text.lastIndexOf(ColumnDivider, from) : -1;
    SearchCol = int16_t(at >= 0 ? at + 2 : 1);
    return true;
}

// Positive n moves right, negative n left. The result is the number of steps really made, which is
// smaller than asked when the row runs out of columns. A prefix typed in the old column means
// nothing in the new one, so it is dropped.
int TListBoxIntf::MoveSearchColumn(int n)
{
    int moves = 0;
    if (n > 0) {
        while (moves < n && MoveColumnRight())
            ++moves;
    } else {
        while (moves < -n && MoveColumnLeft())
            ++moves;
    }
    if (moves) {
        SearchLen = 0;
        DrawView();
    }
    return moves;
}

// Incremental search from the current column. The prefix is not stored: it is read back as the
// first SearchLen characters of the focused row. With rows "Adam" and "Anna", "a" focuses row 0
// with SearchLen 1, then "n" makes "An" and focuses row 1 with SearchLen 2; Backspace returns to
// "A" and row 0. The result says whether the key was used up.
bool TListBoxIntf::SearchKey(const TEvent& key)
{
    const char16_t ch = key.CharCode;
    // The length is valid only for the row of the last match; on another row it would take in
    // characters that were never typed.
    if (Focused != LastSearchItem)
        SearchLen = 0;
    if (Range <= 0 || ch == 0 || ch == u'\t' || ch == u'\r' || ch == 0x1B)
        return false;
    const int16_t oldLen = SearchLen;
    QString typed = GetText(Focused, 255).mid(SearchCol - 1).left(SearchLen);
    if (key.KeyCode == kbBack) {
        if (SearchLen == 0)
            return false;
        typed.chop(1);
    } else {
        if (SearchLen == 0)
            SearchShift = key.ShiftState;
        typed += QChar(ch);
    }
    // The adapter gets the prefix before the comparison and may alter it, which is why SearchLen
    // is later taken from typed and not counted by key.
    if (SearchAdapter)
        SearchAdapter->Prepare(typed);
    int32_t found = -1;
    // The scan starts at row 0 each time, so the first match in list order wins, even when the
    // focused row matches too. If no adapter changes it, a prefix emptied by Backspace matches row
    // 0.
    for (int32_t i = 0; i < Range && found < 0; ++i) {
        const QString candidate = GetText(i, 255).mid(SearchCol - 1);
        if (candidate.size() >= typed.size()
            && candidate.left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found >= 0) {
        FocusByUser = false;
        FocusItem(found);
        FocusByUser = true;
        LastSearchItem = found;
        SearchLen = int16_t(typed.size());
        UpdateCursor();
        // Needed even after FocusItem, which does not redraw when the match is the row already
        // focused.
        DrawView();
        return true;
    }
    SearchLen = oldLen;
    // Without a match the prefix stays as it was. Unaccented letters and the blank are still
    // reported as used, while other characters go back to the caller, who may treat them as
    // commands.
    return IsSearchLetter(ch);
}

void TListBoxIntf::HandleEvent(TEvent& event)
{
    // The inherited handler may clear the event, so the later tests for a double click, Home and
    // End work on this copy.
    const TEvent original = event;
    // A blank belongs to the search once one is typed; before that it
    // reaches the list (Space checks an item of a check list).
    const bool blankForSearch =
        SearchEnabled && event.What == evKeyDown && event.CharCode == u' ' && SearchLen > 0 && Focused == LastSearchItem;
    if (!blankForSearch)
        TListViewer::HandleEvent(event);
    if (!SearchEnabled)
        return;
    // A double click acts as OK: the command is queued, not handled here, and carries the list as
    // its information.
    if (original.What == evMouseDown && original.Double) {
        TEvent ok{};
        ok.What = evCommand;
        ok.Command = cmOK;
        ok.InfoPtr = this;
        PutEvent(ok);
        return;
    }
    if (original.What != evKeyDown)
        return;
    const uint32_t key = CtrlToArrow(original.KeyCode);
    if (key == kbHome || key == kbEnd) {
        SearchLen = 0;
        SearchShift = original.ShiftState;
        if (Range > 0)
            UpdateCursor();
        return;
    }
    // From here on only a key the inherited handler left alone is considered; the tests above
    // apply even to one it consumed.
    if (event.What != evKeyDown)
        return;
    // In a one-column list Left and Right choose the search column. They are used up even when
    // there is no divider in that direction.
    if (NumCols == 1 && (key == kbLeft || key == kbRight)) {
        if (key == kbLeft)
            MoveColumnLeft();
        else
            MoveColumnRight();
        SearchLen = 0;
        if (Range > 0)
            UpdateCursor();
        ClearEvent(event);
        return;
    }
    if (SearchKey(original))
        ClearEvent(event);
}

bool TListBoxIntf::FocusedCell(int32_t item) const
{
    return (State & (sfSelected | sfActive)) == (sfSelected | sfActive) && Focused == item && Range > 0;
}

// Draws the rows of both check lists. With withBox the check shows as "[X] " or "[ ] " in the text
// and the colour tells only the focus; without it, colours 4 and 5 mark checked rows. The
// horizontal scroll bar's value shifts the item text but not the box.
void TListBoxIntf::DrawCheckedCells(bool withBox, uint8_t dividerColor)
{
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normal = uint8_t(GetColor(active ? 1 : 2));
    const uint8_t focused = uint8_t(GetColor(3));
    const uint8_t checked = uint8_t(GetColor(4));
    const uint8_t focusedChecked = uint8_t(GetColor(5));
    const uint8_t divider = uint8_t(GetColor(dividerColor));
    const int indent = HScrollBar ? HScrollBar->Value : 0;
    // The extra cell is the divider's. With Size.X 40 and two columns the width is 21: the first
    // divider falls in cell 20, the second column starts at 21, and its divider at 41 lies outside
    // the buffer, so the bounds test below skips it.
    const int colWidth = Size.X / NumCols + 1;
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    for (int i = 0; i < Size.Y; ++i) {
        for (int j = 0; j < NumCols; ++j) {
            const int32_t item = j * Size.Y + i + TopItem;
            const int curCol = j * colWidth;
            const bool isFocused = FocusedCell(item);
            const bool isChecked = item < Range && IsSelected(item);
            uint8_t color = normal;
            // Index of a pair in markers: 0 for the focused row, 2 for a checked one, 4 for two
            // blanks.
            int marker = 4;
            if (isFocused) {
                color = withBox || !isChecked ? focused : focusedChecked;
                marker = 0;
                SetCursor(curCol + 1 + (withBox ? 4 : 0), i);
            } else if (isChecked) {
                if (!withBox)
                    color = checked;
                marker = 2;
            }
            MoveChars(b, curCol, u' ', color, colWidth);
            if (item < Range) {
                QString text = GetText(item, colWidth + indent).mid(indent);
                if (withBox)
                    text = (isChecked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + text;
                MoveString(b, curCol + 1, text.left(colWidth - 2), color);
                if (ShowMarkers) {
                    static const char16_t markers[6] = {u'→', u'←', u'↑', u'↓', u' ', u' '};
                    b[size_t(curCol)].Char = markers[marker];
                    if (curCol + colWidth - 2 < int(b.size()))
                        b[size_t(curCol + colWidth - 2)].Char = markers[marker + 1];
                }
            }
            if (curCol + colWidth - 1 < int(b.size()))
                MoveChars(b, curCol + colWidth - 1, ColumnDivider, divider, 1);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
    // Replaces the cursor position set in the loop with one that follows the typed prefix.
    if (SearchEnabled && Range > 0 && active) {
        UpdateCursor();
        ShowCursor();
    } else if (Range <= 0)
        HideCursor();
}

// --- TCheckListBox ---

TCheckListBox::TCheckListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListBoxIntf(bounds, numCols, vScrollBar)
{
    // The width of "[X] ", so that the search cursor lands on the item's text and not on its box.
    SearchOffset = 4;
}

// A list without the check interface is refused before anything changes, so the old list stays in
// use. A null list is accepted and leaves no checks.
void TCheckListBox::SetList(const IPtr<IListBoxData>& data)
{
    IPtr<IListBoxDataChecked> checked;
    if (data && !Supports<IListBoxDataChecked>(data, &checked))
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IListBoxDataChecked"));
    // Set before the inherited call, which redraws and so may ask IsSelected for the new rows.
    Checked = checked;
    TListBoxIntf::SetList(data);
}

bool TCheckListBox::IsSelected(int32_t item)
{
    return Checked && item >= 0 && item < Range && Checked->GetChecked(item);
}

void TCheckListBox::SelectItem(int32_t item)
{
    // The check is flipped first, so whatever the inherited call sets off already finds the new
    // state.
    if (Checked && item >= 0 && item < Range)
        Checked->SetChecked(item, !Checked->GetChecked(item));
    TListViewer::SelectItem(item);
    DrawView();
}

void TCheckListBox::Draw()
{
    DrawCheckedCells(true, 5);
}

// --- TCheckMarkListBox ---

TCheckMarkListBox::TCheckMarkListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TCheckListBox(bounds, numCols, vScrollBar)
{
    SearchOffset = 0;
}

void TCheckMarkListBox::Draw()
{
    DrawCheckedCells(false, 1);
}

// --- TInputLineExt ---

int32_t TInputLineExt::DataSize()
{
    if (Validator) {
        QString text = Data;
        // A validator that transfers data sets the field size itself; 0 means it does not, and the
        // text form applies: MaxLen 10 gives 10 * 2 + 4 = 24 bytes.
        if (const int32_t n = Validator->Transfer(text, nullptr, vtDataSize))
            return n;
    }
    return MaxLen * 2 + 4;
}

void TInputLineExt::GetData(void* rec)
{
    if (Validator && Validator->Transfer(Data, rec, vtGetData) != 0)
        return;
    StringToBuf(Data, rec, DataSize());
}

// The validator has the first word, and a nonzero Transfer means it has set Data itself. Otherwise
// the counted text is read, trailing zero characters are dropped, and the text is cut to MaxLen.
void TInputLineExt::SetData(const void* rec)
{
    if (Validator) {
        // Transfer takes its text by reference, so the size query works on a copy and cannot touch
        // Data.
        QString probe = Data;
        if (Validator->Transfer(probe, nullptr, vtDataSize) != 0) {
            if (Validator->Transfer(Data, const_cast<void*>(rec), vtSetData) != 0)
                return;
        } else {
            // The field is the line's own text field; the validator reads it
            // without knowing its size, so it gets a copy whose count fits.
            const int32_t size = DataSize();
            std::vector<char> field(static_cast<size_t>(size));
            StringToBuf(StrFromBuf(rec, size), field.data(), size);
            if (Validator->Transfer(Data, field.data(), vtSetData) != 0)
                return;
        }
    }
    QString text = StrFromBuf(rec, DataSize());
    if (text == Data)
        return;
    while (!text.isEmpty() && text.back() == QChar(0))
        text.chop(1);
    Data = text.left(std::max(MaxLen, 0));
    const int32_t len = int32_t(Data.size());
    // Cursor, selection and scroll position may lie beyond the end of a shorter text, so each is
    // pulled back to its length.
    CurPos = std::min(CurPos, len);
    SelStart = std::min(SelStart, len);
    SelEnd = std::min(SelEnd, len);
    FirstPos = std::min(FirstPos, len);
}

void TInputLineExt::SetText(const QString& text)
{
    if (text == Data)
        return;
    bool taken = false;
    if (Validator && (Validator->Options & voDataTransfer)) {
        // The validator takes a record field, not a string, so the text is packed into one of
        // exactly its size: "abc" needs 3 * 2 + 4 = 10 bytes.
        std::vector<char> field(size_t(text.size()) * 2 + 4);
        StringToBuf(text, field.data(), int32_t(field.size()));
        taken = Validator->Transfer(Data, field.data(), vtSetData) != 0;
    }
    // MaxLen is applied only here; a text taken by the validator is left as the validator set it.
    if (!taken)
        Data = text.left(std::max(MaxLen, 0));
    SelectAll(true);
    DrawView();
}

// --- TComboWindow ---

TComboWindow::TComboWindow(const TRect& bounds, const QString& title) : TDialog(bounds, title)
{
    State &= ~sfShadow;
}

void TComboWindow::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown && event.KeyCode == kbEnter) {
        EndModal(cmOK);
        ClearEvent(event);
        return;
    }
    if (event.What == evMouseDown) {
        // Decided before the dialog handles the click, which may move the focus or scroll the
        // list. Only a click in the list itself closes the window; one on the frame or the scroll
        // bar does not.
        ClickedInside = List && List->MouseInView(event.Where);
        TDialog::HandleEvent(event);
        if (ClickedInside) {
            EndModal(cmOK);
            ClearEvent(event);
        }
        return;
    }
    TDialog::HandleEvent(event);
}

// --- TComboBox ---

TComboBox::TComboBox(const TRect& bounds, int32_t maxLen, int listHeight, uint32_t helpCtx)
    : TInputLineExt(bounds, maxLen)
{
    // Only the size matters in the end, since DropDown moves the window before it is shown. A line
    // from (10,5) to (30,6) with listHeight 8 gives a window of 22 x 8 cells and, inside the
    // frame, a list of 20 x 6.
    TRect r = bounds;
    r.A.X += 3;
    r.A.Y += 1;
    r.B.X += 5;
    r.B.Y += listHeight;
    Window = new TComboWindow(r, QString());
    Window->HelpCtx = helpCtx;
    const TRect e = Window->GetExtent();
    auto* bar = new TScrollBar(TRect{{e.B.X - 1, 1}, {e.B.X, e.B.Y - 1}});
    Window->Insert(bar);
    ListBox = new TListBoxIntf(TRect{{1, 1}, {e.B.X - 1, e.B.Y - 1}}, 1, bar);
    Window->Insert(ListBox);
    // The window owns the list and the bar it was given; this pointer and ListBox only refer to
    // them.
    Window->List = ListBox;
}

TComboBox::TComboBox(const TRect& bounds, int32_t maxLen, int listHeight, const IPtr<IListBoxData>& data,
                     uint32_t helpCtx)
    : TComboBox(bounds, maxLen, listHeight, helpCtx)
{
    ListData = data;
    ListBox->SetList(data);
}

TComboBox::~TComboBox()
{
    delete Window;
}

void TComboBox::Done()
{
    if (Window) {
        Window->Free();
        // Cleared so that the destructor's delete has nothing left to do; ListBox went with the
        // window and must not be used again.
        Window = nullptr;
        ListBox = nullptr;
    }
    TInputLineExt::Done();
}

void TComboBox::SetList(const IPtr<IListBoxData>& data)
{
    ListData = data;
    if (ListBox)
        ListBox->SetList(data);
}

QString TComboBox::GetItemText()
{
    // An index outside the list stands for no choice and reads as an empty text.
    if (!ListBox || SelIndex < 0 || SelIndex >= ListBox->Range)
        return QString();
    return ListBox->GetText(SelIndex, 255);
}

void TComboBox::SelectItem(int32_t index)
{
    SelIndex = int16_t(index);
    if (ListBox)
        ListBox->FocusItemNum(index);
    Data = GetItemText().left(std::max(MaxLen, 0));
    CurPos = SelStart = SelEnd = FirstPos = 0;
    DrawView();
}

// Runs the list under the line and waits. Any result but cmOK leaves SelIndex and Data alone. A
// positive cutTo shortens the text further: a mouse click passes the line's width, the Down key
// passes 0 for no cut.
void TComboBox::DropDown(int cutTo)
{
    if (!Window || !Application)
        return;
    // The application runs the window, so the line's position in its owner has to be turned into
    // screen coordinates.
    const TPoint at = Owner ? Owner->MakeGlobal(Origin) : Origin;
    Window->MoveTo(at.X, at.Y + 2, false);
    if (Application->ExecView(Window) != cmOK)
        return;
    SelIndex = int16_t(ListBox->Focused);
    QString text = GetItemText();
    if (cutTo > 0)
        text = text.left(cutTo);
    Data = text.left(std::max(MaxLen, 0));
    CurPos = SelStart = SelEnd = FirstPos = 0;
    DrawView();
    // Sent last, so the owner's views find the new index and text when they react.
    Message(Owner, evBroadcast, cmListItemFocused, this);
}

void TComboBox::HandleEvent(TEvent& event)
{
    // Collapses the selection on every event, so no part of the text stays marked.
    SelStart = SelEnd = CurPos;
    if (event.What == evMouseDown) {
        if (!GetState(sfSelected))
            Select();
        DropDown(Size.X);
        ClearEvent(event);
        return;
    }
    if (event.What == evKeyDown) {
        const uint32_t key = event.KeyCode;
        if (key == kbDown) {
            DropDown(0);
            ClearEvent(event);
            return;
        }
        // The text can only come from the list: typing and editing keys are swallowed here, and
        // just these four keys reach the input line.
        if (key != kbEsc && key != kbTab && key != kbShiftTab && key != kbEnter) {
            ClearEvent(event);
            return;
        }
    }
    TInputLineExt::HandleEvent(event);
}

// The field is the 16-bit item index, not the text of the input line.
void TComboBox::GetData(void* rec)
{
    std::memcpy(rec, &SelIndex, 2);
}

void TComboBox::SetData(const void* rec)
{
    int16_t index = 0;
    std::memcpy(&index, rec, 2);
    SelIndex = index;
    // An index outside the list leaves the list's focus where it was, while the line itself
    // becomes empty.
    if (ListBox && index >= 0 && index < ListBox->Range)
        ListBox->FocusItem(index);
    Data = GetItemText().left(std::max(0, std::min(MaxLen, int32_t(Size.X))));
    CurPos = SelStart = SelEnd = FirstPos = 0;
    DrawView();
}

// --- value texts ---

TValueText::TValueText(const TRect& bounds, int32_t maxLen, bool hideEmpty)
    : TStaticText(bounds, QString()), MaxLen(std::max(maxLen, 0)), HideEmpty(hideEmpty)
{
}

QString TValueText::FieldText(const void* rec)
{
    QString text = StrFromBuf(rec, MaxLen * 2 + 4);
    // The text ends at the first zero character, even if the count goes further.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void TValueText::ShowValue(const QString& shown)
{
    SetText(shown);
    // Blanks alone count as empty. Show is needed as well, since an earlier empty value may have
    // hidden the view.
    if (HideEmpty) {
        if (shown.trimmed().isEmpty())
            Hide();
        else
            Show();
    }
    DrawView();
}

void TValueText::SetData(const void* rec)
{
    ShowValue(FieldText(rec));
}

void TValueText::GetData(void* rec)
{
    StringToBuf(Text, rec, DataSize());
}

void TValueTextExt::SetData(const void* rec)
{
    const QString value = FieldText(rec);
    // Tested before the framing blanks are added.
    if (HideEmpty && value.isEmpty())
        ShowValue(QString());
    else
        ShowValue(QStringLiteral(" %1 ").arg(value));
}

void TValueTextExt::GetData(void* rec)
{
    // Skips the blank SetData put in front: a shown " 12 " is written as "12 ".
    StringToBuf(Text.mid(1), rec, DataSize());
}

int32_t TValueTextShort::DataSize()
{
    // The field must at least hold the pointer that SetData and GetData exchange: with 8-byte
    // pointers MaxLen 3 gives 8 bytes and MaxLen 20 gives 21.
    return std::max<int32_t>(MaxLen + 1, int32_t(sizeof(const QString*)));
}

// The record holds a pointer to a QString, which must be valid during the call; the text is
// copied, and null reads as empty.
void TValueTextShort::SetData(const void* rec)
{
    const QString* source = nullptr;
    std::memcpy(&source, rec, sizeof source);
    const QString value = source ? source->left(MaxLen) : QString();
    if (HideEmpty && value.isEmpty())
        ShowValue(QString());
    else
        ShowValue(QStringLiteral(" %1 ").arg(value));
}

void TValueTextShort::GetData(void* rec)
{
    // Kept in a member because the record receives its address. The pointer holds as long as this
    // view exists, and the next GetData changes the string behind it.
    FShown = Text.mid(1);
    const QString* p = &FShown;
    std::memcpy(rec, &p, sizeof p);
}

// --- text forms of numbers ---

void WriteTwoDigits(void* rec, uint32_t value)
{
    // Right-aligned with a blank and cut to two characters: 7 gives " 7", 123 gives "12". The 8
    // bytes are the count and two UTF-16 units.
    StringToBuf(QStringLiteral("%1").arg(value, 2).left(2), rec, 8);
}

// A text that is not a number reads as 0.
uint32_t ReadNumberText(const void* rec, int32_t size)
{
    int32_t v = 0;
    if (!TvStrToInt(StrFromBuf(rec, size), v))
        return 0;
    return uint32_t(v);
}

namespace {

// The owner's insert/overwrite state goes to the cluster, so the cursor
// keeps its shape across the form.
void TakeCursorShape(TView* cluster)
{
    if (cluster->Owner && cluster->Owner->Current)
        cluster->SetState(sfCursorIns, cluster->Owner->Current->GetState(sfCursorIns));
}

}  // namespace

// --- TCheckBoxesExt ---

TCheckBoxesExt::TCheckBoxesExt(const TRect& bounds, TSItem* items, int16_t digits)
    : TCheckBoxes(bounds, items), Digits(std::max<int16_t>(digits, 0))
{
    TCheckBoxesExt::StringsChanged();
}

void TCheckBoxesExt::StringsChanged()
{
    const int n = std::min(Count(), 32);
    // Shifting a 32-bit value by 32 is undefined, so a full set gets its mask directly. Three
    // items give (1 << 3) - 1 = 7.
    ItemsMask = n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
}

void TCheckBoxesExt::GetData(void* rec)
{
    // Bits without an item are masked off. The number is padded with zeros to Digits, and a longer
    // one keeps its last digits: with Digits 4, 5 becomes "0005"; with Digits 3, 1234 becomes
    // "234".
    const QString digits = QString::number(Value & ItemsMask).rightJustified(Digits, u'0');
    StringToBuf(digits.right(Digits), rec, DataSize());
}

void TCheckBoxesExt::SetData(const void* rec)
{
    Value = ReadNumberText(rec, DataSize()) & 0xFFFF;
    DrawView();
}

void TCheckBoxesExt::Press(int item)
{
    TCheckBoxes::Press(item);
    // Sent after the inherited Press, so receivers read the new Value.
    Message(Application, evBroadcast, cmCheckBoxesExtPressed, this);
}

void TCheckBoxesExt::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown)
        TakeCursorShape(this);
    TCheckBoxes::HandleEvent(event);
}

// --- TRadioButtonsExt ---

void TRadioButtonsExt::GetData(void* rec)
{
    WriteTwoDigits(rec, Value);
}

void TRadioButtonsExt::SetData(const void* rec)
{
    Value = ReadNumberText(rec, 8);
    // The selection follows the value, so the cursor stands on the chosen button.
    Sel = int32_t(Value);
    DrawView();
}

void TRadioButtonsExt::Press(int item)
{
    TRadioButtons::Press(item);
    Message(Application, evBroadcast, cmRadioButtonsExtPressed, this);
}

void TRadioButtonsExt::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown)
        TakeCursorShape(this);
    TRadioButtons::HandleEvent(event);
}

// --- TPageControlExt ---

void TPageControlExt::GetData(void* rec)
{
    WriteTwoDigits(rec, Value);
}

void TPageControlExt::SetData(const void* rec)
{
    // Goes through SetCurrentPage, so the page shown changes together with the value.
    SetCurrentPage(int32_t(ReadNumberText(rec, 8)));
}

// --- TComboButton ---

TComboButton::TComboButton(const TRect& bounds, TView* link)
    : TStaticText(bounds, QString::fromUtf16(u"\u0003\u2590\u2193\u258C")), Link(link)
{
}

void TComboButton::HandleEvent(TEvent& event)
{
    // The linked view sees the click first. A TComboBox opens its list wherever the click lies and
    // clears the event, so the inherited handler then has no click left.
    if (event.What == evMouseDown && Link)
        Link->HandleEvent(event);
    TStaticText::HandleEvent(event);
}

// The button takes the three cells right of the view, on the same rows: a view ending at column 30
// gets one from 30 to 33. It is not inserted here; that is left to the caller.
TComboButton* NewComboButton(TView* view)
{
    const TRect r = view->GetBounds();
    return new TComboButton(TRect{{r.B.X, r.A.Y}, {r.B.X + 3, r.B.Y}}, view);
}

// --- TDataBuffer ---

TDataBuffer::TDataBuffer(int32_t size)
    : TStaticText(TRect{{1, 1}, {1, 1}}, QString()), Block(size_t(std::max(size, 0))), BlockSize(std::max(size, 0))
{
}

// The view has an empty rectangle and exists for its place in the record: it carries BlockSize raw
// bytes through the dialog unchanged. A size of zero or below gives an empty block, and nothing is
// copied.
void TDataBuffer::GetData(void* rec)
{
    if (BlockSize > 0)
        std::memcpy(rec, Block.data(), size_t(BlockSize));
}

void TDataBuffer::SetData(const void* rec)
{
    if (BlockSize > 0)
        std::memcpy(Block.data(), rec, size_t(BlockSize));
}

}  // namespace tv
