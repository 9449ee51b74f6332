#include "textui/MultiLineList.h"

namespace tv {

// --- TMultiLineCell ---

void TMultiLineCell::SetWidth(uint16_t width)
{
    if (width != Width) {
        // The text is taken before the new width applies. Breaking drops no character, so the
        // joined lines are the original text.
        const QString text = GetText();
        Width = width;
        SetText(text);
    }
}

// Breaks after the last space or hyphen within the width, which stays at the line's end, or hard
// at the width when there is none. With width 5, "ab cdef" gives "ab " and "cdef". Width 0 means
// no breaking, and an empty text still gives one empty line.
void TMultiLineCell::SetText(const QString& text)
{
    Lines.clear();
    if (text.isEmpty()) {
        Lines << QString();
        return;
    }
    QString rest = text;
    while (!rest.isEmpty()) {
        qsizetype brk = rest.size();
        if (Width > 0 && rest.size() > Width) {
            brk = Width;
            for (qsizetype i = Width - 1; i >= 0; --i)
                if (rest.at(i) == u' ' || rest.at(i) == u'-') {
                    brk = i + 1;
                    break;
                }
        }
        Lines << rest.left(brk);
        rest.remove(0, brk);
    }
}

QString TMultiLineCell::GetText() const
{
    return Lines.join(QString());
}

TMultiLineCell* TMultiLineRow::AddCell(uint16_t width, const QString& text)
{
    auto* c = new TMultiLineCell;
    // Set directly and before the text, since SetText breaks by it.
    c->Width = width;
    c->SetText(text);
    Insert(c);
    return c;
}

// --- TMultiLineCollection ---

int32_t TMultiLineCollection::ColumnCount()
{
    return Count > 0 ? Row(0)->Count : 0;
}

int32_t TMultiLineCollection::TotalWidth()
{
    int32_t w = 0;
    if (Count > 0)
        for (int32_t i = 0; i < Row(0)->Count; ++i)
            w += Row(0)->Cell(i)->Width;
    return w;
}

QString TMultiLineCollection::GetRowText(int32_t row)
{
    TMultiLineRow* r = Row(row);
    return r->Count > 0 ? r->Cell(0)->GetText() : QString();
}

QString TMultiLineCollection::GetLineText(int32_t row, int line)
{
    TMultiLineRow* r = Row(row);
    QString s;
    for (int32_t i = 0; i < r->Count; ++i) {
        TMultiLineCell* c = r->Cell(i);
        if (i > 0)
            s += QChar(ColumnDivider);
        // A cell with fewer lines adds blanks, so the dividers stay aligned. Widths 3 and 4 with
        // "ab" and "xyz" give "ab │xyz ".
        s += c->Line(line).left(c->Width).leftJustified(c->Width, u' ');
    }
    return s;
}

// --- TMultiLineListBox ---

TMultiLineListBox::TMultiLineListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar)
{
    TListViewer::SetRange(0);  // not the virtual: still constructing
    ShowCursor();
    SetCursor(SearchPos, 0);
}

void TMultiLineListBox::Done()
{
    if (Rows) {
        Rows->Free();
        Rows = nullptr;
    }
    TListViewer::Done();
}

TMultiLineListBox::~TMultiLineListBox()
{
    delete Rows;
}

void TMultiLineListBox::GetData(void* rec)
{
    auto* r = static_cast<TMultiLineListRec*>(rec);
    r->Rows = Rows;
    r->Focused = Focused;
}

void TMultiLineListBox::SetData(const void* rec)
{
    const auto* r = static_cast<const TMultiLineListRec*>(rec);
    // The rows go in first, because NewList moves the focus to row 0.
    NewList(r->Rows);
    FocusItemNum(r->Focused);
    DrawView();
}

void TMultiLineListBox::NewList(TMultiLineCollection* rows)
{
    // Passing the same collection again, as a record filled by GetData does, must not free it.
    if (Rows && Rows != rows)
        Rows->Free();
    Rows = rows;
    SetRange(Rows ? Rows->Count : 0);
    if (Range > 0)
        FocusItem(0);
    DrawView();
    SearchLen = 0;
}

QString TMultiLineListBox::GetText(int32_t item, int maxLen)
{
    if (!Rows || item < 0 || item >= Rows->Count)
        return QString();
    return Rows->GetLineText(item, 0).left(maxLen);
}

void TMultiLineListBox::FocusItem(int32_t item)
{
    if (item != Focused && ResetOnFocus == 1)
        SearchLen = 0;
    TListViewer::FocusItem(item);
}

void TMultiLineListBox::UpdateCursor()
{
    if (Rows && Rows->Count > 0 && Size.Y > 0) {
        const int rel = Focused - TopItem;
        // For lists of several columns: with Size.Y 10, Size.X 41 and NumCols 2, the 14th visible
        // item (rel 13) is in the second column, x offset 21, row 3.
        SetCursor((rel / Size.Y) * (Size.X / NumCols + 1) + SearchPos + SearchLen, rel % Size.Y);
        ShowCursor();
    } else
        HideCursor();
}

void TMultiLineListBox::Draw()
{
    TListViewer::Draw();
    UpdateCursor();
}

QString TMultiLineListBox::SearchText(int32_t row)
{
    return Rows->GetLineText(row, 0).mid(SearchPos - 1);
}

void TMultiLineListBox::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown && event.Double) {
        TListViewer::HandleEvent(event);
        Message(Owner, evCommand, cmOK, nullptr);
        ClearEvent(event);
        return;
    }
    if (event.What == evKeyDown) {
        const uint32_t arrow = CtrlToArrow(event.KeyCode);
        if (NumCols == 1 && arrow == kbLeft && SearchPos > 1 && Rows && Focused < Range) {
            SearchLen = 0;
            const QString line = Rows->GetLineText(Focused, 0).left(80);
            // SearchPos - 2 is the index of the divider just before this column, so the search
            // starts one further left. With dividers at 3 and 8, position 10 goes to 5, then to 1.
            // Below 3 the start would be negative, which Qt counts from the end.
            const qsizetype prev = SearchPos >= 3 ? line.lastIndexOf(ColumnDivider, SearchPos - 3) : -1;
            SearchPos = uint16_t(prev >= 0 ? prev + 2 : 1);
            UpdateCursor();
            ClearEvent(event);
            return;
        }
        if (NumCols == 1 && arrow == kbRight && Rows && Focused < Range) {
            SearchLen = 0;
            const QString line = Rows->GetLineText(Focused, 0).left(80);
            const qsizetype next = line.indexOf(ColumnDivider, SearchPos - 1);
            if (next >= 0)
                SearchPos = uint16_t(next + 2);
            UpdateCursor();
            ClearEvent(event);
            return;
        }
        // The focus has left the last hit, so typing starts a new search.
        if (Focused != LastItem)
            SearchLen = 0;
        const char16_t ch = event.CharCode;
        if (Rows && Rows->Count > 0 && ch != 0 && ch != u'\t' && ch != u'\r' && ch != 0x1B) {
            const uint16_t oldLen = SearchLen;
            // The focused row matched the earlier keys, so its first SearchLen characters stand
            // for what was typed.
            QString search = Focused < Range ? SearchText(Focused).left(SearchLen).toUpper() : QString();
            bool changed = false;
            if (event.KeyCode == kbBack) {
                if (search.isEmpty())
                    return;
                search.chop(1);
                changed = true;
            } else {
                search += QChar(ch).toUpper();
                changed = true;
            }
            if (search.size() <= 1)
                SearchShift = uint8_t(event.ShiftState);
            int32_t found = -1;
            for (int32_t i = 0; i < Rows->Count && found < 0; ++i)
                if (SearchText(i).left(search.size()).toUpper() == search)
                    found = i;
            if (found >= 0) {
                SearchLen = uint16_t(search.size());
                // While this is 0, FocusItem keeps the SearchLen just set.
                ResetOnFocus = 0;
                FocusItemNum(found);
                ResetOnFocus = 1;
                LastItem = found;
                DrawView();
            } else {
                // No row matches: the earlier search stands. Letters and blanks are still
                // swallowed below, while other characters go on to TListViewer.
                SearchLen = oldLen;
                changed = false;
            }
            const bool letterOrBlank = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u' ';
            if (changed || letterOrBlank) {
                ClearEvent(event);
                return;
            }
        }
    }
    TListViewer::HandleEvent(event);
}

// The high four bits are the background: 0x1E with old 0x1F and new 0x70 gives 0x7E.
uint8_t ReplaceBackground(uint8_t attr, uint8_t oldAttr, uint8_t newAttr)
{
    if ((attr & 0xF0) == (oldAttr & 0xF0))
        return uint8_t((attr & 0x0F) | (newAttr & 0xF0));
    return attr;
}

}  // namespace tv
