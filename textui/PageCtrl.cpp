/*
 * Builds tabbed pages on top of a radio button cluster, where each tab is one button and each page
 * is a collection of views. The views are also inserted into the owning group, so switching pages
 * means hiding every page's views and showing those of the chosen one. Mouse, arrow keys, hot
 * keys, new data and the dialog's keys all end in SetCurrentPage, which keeps the cluster's value,
 * the visible views and the focus in step. The collections list the views, but FreePages decides
 * which of them may still be freed.
 */
#include "textui/PageCtrl.h"

#include "textui/TvTexts.h"

#include <algorithm>

namespace tv {

namespace {

// The tail pointer always addresses the link to fill next, so titles keep the page order without a
// special case for the first. It runs in the base initialiser, before the constructor body deletes
// the page list.
TSItem* TitlesOf(const TGItem* pages)
{
    TSItem* head = nullptr;
    TSItem** tail = &head;
    for (const TGItem* p = pages; p; p = p->Next) {
        *tail = NewSItem(p->Value);
        tail = &(*tail)->Next;
    }
    return head;
}

// Views a shown page does not make selectable: texts (labels too: their
// hot key focuses the linked control), history buttons, colour samples and
// scroll bars.
bool StaysUnselectable(TView* v)
{
    return dynamic_cast<TStaticText*>(v) || dynamic_cast<THistory*>(v) || dynamic_cast<TColorDisplay*>(v)
        || v->IsKindOf(vkScrollBar);
}

}  // namespace

// The page control's constructor deletes the item and takes over its collection, so neither may be
// used by the caller to free them afterwards.
TGItem* NewGItem(const QString& title, TCollection* collection, TGItem* next)
{
    auto* item = new TGItem;
    item->Value = title;
    item->Collection = collection;
    item->Next = next;
    return item;
}

void NewPageCollections(std::vector<TCollection*>& collections, int lastIndex)
{
    // lastIndex is inclusive: 2 makes three collections and -1 makes none. Pointers already in the
    // vector are overwritten, not freed.
    collections.assign(size_t(std::max(lastIndex + 1, 0)), nullptr);
    for (auto& c : collections)
        c = new TCollection(100, 10);
}

void InsertPageViews(TGroup* group, const std::vector<TCollection*>& collections, int lastIndex)
{
    for (int i = 0; i <= lastIndex && i < int(collections.size()); ++i)
        if (TCollection* c = collections[size_t(i)])
            for (int32_t j = 0; j < c->Count; ++j)
                group->Insert(static_cast<TView*>(c->At(j)));
}

// --- TPageControl ---

TPageControl::TPageControl(const TRect& bounds, TGItem* pages) : TRadioButtons(bounds, TitlesOf(pages))
{
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess | ofVersion20;
    ItemSpacing = 1;
    while (pages) {
        // The link is saved before its item is deleted. A page without a collection gets an empty
        // one, so that PageViews has an entry for each tab and can be indexed by page number.
        TGItem* next = pages->Next;
        PageViews.push_back(pages->Collection ? pages->Collection : new TCollection(100, 10));
        delete pages;
        pages = next;
    }
    Value = 0;
    Sel = 0;
    EnableMask = 0xFFFFFFFFu;
    SetCurrentPage(0);
}

TPageControl::~TPageControl()
{
    FreePages();
}

void TPageControl::FreePages()
{
    for (TCollection* c : PageViews) {
        for (int32_t j = 0; j < c->Count; ++j) {
            auto* v = static_cast<TView*>(c->At(j));
            // A view the owner already freed is no longer among its subviews.
            if (!Owner || Owner->IndexOf(v) > 0)
                v->Free();
        }
        // The views are dealt with above, so the list is emptied first; otherwise the collection's
        // destructor would free them again.
        c->DeleteAll();
        delete c;
    }
    // An empty list makes the destructor's call do nothing after Done has run.
    PageViews.clear();
}

void TPageControl::Done()
{
    // FreePages consults Owner, so it comes before the inherited tear-down.
    FreePages();
    TRadioButtons::Done();
}

void TPageControl::SetCurrentPage(int32_t page)
{
    const int32_t n = PageCount();
    if (n == 0)
        return;
    // Page numbers wrap round: with three pages, 3 leads to 0 and -1 leads to 2. This lets callers
    // add or subtract one without checking.
    if (page >= n)
        page = 0;
    else if (page < 0)
        page = n - 1;
    // Value and current item become the page; the cluster broadcasts the change.
    TRadioButtons::Press(page);
    if (Owner)
        Owner->Lock();
    // Hides the views of all pages, the wanted one included, so that calling this for the current
    // page also refreshes it. Clearing ofSelectable keeps hidden views from being selected.
    for (TCollection* c : PageViews)
        for (int32_t j = 0; j < c->Count; ++j) {
            auto* v = static_cast<TView*>(c->At(j));
            v->Options &= ~ofSelectable;
            v->Hide();
            v->DrawView();
        }
    TCollection* shown = PageViews[size_t(page)];
    for (int32_t j = 0; j < shown->Count; ++j) {
        auto* v = static_cast<TView*>(shown->At(j));
        // A passive view stays hidden and unselectable even on the current page.
        if (v->GetState(sfPassive))
            continue;
        v->Show();
        // The flag was cleared for every view above, so it comes back only here. Without
        // SelectShown the shown views stay unselectable.
        if (SelectShown && !StaysUnselectable(v))
            v->Options |= ofSelectable;
        v->DrawView();
    }
    if (Owner) {
        // The focus never stays on a hidden view: it goes to the tabs.
        if (Owner->Current && !Owner->Current->GetState(sfVisible)) {
            if (Options & ofSelectable)
                Select();
            else
                Owner->ResetCurrent();
        }
        Owner->Unlock();
    }
    DrawView();
}

// Tabs run down the rows first and then into the next column, each column as wide as its longest
// title plus two cells: one blank before the text and one for the mark after it. With two rows and
// titles of 4, 6 and 3 characters, tab 2 starts at 6 + 2 = 8.
int TPageControl::TabColumn(int tab) const
{
    const int rows = std::max(Size.Y, 1);
    const int column = tab / rows;
    int x = 0;
    for (int c = 0; c < column; ++c) {
        int widest = 0;
        for (int t = c * rows; t < (c + 1) * rows && t < Count(); ++t)
            widest = std::max(widest, CStrLen(Strings[t]));
        x += widest + 2;
    }
    return x;
}

// The reverse of TabColumn: it advances while the next column starts at or before the point, so
// the last column reaches to the right edge. With two rows and three tabs, a point in row 1 of the
// second column gives tab 3, which does not exist, hence -1.
int TPageControl::FindTab(TPoint p) const
{
    if (p.X < 0 || p.Y < 0 || p.X >= Size.X || p.Y >= Size.Y)
        return -1;
    const int rows = std::max(Size.Y, 1);
    int column = 0;
    while ((column + 1) * rows < Count() && TabColumn((column + 1) * rows) <= p.X)
        ++column;
    const int tab = column * rows + p.Y;
    return tab < Count() ? tab : -1;
}

const TPalette* TPageControl::GetPalette() const
{
    static const TPalette p("\x16\x17\x18\x18\x0D\x19", 6);
    return &p;
}

void TPageControl::Draw()
{
    const uint16_t normal = GetColor(0x0401);
    const uint16_t current = GetColor(0x0403);
    const uint8_t indicator = uint8_t(GetColor(5));
    const uint8_t currentIndicator = uint8_t(GetColor(6));
    const int width = std::max(Size.X, 0);
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b(static_cast<size_t>(width));
        MoveChars(b, 0, u' ', uint8_t(normal), width);
        // Steps by the number of rows to visit the tabs of this row only: with two rows, row 0
        // takes tabs 0, 2, 4.
        for (int tab = y; tab < Count(); tab += std::max(Size.Y, 1)) {
            const int x = TabColumn(tab);
            const int len = CStrLen(Strings[tab]);
            if (x + len + 2 > 1024 || x >= width)
                continue;
            const bool isCurrent = tab == Sel;
            MoveCString(b, x + 1, Strings[tab], isCurrent ? current : normal);
            // A title may be cut at the right edge, so the mark is written only if its cell lies
            // inside the buffer.
            if (x + 1 + len < width) {
                b[size_t(x + 1 + len)].Char = u'\u258C';
                b[size_t(x + 1 + len)].Attr = isCurrent ? currentIndicator : indicator;
            }
        }
        WriteLine(0, y, width, 1, b);
    }
    if (Sel >= 0 && Sel < Count())
        SetCursor(TabColumn(Sel) + 1, Sel % std::max(Size.Y, 1));
}

void TPageControl::HandleEvent(TEvent& event)
{
    if (event.What == evMouseDown) {
        // Calls TView directly, passing over the cluster's own mouse handling, because tabs are
        // located by FindTab here.
        TView::HandleEvent(event);
        if (!(Options & ofSelectable))
            return;
        int tab = FindTab(MakeLocal(event.Where));
        if (tab >= 0 && ButtonState(tab))
            Sel = tab;
        DrawView();
        do {
            tab = FindTab(MakeLocal(event.Where));
        } while (MouseEvent(event, evMouseMove));
        // Press needs the button released over the tab it went down on. Sel was already set at the
        // start, so the page shown below follows that first tab; a click outside the tabs shows
        // the current page again.
        if (tab == Sel && tab >= 0 && ButtonState(tab))
            Press(tab);
        SetCurrentPage(Sel);
        ClearEvent(event);
        return;
    }
    const uint32_t before = Value;
    // Worked out before the inherited handler, which may change the event. Arrows move Sel, while
    // a hot key is recognised by a changed Value.
    const bool arrow = event.What == evKeyDown && GetState(sfFocused)
                    && (CtrlToArrow(event.KeyCode) == kbUp || CtrlToArrow(event.KeyCode) == kbDown
                        || CtrlToArrow(event.KeyCode) == kbLeft || CtrlToArrow(event.KeyCode) == kbRight);
    TRadioButtons::HandleEvent(event);
    if (arrow) {
        SetCurrentPage(Sel);
        ClearEvent(event);
    } else if (Value != before)
        SetCurrentPage(int32_t(Value));  // a tab's hot key
}

void TPageControl::SetData(const void* rec)
{
    TRadioButtons::SetData(rec);
    // A value past the last page falls back to page 0 by the wrapping in SetCurrentPage.
    SetCurrentPage(int32_t(Value));
}

// --- TPagePanel ---

TPagePanel::TPagePanel(const TRect& bounds, TSItem* items) : TRadioButtons(bounds, items)
{
    Options &= ~ofSelectable;
}

const TPalette* TPagePanel::GetPalette() const
{
    static const TPalette p("\x17", 1);
    return &p;
}

void TPagePanel::Draw()
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    MoveChars(b, 0, u' ', uint8_t(GetColor(1)), Size.X);
    // One blank row serves the whole panel: WriteLine repeats it Size.Y times.
    WriteLine(0, 0, Size.X, Size.Y, b);
}

const TPalette* TPageText::GetPalette() const
{
    static const TPalette p("\x17", 1);
    return &p;
}

const TPalette* TPageLabel::GetPalette() const
{
    static const TPalette p("\x17\x1F\x20\x1F", 4);
    return &p;
}

// --- TPageDialog ---

void TPageDialog::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown && PageControl && (event.KeyCode == kbCtrlLeft || event.KeyCode == kbCtrlRight)) {
        // Moving beyond either end wraps round. The event is not cleared, so TDialog still
        // receives the key.
        PageControl->SetCurrentPage(PageControl->GetCurrentPage() + (event.KeyCode == kbCtrlRight ? 1 : -1));
        PageControl->DrawView();
    }
    TDialog::HandleEvent(event);
}

void TPageDialog::RefreshPage()
{
    // Choosing the current page again applies changed view states, such as sfPassive, to what is
    // shown.
    if (PageControl)
        PageControl->SetCurrentPage(PageControl->GetCurrentPage());
}

int32_t TPageDialog::GetPageIndex()
{
    // -1 tells a missing page control apart from page 0.
    if (!PageControl)
        return -1;
    uint16_t page = 0;
    PageControl->GetData(&page);
    return page;
}

TColorItem* PageControlColors(TColorItem* next, int base)
{
    // The framework's texts 130 to 136 name them in this order.
    static const int offsets[7] = {12, 21, 22, 30, 31, 23, 24};
    TColorItem* head = next;
    // Each new item is linked in front of head, so going backwards leaves texts 130 to 136 in
    // ascending order, followed by next. With base 0, text 130 gets index 12 and text 136 gets 24.
    for (int i = 6; i >= 0; --i)
        head = ColorItem(TvFrameworkText(130 + i), uint8_t(base + offsets[i]), head);
    return head;
}

}  // namespace tv
