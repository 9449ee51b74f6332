/*
 * Implements an insertion-ordered collection with error messages and three list boxes: one
 * searched by typing, one with markable items and one showing a filtered collection. Typed keys go
 * through HandleEvent to SearchKey, which moves the focus and keeps only the length of the typed
 * prefix. In the marking list Space reaches SelectItem and Draw asks IsSelected, so the filtering
 * list overrides both to keep its marks in the collection's records. That collection turns shown
 * indexes into real ones through FilterIndex; after ApplyFilter or ClearFilter the list box needs
 * UpdateRange.
 */
#include "textui/SearchLists.h"

#include "platform/rtl/AnsiCodePage.h"
#include "textui/MsgBox.h"

#include <algorithm>
#include <new>

namespace tv {

// --- TKolekcja ---

TKolekcja::TKolekcja(int32_t aLimit, int32_t aDelta, const TCollectionItems& items)
    : TSortedCollection(aLimit, aDelta, items)
{
    Duplicates = true;
}

QString TKolekcja::ErrorText(int32_t code)
{
    switch (code) {
    case -3: return QStringLiteral("\003Za mało pamięci do wykonania operacji.");
    case -2: return QStringLiteral("\003Zbyt wiele pozycji na liście.");
    case -1: return QStringLiteral("\003Błąd indeksacji danych. Powiadom o tym producenta programu.");
    default: return QString();
    }
}

void TKolekcja::Error(int32_t code, int32_t)
{
    // The flag is set for codes without a text too, so TakeError reports a failure even when no
    // box was shown.
    ErrorFlag = 1;
    const QString text = ErrorText(code);
    if (!text.isEmpty())
        MessageBox(text, {}, mfError | mfOKButton);
}

bool TKolekcja::TakeError()
{
    const bool e = ErrorFlag != 0;
    ErrorFlag = 0;
    return e;
}

bool TStringsObject::Get(int32_t index, QString& text) const
{
    if (index < 0 || index >= Strings.size()) {
        text.clear();
        return false;
    }
    text = Strings.at(index);
    return true;
}

void TStringsObject::Insert(int32_t index, const QString& text)
{
    Strings.insert(std::clamp<qsizetype>(index, 0, Strings.size()), text);
}

// --- TSearchListBox ---

TSearchListBox::TSearchListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListBox(bounds, numCols, vScrollBar)
{
    ShowCursor();
    SetCursor(1, 0);
}

QString TSearchListBox::ItemText(int32_t item, int maxLen)
{
    return GetText(item, maxLen);
}

void TSearchListBox::UpdateCursor()
{
    if (Range > 0 && Size.Y > 0) {
        const int rel = Focused - TopItem;
        // Items fill one column downwards before the next. With Size.X 40, Size.Y 10, two columns,
        // SearchCol 1 and SearchLen 2, the item 13 past TopItem is in column 1, row 3, and x is 21
        // + 1 + 2 = 24.
        SetCursor((rel / Size.Y) * (Size.X / NumCols + 1) + SearchCol + SearchLen, rel % Size.Y);
        ShowCursor();
    } else
        HideCursor();
}

void TSearchListBox::Draw()
{
    TListBox::Draw();
    UpdateCursor();
}

void TSearchListBox::FocusItem(int32_t item)
{
    // A focus change by the user ends the search; SearchKey clears FocusByUser around its own move
    // so that the prefix survives.
    if (item != Focused && FocusByUser)
        SearchLen = 0;
    TListBox::FocusItem(item);
}

void TSearchListBox::NewList(TCollection* list)
{
    TListBox::NewList(list);
    SearchLen = 0;
}

// Tries one key and answers whether it was used up. The prefix is read back from the focused
// item's text, so it holds only while the focus stays on LastSearchItem. With SearchCol 1,
// SearchLen 2 and "Kowalski" focused, typing w gives "KOW", and the first item from the top that
// begins with it gets the focus; if there is none, length and focus stay as they were.
bool TSearchListBox::SearchKey(const TEvent& event)
{
    const char16_t ch = event.CharCode;
    if (Range <= 0 || ch == 0 || ch == u'\t' || ch == u'\r' || ch == 0x1B)
        return false;
    if (Focused != LastSearchItem)
        SearchLen = 0;
    QString search = ItemText(Focused, 255).mid(SearchCol - 1, SearchLen).toUpper();
    const int16_t oldLen = SearchLen;
    bool changed = false;
    if (event.KeyCode == kbBack) {
        if (search.isEmpty())
            return false;
        // The shorter prefix can match an earlier item; when its last letter goes, the empty
        // prefix matches item 0 and the focus goes there.
        search.chop(1);
        changed = true;
    } else {
        if (search.isEmpty())
            SearchShift = event.ShiftState;
        search += QChar(ch).toUpper();
        changed = true;
    }
    int32_t found = -1;
    for (int32_t i = 0; i < Range && found < 0; ++i)
        if (ItemText(i, 255).mid(SearchCol - 1, search.size()).toUpper() == search)
            found = i;
    if (found >= 0) {
        SearchLen = int16_t(search.size());
        FocusByUser = 0;
        FocusItemNum(found);
        FocusByUser = 1;
        LastSearchItem = found;
        DrawView();
    } else {
        SearchLen = oldLen;
        changed = false;
    }
    // An unmatched letter A to Z or blank still counts as used, so it does not reach
    // TListBox::HandleEvent; other unmatched characters do.
    const bool letterOrBlank = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u' ';
    return changed || letterOrBlank;
}

void TSearchListBox::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown && event.Double) {
        TListBox::HandleEvent(event);
        Message(Owner, evCommand, cmOK, nullptr);
        ClearEvent(event);
        return;
    }
    if (event.What == evKeyDown) {
        const uint32_t arrow = CtrlToArrow(event.KeyCode);
        if (arrow == kbHome || arrow == kbEnd) {
            SearchLen = 0;
            SearchShift = event.ShiftState;
        } else if (NumCols == 1 && arrow == kbLeft && SearchCol > 1 && Range > 0) {
            const QString line = ItemText(Focused, 80);
            // SearchCol counts from 1 and stands just behind a separator, so the look back starts
            // at SearchCol - 3 to step over that one. In "ab│cd│ef" Left from 7 finds the
            // separator at index 2 and gives 4; from 4 it finds none and gives 1. A negative start
            // would make Qt count from the end, hence the test for 3.
            const qsizetype prev = SearchCol >= 3 ? line.lastIndexOf(u'│', SearchCol - 3) : -1;
            SearchCol = int16_t(prev >= 0 ? prev + 2 : 1);
            SearchLen = 0;
            UpdateCursor();
            ClearEvent(event);
            return;
        } else if (NumCols == 1 && arrow == kbRight && Range > 0) {
            const QString line = ItemText(Focused, 80);
            // In the same line Right from 1 gives 4, then 7; from 7 no separator follows and the
            // column stays, though the search still ends.
            const qsizetype next = line.indexOf(u'│', SearchCol - 1);
            if (next >= 0)
                SearchCol = int16_t(next + 2);
            SearchLen = 0;
            UpdateCursor();
            ClearEvent(event);
            return;
        } else if (SearchKey(event)) {
            ClearEvent(event);
            return;
        }
    }
    TListBox::HandleEvent(event);
}

// --- TMultiSelListBox ---

TMultiSelListBox::TMultiSelListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListBox(bounds, numCols, vScrollBar)
{
}

const TPalette* TMultiSelListBox::GetPalette() const
{
    static const TPalette p("\x1A\x1A\x1B\x1C\x1D", 5);
    return &p;
}

void TMultiSelListBox::SetRange(int32_t aRange)
{
    // A growing range adds unmarked items and keeps the existing marks, which go by index; NewList
    // therefore clears them, or they would fall on unrelated items.
    Marks.resize(size_t(std::max(aRange, 0)), false);
    TListBox::SetRange(aRange);
}

bool TMultiSelListBox::IsSelected(int32_t item)
{
    return item >= 0 && size_t(item) < Marks.size() && Marks[size_t(item)];
}

void TMultiSelListBox::SelectItem(int32_t item)
{
    if (!MultiSelect || item < 0 || size_t(item) >= Marks.size())
        return;
    Marks[size_t(item)] = !Marks[size_t(item)];
    // The focus moves on and wraps at the end: with Range 5, item 4 leads to 0. TListViewer is
    // still told of the toggled item, not the newly focused one.
    FocusItemNum(item + 1 < Range ? item + 1 : 0);
    TListViewer::SelectItem(item);
}

void TMultiSelListBox::HandleEvent(TEvent& event)
{
    // Space marks and moves on by itself.
    if (event.What == evKeyDown && event.CharCode == u' ' && Focused < Range) {
        SelectItem(Focused);
        DrawView();
        ClearEvent(event);
        return;
    }
    TListBox::HandleEvent(event);
}

void TMultiSelListBox::SelectAll(bool value)
{
    if (value && !MultiSelect)
        return;
    std::fill(Marks.begin(), Marks.end(), value);
    DrawView();
}

void TMultiSelListBox::NewList(TCollection* list)
{
    TListBox::NewList(list);
    std::fill(Marks.begin(), Marks.end(), false);
}

bool TMultiSelListBox::NoneSelected()
{
    for (int32_t i = 0; i < Range; ++i)
        if (IsSelected(i))
            return false;
    return true;
}

void TMultiSelListBox::Draw()
{
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normal = uint8_t(GetColor(active ? 1 : 2)), focused = uint8_t(GetColor(3)),
                  marked = uint8_t(GetColor(4)), focusedMarked = uint8_t(GetColor(5)),
                  divider = uint8_t(GetColor(1));
    const int indent = HScrollBar ? HScrollBar->Value : 0;
    // With Size.X 40 and two columns each is 21 wide: the first divider lands at 20, the second
    // would land at 41 and is left out by the size test below.
    const int colWidth = Size.X / NumCols + 1;
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    for (int i = 0; i < Size.Y; ++i) {
        for (int j = 0; j < NumCols; ++j) {
            // Items run down the columns: with Size.Y 10 and TopItem 5, row 2 of column 1 shows
            // item 17.
            const int32_t item = j * Size.Y + i + TopItem;
            const int curCol = j * colWidth;
            const bool isMarked = item < Range && IsSelected(item);
            uint8_t color = isMarked ? marked : normal;
            if (active && item == Focused && Range > 0) {
                color = isMarked ? focusedMarked : focused;
                SetCursor(curCol + 1, i);
            }
            MoveChars(b, curCol, u' ', color, colWidth);
            if (item < Range)
                MoveString(b, curCol + 1, GetText(item, colWidth + indent).mid(indent, colWidth - 2), color);
            if (curCol + colWidth - 1 < int(b.size()))
                MoveChars(b, curCol + colWidth - 1, u'│', divider, 1);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
}

// --- TFilterCol ---

namespace {

void* ReadNoRecord(TStream&)
{
    throw EStreamError(QStringLiteral("Kolekcja filtrowana nie jest zapisywana w strumieniu"));
}

void FreeRecord(void* item)
{
    auto* r = static_cast<TFilterRec*>(item);
    if (r)
        AnsiTextItems.Free(r->Data);
    delete r;
}

const TCollectionItems FilterRecItems{ReadNoRecord, FreeRecord};

}  // namespace

TFilterCol::TFilterCol(int32_t aLimit, int32_t aDelta) : TKolekcja(aLimit, aDelta, FilterRecItems) {}

TFilterCol::TFilterCol(int32_t aLimit, int32_t aDelta, const TCollectionItems& recordItems)
    : TKolekcja(aLimit, aDelta, recordItems)
{
}

// Turns a shown index into its record. With FilterIndex {2, 5}, index 1 gives item 5 and index 2
// is an error even if the collection holds more items. A miss goes through Error and its message
// box, so callers that expect one test against GetCount first.
TFilterRec* TFilterCol::Rec(int32_t i)
{
    const int32_t n = Filtered ? (i >= 0 && size_t(i) < FilterIndex.size() ? FilterIndex[size_t(i)] : -1) : i;
    if (n < 0 || n >= Count) {
        Error(coIndexError, i);
        return nullptr;
    }
    return static_cast<TFilterRec*>(Items[size_t(n)]);
}

void TFilterCol::Insert(void* data)
{
    InsertItem(Count, data);
}

// The index is a position in the whole collection, even while filtered. On failure the caller
// still owns the data. FilterIndex is not updated here, so a filtered list needs ApplyFilter again
// after an insertion.
void TFilterCol::InsertItem(int32_t index, void* data)
{
    TFilterRec* r = new (std::nothrow) TFilterRec;
    if (!r) {
        Error(-3, 0);
        return;
    }
    r->Data = data;
    // Clearing the flag tells an error of this insertion from an older one; success puts the old
    // value back, so TakeError still reports it.
    const uint8_t before = ErrorFlag;
    ErrorFlag = 0;
    const int32_t count = Count;
    try {
        AtInsert(index, r);
    } catch (const std::bad_alloc&) {
        r->Data = nullptr;
        delete r;
        Error(-3, 0);
        return;
    } catch (...) {
        r->Data = nullptr;  // the caller keeps the data of a failed insertion
        delete r;
        throw;
    }
    if (ErrorFlag || Count == count) {
        r->Data = nullptr;  // the caller keeps the data of a failed insertion
        delete r;
        ErrorFlag = 1;
        return;
    }
    ErrorFlag = before;
}

void* TFilterCol::Item(int32_t i)
{
    TFilterRec* r = Rec(i);
    return r ? r->Data : nullptr;
}

int32_t TFilterCol::GetCount()
{
    return Filtered ? int32_t(FilterIndex.size()) : Count;
}

// Only positions are collected, and the marks stay in the records, so they outlive a change of
// filter. If items 1 and 4 of five pass, FilterIndex is {1, 4} and GetCount gives 2.
void TFilterCol::ApplyFilter()
{
    FilterIndex.clear();
    for (int32_t i = 0; i < Count; ++i)
        if (ItemPasses(static_cast<TFilterRec*>(Items[size_t(i)])->Data))
            FilterIndex.push_back(i);
    Filtered = true;
}

void TFilterCol::ClearFilter()
{
    FilterIndex.clear();
    Filtered = false;
}

bool TFilterCol::Selected(int32_t i)
{
    TFilterRec* r = Rec(i);
    return r && r->Selected;
}

void TFilterCol::SetSelected(int32_t i, bool value)
{
    if (TFilterRec* r = Rec(i))
        r->Selected = value ? 1 : 0;
}

void TFilterCol::ToggleSelected(int32_t i)
{
    if (TFilterRec* r = Rec(i))
        r->Selected = r->Selected ? 0 : 1;
}

void TFilterCol::SelectAll(bool value)
{
    for (int32_t i = 0; i < GetCount(); ++i)
        SetSelected(i, value);
}

int32_t TFilterCol::SelectedCount()
{
    int32_t n = 0;
    for (int32_t i = 0; i < GetCount(); ++i)
        if (Selected(i))
            ++n;
    return n;
}

// Looks past the filter, unlike SelectedCount: if the single marked item is hidden, SelectedCount
// gives 0 and this gives false.
bool TFilterCol::NoneSelected()
{
    for (int32_t i = 0; i < Count; ++i)
        if (static_cast<TFilterRec*>(Items[size_t(i)])->Selected)
            return false;
    return true;
}

// --- TFilterListBox ---

QString TFilterListBox::GetText(int32_t item, int maxLen)
{
    TFilterCol* c = GetList();
    // Tested here because Item would answer a bad index with a message box, for instance when the
    // filter has shrunk the list before UpdateRange ran.
    if (!c || item < 0 || item >= c->GetCount())
        return QString();
    const auto* bytes = static_cast<const QByteArray*>(c->Item(item));
    return bytes ? AnsiToString(*bytes).left(std::max(maxLen, 0)) : QString();
}

bool TFilterListBox::IsSelected(int32_t item)
{
    TFilterCol* c = GetList();
    return c && item >= 0 && item < c->GetCount() && c->Selected(item);
}

// Toggles the mark in the collection's record instead of Marks; unlike the base method it does not
// move the focus on.
void TFilterListBox::SelectItem(int32_t item)
{
    TFilterCol* c = GetList();
    if (MultiSelect && c && item >= 0 && item < c->GetCount())
        c->ToggleSelected(item);
    TListViewer::SelectItem(item);
}

void TFilterListBox::NewList(TCollection* list)
{
    TMultiSelListBox::NewList(list);
    UpdateRange();
}

// The new range has to be set before the focus is held inside it: Focused 7 with three items left
// becomes 2.
void TFilterListBox::UpdateRange()
{
    SetRange(GetList() ? GetList()->GetCount() : 0);
    if (Range > 0)
        FocusItem(std::clamp(Focused, 0, Range - 1));
    DrawView();
}

bool TFilterListBox::NoneSelected()
{
    return !GetList() || GetList()->NoneSelected();
}

void TFilterListBox::SelectAll(bool value)
{
    if (!GetList() || (value && !MultiSelect))
        return;
    GetList()->SelectAll(value);
    DrawView();
}

int32_t TFilterListBox::SelectedCount()
{
    return GetList() ? GetList()->SelectedCount() : 0;
}

}  // namespace tv
