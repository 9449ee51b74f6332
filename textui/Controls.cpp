/*
 * Implements the controls of a dialog: clusters of buttons, list boxes, static texts, labels and
 * the history button with its window. In a cluster, HandleEvent turns mouse and keys into calls of
 * MovedTo and Press; a derived class may change Value there before the base method tells the
 * owner, and drawing asks MultiMark for the state of each item. Labels and history buttons act on
 * a linked view they do not own. The stream constructors read fields in the order in which Store
 * writes them, so the two must change together.
 */
#include "textui/Controls.h"

#include "platform/rtl/AnsiCodePage.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace tv {

namespace {

// The widest row a cluster draws.
constexpr int MaxViewWidth = 1024;

void BroadcastChanged(TView* cluster)
{
    Message(cluster->Owner, evBroadcast, cmClusterChanged, cluster);
}

}  // namespace

// Nodes chain from the back: the item made last comes first. The chain is meant for a TCluster
// constructor, which deletes it.
TSItem* NewSItem(const QString& text, TSItem* next)
{
    auto* item = new TSItem;
    item->Value = text;
    item->Next = next;
    return item;
}

// --- TCluster ---

TCluster::TCluster(const TRect& bounds, TSItem* strings) : TView(bounds)
{
    // Pre- and post-processing let hot keys reach the cluster while another view has the focus.
    // ofVersion20 tells the stream constructor that the stored enable mask is valid.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess | ofVersion20;
    // The cluster takes over the chain and deletes each node once its text is copied, so the
    // caller must not use it afterwards. Next is read before the node goes.
    while (strings) {
        Strings << strings->Value;
        TSItem* next = strings->Next;
        delete strings;
        strings = next;
    }
    // The state bit itself: SetState is virtual.
    Cursor = {2, 0};
    State |= sfCursorVis;
}

TCluster::TCluster(TStream& s) : TView(s)
{
    Value = uint32_t(StreamReadLong(s));
    Sel = StreamReadLong(s);
    EnableMask = uint32_t(StreamReadLong(s));
    ItemSpacing = std::max(1, StreamReadLong(s));
    const int32_t count = StreamReadLong(s);
    // Each text is taken to need at least 4 bytes, so a count that cannot fit is refused before
    // anything is read: with 40 bytes left, 11 items would need 44. The product is 64 bits wide so
    // that a large count cannot overflow.
    if (count < 0 || int64_t(count) * 4 > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("liczba pozycji %1").arg(count));
    for (int32_t i = 0; i < count; ++i)
        Strings << StreamReadStr(s);
    // Views written before the version marker knew no disabled items.
    if (!(Options & ofVersion20))
        EnableMask = 0xFFFFFFFFu;
    // Sel indexes Strings and the mask, so a stored value outside the items is pulled back; an
    // empty cluster gets 0.
    Sel = std::clamp(Sel, 0, std::max(Count() - 1, 0));
}

void TCluster::Store(TStream& s) const
{
    TView::Store(s);
    StreamWriteLong(s, int32_t(Value));
    StreamWriteLong(s, Sel);
    StreamWriteLong(s, int32_t(EnableMask));
    StreamWriteLong(s, ItemSpacing);
    StreamWriteLong(s, int32_t(Strings.size()));
    for (const QString& t : Strings)
        StreamWriteStr(s, t);
}

void TCluster::GetData(void* rec)
{
    // The data record is 16 bits wide, so only the low half of Value is handed over.
    const uint16_t v = uint16_t(Value);
    std::memcpy(rec, &v, 2);
}

void TCluster::SetData(const void* rec)
{
    uint16_t v;
    std::memcpy(&v, rec, 2);
    // The upper 16 bits become 0, as the record does not carry them.
    Value = v;
    DrawView();
}

uint32_t TCluster::GetHelpCtx()
{
    // Each item has its own help context, counted from that of the cluster: with HelpCtx 100, item
    // 2 gives 102.
    return HelpCtx == hcNoContext ? hcNoContext : HelpCtx + uint32_t(Sel);
}

const TPalette* TCluster::GetPalette() const
{
    static const TPalette p = PaletteOf({16, 17, 18, 18, 31});
    return &p;
}

void TCluster::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState == sfFocused)
        DrawView();
}

bool TCluster::Mark(int)
{
    return false;
}

uint8_t TCluster::MultiMark(int item)
{
    // The result is an index into the marker string given to DrawMultiBox: 0 for unmarked, 1 for
    // marked. Controls with more than two states override this instead of Mark.
    return Mark(item) ? 1 : 0;
}

void TCluster::Press(int)
{
    // Derived classes change Value before they call this, so that receivers of the broadcast
    // already see the new value.
    BroadcastChanged(this);
}

void TCluster::MovedTo(int)
{
    BroadcastChanged(this);
}

void TCluster::SetStrings(const QStringList& strings)
{
    Strings = strings;
    // The new list may be shorter, so Sel is brought into range before StringsChanged and the
    // drawing use it.
    Sel = std::clamp(Sel, 0, std::max(Count() - 1, 0));
    StringsChanged();
    DrawView();
}

void TCluster::SetItemSpacing(int32_t rows)
{
    rows = std::max(rows, 1);
    if (rows == ItemSpacing)
        return;
    ItemSpacing = rows;
    DrawView();
}

void TCluster::SetButtonState(uint32_t mask, bool enable)
{
    if (enable)
        EnableMask |= mask;
    else
        EnableMask &= ~mask;
    // A cluster without an enabled item stops being selectable, and HandleEvent then ignores
    // input. Beyond 32 items the mask does not cover them all and a shift by 32 or more is
    // undefined, so the option stays as it is.
    if (Count() <= 32) {
        bool any = false;
        for (int i = 0; i < Count(); ++i)
            if (EnableMask & (1u << i))
                any = true;
        SetOption(ofSelectable, any);
    }
}

bool TCluster::ButtonState(int item) const
{
    // The mask has 32 bits, so items from 32 on always count as disabled.
    if (item < 0 || item >= 32)
        return false;
    return (EnableMask >> item) & 1u;
}

int TCluster::RowsPerColumn() const
{
    // Height 5 with spacing 2 gives 5 / 2 + 1 = 3, for items on rows 0, 2 and 4. The result is at
    // least 1 because callers divide by it.
    const int spacing = std::max(ItemSpacing, 1);
    return std::max(Size.Y / spacing + (spacing > 1 ? 1 : 0), 1);
}

int TCluster::Column(int item) const
{
    const int rows = RowsPerColumn();
    if (item < rows)
        return 0;
    int width = 0;
    // Starting at -6 puts the first column at 0. Each further one starts 6 cells after the widest
    // text of the column before: if that is 7 wide in column 0, column 1 starts at 13. The 6 cells
    // are the box of 5 and one blank.
    int col = -6;
    for (int i = 0; i <= item; ++i) {
        if (i % rows == 0) {
            col += width + 6;
            width = 0;
        }
        // Items past the end count as width 0, so the start of a column after the last one is
        // still defined. FindSel and the right marker rely on that.
        if (i < Count())
            width = std::max(width, CStrLen(Strings.at(i)));
    }
    return col;
}

int TCluster::Row(int item) const
{
    return (item % RowsPerColumn()) * std::max(ItemSpacing, 1);
}

int TCluster::FindSel(TPoint p) const
{
    // Gives -1 outside the view, on the blank rows between items and where no item exists.
    if (!GetExtent().Contains(p))
        return -1;
    const int spacing = std::max(ItemSpacing, 1);
    if (p.Y % spacing != 0)
        return -1;
    const int rows = RowsPerColumn();
    int i = 0;
    // Each column starts at least 6 cells after the one before, so the loop ends. With 3 rows,
    // spacing 1, six items and column 1 at 13, the point (15, 1) stops at i = 3 and gives item 4.
    while (p.X >= Column(i + rows))
        i += rows;
    const int s = i + p.Y / spacing;
    return s < Count() ? s : -1;
}

void TCluster::DrawBox(const QString& icon, char16_t marker)
{
    // Index 0 is the blank for an unmarked item and index 1 the marker, as MultiMark numbers them.
    QString markers(2, u' ');
    markers[1] = QChar(marker);
    DrawMultiBox(icon, markers);
}

void TCluster::DrawMultiBox(const QString& icon, const QString& markers)
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    // Each value holds two attributes. The low byte colours the box and the plain text, the high
    // byte the hot key letter.
    const uint16_t cNorm = GetColor(0x0301);
    const uint16_t cSel = GetColor(0x0402);
    const uint16_t cDis = GetColor(0x0505);
    const int spacing = std::max(ItemSpacing, 1);
    const int rows = RowsPerColumn();
    const int width = std::min(Size.X, MaxViewWidth);
    // The buffer has a fixed size and the width is limited to it, so a wider view cannot make the
    // drawing run past its end.
    TDrawBuffer b(size_t(MaxViewWidth), TScreenCell{});
    for (int y = 0; y < Size.Y; ++y) {
        MoveChars(b, 0, u' ', uint8_t(cNorm), width);
        if (y % spacing == 0 && y / spacing < rows) {
            const int r = y / spacing;
            // Items are numbered down the columns, so the neighbours on one row are a whole column
            // of items apart.
            for (int j = 0; j * rows + r < Count(); ++j) {
                const int cur = j * rows + r;
                const int col = Column(cur);
                const QString& text = Strings.at(cur);
                // Skips an item that lies right of the view or whose box and text would not fit
                // the buffer.
                if (col + CStrLen(text) + 5 >= MaxViewWidth || col >= width)
                    continue;
                uint16_t color = cNorm;
                if (!ButtonState(cur))
                    color = cDis;
                else if (cur == Sel && (State & sfFocused))
                    color = cSel;
                // Fills up to the right edge, not just behind this item. The next column then
                // draws over its own part, so columns must be drawn from left to right.
                MoveChars(b, col, u' ', uint8_t(color), width - col);
                MoveString(b, col, icon.left(5), uint8_t(color));
                const int mark = MultiMark(cur);
                // The mark replaces the middle character of the five-character box. A state
                // without a character in markers shows as a blank.
                if (col + 2 < int(b.size()))
                    b[size_t(col + 2)].Char = mark < markers.size() ? markers.at(mark).unicode() : u' ';
                // The text goes into a copy that ends at the view's right edge. The copy starts
                // with the cells already drawn, so those the text does not reach keep their fill
                // when it is copied back.
                TDrawBuffer t(size_t(std::max(width - col - 5, 0)), TScreenCell{});
                for (int k = 0; k < int(t.size()); ++k)
                    t[size_t(k)] = b[size_t(col + 5 + k)];
                MoveCString(t, 0, text, color);
                for (int k = 0; k < int(t.size()); ++k)
                    b[size_t(col + 5 + k)] = t[size_t(k)];
                if (ShowMarkers && (State & sfFocused) && cur == Sel) {
                    b[size_t(col)].Char = u'\u2192';
                    // The right marker takes the last cell before the next column: with that
                    // column at 13, it is cell 12.
                    const int next = Column(cur + rows) - 1;
                    if (next >= 0 && next < width)
                        b[size_t(next)].Char = u'\u2190';
                }
            }
        }
        WriteLine(0, y, width, 1, b);  // never more than the buffer holds
    }
    // The cursor stands on the mark of the selected item, two cells into its box.
    SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::MoveSel(int tries, int item)
{
    // tries is the number of steps the search took. More than Count() means that it gave up
    // without an enabled item, and the selection then stays where it was.
    if (tries <= Count()) {
        Sel = item;
        MovedTo(Sel);
        DrawView();
    }
}

void TCluster::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (!(Options & ofSelectable))
        return;
    const int count = Count();
    if (event.What == evMouseDown) {
        int i = FindSel(MakeLocal(event.Where));
        // A press on a disabled item or beside the items leaves the selection alone.
        if (i != -1 && ButtonState(i))
            Sel = i;
        DrawView();
        // While the button is held, the cursor shows only with the pointer over the selected item.
        // The press takes effect after the loop, and only if the pointer is on that item at
        // release, so the user can still drag away to cancel.
        do {
            if (FindSel(MakeLocal(event.Where)) == Sel)
                ShowCursor();
            else
                HideCursor();
        } while (MouseEvent(event, evMouseMove));
        ShowCursor();
        if (FindSel(MakeLocal(event.Where)) == Sel && ButtonState(Sel)) {
            Press(Sel);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    // Without items there is nothing to move to, and the searches below would not find a valid
    // index.
    if (event.What != evKeyDown || count == 0)
        return;
    const int perColumn = std::max(Size.Y / std::max(ItemSpacing, 1), 1);
    int s = Sel;
    int i = 0;
    const bool focused = State & sfFocused;
    switch (CtrlToArrow(event.KeyCode)) {
    case kbUp:
        if (focused) {
            // Steps back past disabled items and wraps from the first to the last. The count of
            // steps ends the loop when every item is disabled.
            do {
                ++i;
                if (--s < 0)
                    s = count - 1;
            } while (!(ButtonState(s) || i > count));
            MoveSel(i, s);
            ClearEvent(event);
        }
        return;
    case kbDown:
        if (focused) {
            do {
                ++i;
                if (++s >= count)
                    s = 0;
            } while (!(ButtonState(s) || i > count));
            MoveSel(i, s);
            ClearEvent(event);
        }
        return;
    case kbRight:
        if (focused) {
            do {
                ++i;
                s += perColumn;
                // Past the last column the search goes on in the next row of the first one. With 7
                // items in columns of 3, item 4 leads to 7, which does not exist, and (7 + 1) % 3
                // gives 2.
                if (s >= count) {
                    s = (s + 1) % perColumn;
                    if (s >= count)
                        s = 0;
                }
            } while (!(ButtonState(s) || i > count));
            MoveSel(i, s);
            ClearEvent(event);
        }
        return;
    case kbLeft:
        if (focused) {
            do {
                ++i;
                if (s > 0) {
                    s -= perColumn;
                    // Left of the first column the search goes on one row higher in the last one.
                    // With 9 items in columns of 3, item 2 leads to -1, and 9 - 1 - 1 gives 7. If
                    // the last column is shorter, its last item is taken.
                    if (s < 0) {
                        s = ((count + perColumn - 1) / perColumn) * perColumn + s - 1;
                        if (s >= count)
                            s = count - 1;
                    }
                } else
                    s = count - 1;
            } while (!(ButtonState(s) || i > count));
            MoveSel(i, s);
            ClearEvent(event);
        }
        return;
    default:
        break;
    }
    // A plain letter counts as a hot key only when the cluster has the focus or in the
    // post-process phase, after the focused view had its chance to use the letter as input. Alt
    // with the letter works in any phase.
    const bool postOrFocused = (Owner && Owner->Phase == TGroup::phPostProcess) || focused;
    for (int k = 0; k < count; ++k) {
        const char16_t c = HotKey(Strings.at(k));
        if (c == 0)
            continue;
        if (event.KeyCode == GetAltCode(c)
            || (postOrFocused && event.CharCode != 0 && UpCaseChar(event.CharCode) == c)) {
            // The event stays uncleared when the item is disabled or the cluster cannot get the
            // focus, so other views may still use it.
            if (ButtonState(k) && Focus()) {
                Sel = k;
                MovedTo(Sel);
                Press(Sel);
                DrawView();
                ClearEvent(event);
            }
            return;
        }
    }
    if (event.CharCode == u' ' && focused && ButtonState(Sel)) {
        Press(Sel);
        DrawView();
        ClearEvent(event);
    }
}

// --- TRadioButtons, TCheckBoxes ---

void TRadioButtons::Draw()
{
    DrawMultiBox(QStringLiteral(" ( ) "), QStringLiteral(" \u2219"));
}

void TRadioButtons::SetData(const void* rec)
{
    TCluster::SetData(rec);
    // The value of radio buttons is the number of the chosen one, so the selection follows it.
    Sel = int32_t(Value);
}

bool TRadioButtons::Mark(int item)
{
    return uint32_t(item) == Value;
}

void TRadioButtons::Press(int item)
{
    Value = uint32_t(item);
    Sel = item;
    TCluster::Press(item);
}

void TRadioButtons::MovedTo(int item)
{
    // Moving with the arrow keys already chooses the button; no separate press is needed.
    Value = uint32_t(item);
    TCluster::MovedTo(item);
}

void TCheckBoxes::Draw()
{
    DrawMultiBox(QStringLiteral(" [ ] "), QStringLiteral(" X"));
}

bool TCheckBoxes::Mark(int item)
{
    // Each item owns one bit of Value. The range test comes first because a shift by 32 or more is
    // undefined.
    return item >= 0 && item < 32 && ((Value >> item) & 1u);
}

void TCheckBoxes::Press(int item)
{
    if (item >= 0 && item < 32)
        Value ^= 1u << item;
    TCluster::Press(item);
}

// --- TMultiCheckBoxes ---

TMultiCheckBoxes::TMultiCheckBoxes(const TRect& bounds, TSItem* strings, uint8_t selRange, uint16_t flags,
                                   const QString& states)
    : TCluster(bounds, strings), States(states), SelRange(selRange), Flags(flags)
{
}

TMultiCheckBoxes::TMultiCheckBoxes(TStream& s) : TCluster(s)
{
    // These fields follow the part that the base class has read.
    SelRange = StreamReadByte(s);
    Flags = uint16_t(StreamReadLong(s));
    States = StreamReadStr(s);
}

void TMultiCheckBoxes::Store(TStream& s) const
{
    TCluster::Store(s);
    StreamWriteByte(s, SelRange);
    StreamWriteLong(s, Flags);
    StreamWriteStr(s, States);
}

void TMultiCheckBoxes::Draw()
{
    DrawMultiBox(QStringLiteral(" [ ] "), States);
}

void TMultiCheckBoxes::GetData(void* rec)
{
    // All 32 bits are handed over here, where TCluster gives only 16, so the record must have room
    // for 4 bytes.
    std::memcpy(rec, &Value, 4);
}

void TMultiCheckBoxes::SetData(const void* rec)
{
    std::memcpy(&Value, rec, 4);
    DrawView();
}

uint8_t TMultiCheckBoxes::MultiMark(int item)
{
    // The high byte of Flags is the number of bits per item, the low byte the mask for one state.
    // With Flags 0x0203 and Value 8, item 1 is shifted by 2 and has the state 2. An item whose
    // bits start past bit 31 has state 0.
    const int bits = Flags >> 8;
    const int shift = item * bits;
    if (item < 0 || shift >= 32)
        return 0;
    return uint8_t((Value >> shift) & (Flags & 0xFFu));
}

void TMultiCheckBoxes::Press(int item)
{
    const int bits = Flags >> 8;
    const int shift = item * bits;
    if (item >= 0 && shift < 32 && SelRange > 0) {
        // Each press counts the state down and goes from 0 to the highest, SelRange - 1. With
        // Flags 0x0203, SelRange 3 and Value 0, pressing item 1 gives state 2 and Value 8. The
        // mask keeps the bits of the other items.
        int state = MultiMark(item) - 1;
        if (state < 0)
            state = SelRange - 1;
        const uint32_t mask = uint32_t(Flags & 0xFFu) << shift;
        Value = (Value & ~mask) | ((uint32_t(state) << shift) & mask);
    }
    TCluster::Press(item);
}

// --- TListBox ---

TCollection* NewTextCollection(const QStringList& texts)
{
    // The limit is at least 1 even for an empty list. Each item is a QByteArray in the ANSI code
    // page owned by the collection, the form that GetText and Store expect.
    auto* c = new TCollection(std::max(int(texts.size()), 1), 10, AnsiTextItems);
    for (const QString& t : texts)
        c->Insert(new QByteArray(StringToAnsi(t)));
    return c;
}

TListBox::TListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar)
{
}

// The list is stored as its texts (a count, -1 for none, then the texts),
// so that it loads as a text collection in its order.
TListBox::TListBox(TStream& s) : TListViewer(s)
{
    const int32_t count = StreamReadLong(s);
    // -1 is the only negative count allowed. Each text is taken to need at least 4 bytes, which
    // refuses a false count before the loop.
    if (count < -1 || int64_t(count) * 4 > StreamRemaining(s))
        RaiseBadStreamData(QStringLiteral("liczba pozycji listy %1").arg(count));
    if (count >= 0) {
        QStringList texts;
        for (int32_t i = 0; i < count; ++i)
            texts << StreamReadStr(s);
        List = NewTextCollection(texts);
    }
    // Nothing is drawn while loading: the scroll bar is linked after the group loaded.
    Range = List ? List->Count : 0;
    // The focused item comes from the stream and may not match the number of texts that were read.
    Focused = Range > 0 ? std::clamp(Focused, 0, Range - 1) : 0;
}

void TListBox::Store(TStream& s) const
{
    TListViewer::Store(s);
    // -1 keeps a missing list apart from an empty one, which is stored as 0.
    if (!List) {
        StreamWriteLong(s, -1);
        return;
    }
    StreamWriteLong(s, List->Count);
    for (int32_t i = 0; i < List->Count; ++i) {
        // The cast is unchecked, so a collection given to this list box must hold QByteArray
        // items.
        const auto* bytes = static_cast<const QByteArray*>(List->Items[size_t(i)]);
        StreamWriteStr(s, bytes ? AnsiToString(*bytes) : QString());
    }
}

void TListBox::Done()
{
    if (List) {
        // The pointer is cleared so that the destructor, which also deletes the list, does not
        // free it twice.
        List->Free();
        List = nullptr;
    }
    TListViewer::Done();
}

TListBox::~TListBox()
{
    delete List;
}

void TListBox::GetData(void* rec)
{
    TListBoxRec r;
    r.Items = List;
    // The record gets the pointer itself, not a copy: the list box still owns the collection, and
    // it dies with the next different list.
    r.Selection = Focused;
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::SetData(const void* rec)
{
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    // The list box takes over the collection from the record. It must be in place first, because
    // NewList sets the range against which the selection is clamped and moves the focus to item 0.
    NewList(r.Items);
    if (Range > 0)
        FocusItem(std::clamp(r.Selection, 0, Range - 1));
    DrawView();
}

QString TListBox::GetText(int32_t item, int maxLen)
{
    if (!List || item < 0 || item >= List->Count)
        return QString();
    const auto* bytes = static_cast<const QByteArray*>(List->At(item));
    return bytes ? AnsiToString(*bytes).left(std::max(maxLen, 0)) : QString();
}

void TListBox::NewList(TCollection* list)
{
    // The old list is freed unless the same one is passed again. A caller that changed the items
    // can thus pass the current list to update the range.
    if (List && List != list)
        List->Free();
    List = list;
    SetRange(list ? list->Count : 0);
    if (Range > 0)
        FocusItem(0);
    DrawView();
}

// --- TStaticText ---

TStaticText::TStaticText(const TRect& bounds, const QString& text) : TView(bounds)
{
    AssignText(text);
}

TStaticText::TStaticText(TStream& s) : TView(s)
{
    AssignText(StreamReadStr(s));
}

void TStaticText::Store(TStream& s) const
{
    TView::Store(s);
    StreamWriteStr(s, Text);
}

void TStaticText::AssignText(const QString& text)
{
    Text = text;
    // Works on the member, which loses its markup here. Every change of Text has to come through
    // this method, or the ranges no longer match the characters.
    ColorInfo.PrepareText(Text);
}

void TStaticText::SetText(const QString& text)
{
    if (text == Text)
        return;
    AssignText(text);
    DrawView();
}

const TPalette* TStaticText::GetPalette() const
{
    // The first entry is the plain text; a colour digit D uses entry D + 1, so digit 0 looks like
    // plain text and digit 9 takes the last of the ten.
    static const TPalette p = PaletteOf({6, 45, 46, 47, 48, 49, 50, 51, 52, 53});
    return &p;
}

void TStaticText::Draw()
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    const uint8_t color = uint8_t(GetColor(1));
    // Virtual: a TParamText gives its text with the parameters filled in.
    const QString s = GetText();
    const int l = int(s.size());
    int p = 0;
    bool center = false;
    // The colour ranges count lines as the text breaks them and positions
    // from the start of that line (the centring mark counted).
    int line = 0;
    int lineStart = 0;
    TDrawBuffer b(size_t(Size.X), TScreenCell{});
    for (int y = 0; y < Size.Y; ++y) {
        MoveChars(b, 0, u' ', color, Size.X);
        if (p < l) {
            // The character 3 at the start of a row centres the text from there to the next line
            // break. It is skipped but not drawn.
            if (s.at(p) == QChar(3)) {
                center = true;
                ++p;
            }
            const int i = p;
            int j;
            // Takes one word after another until the row is full, the line ends or the text does.
            // j keeps the end of the last word before the current one, so that the row can be cut
            // there.
            do {
                j = p;
                while (p < l && s.at(p) == u' ')
                    ++p;
                while (p < l && s.at(p) != u' ' && s.at(p) != u'\r')
                    ++p;
            } while (p < l && p < i + Size.X && s.at(p) != u'\r');
            // A word that overruns moves to the next row; one longer than a whole row is cut at
            // the edge. At width 10, "hello wonderful" reaches p = 15 and goes back to j = 5, so
            // the first row holds "hello".
            if (p > i + Size.X)
                p = j > i ? j : i + Size.X;
            // The free cells are halved: 4 characters in a width of 10 start at cell 3.
            const int at = center ? std::max((Size.X - p + i) / 2, 0) : 0;
            for (int k = i; k < p && at + k - i < Size.X; ++k) {
                TScreenCell& cell = b[size_t(at + k - i)];
                cell.Char = s.at(k).unicode();
                int32_t index;
                if (ColorInfo.AttributeIndex(line, k - lineStart + 1, index))
                    cell.Attr = uint8_t(GetColor(uint16_t(index + 1)));
            }
            // Blanks at the place of the break are dropped, so the next row does not begin with
            // them.
            while (p < l && s.at(p) == u' ')
                ++p;
            if (p < l && s.at(p) == u'\r') {
                center = false;
                ++p;
                if (p < l && s.at(p) == u'\n')
                    ++p;
                // Only a real line break counts here, not a wrapped row, because the ranges were
                // recorded for the lines of the text.
                ++line;
                lineStart = p;
            }
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

// --- TParamText ---

TParamText::TParamText(const TRect& bounds, const QString& text, int32_t paramCount)
    : TStaticText(bounds, text), ParamCount(std::max(paramCount, 0))
{
}

TParamText::TParamText(TStream& s) : TStaticText(s)
{
    ParamCount = StreamReadLong(s);
    // SetData copies ParamCount values from the caller's record, so a count from a stream is
    // limited before it is used.
    if (ParamCount < 0 || ParamCount > 1024)
        RaiseBadStreamData(QStringLiteral("liczba parametrów %1").arg(ParamCount));
}

void TParamText::Store(TStream& s) const
{
    TStaticText::Store(s);
    StreamWriteLong(s, ParamCount);
}

void TParamText::SetData(const void* rec)
{
    // The record must hold ParamCount values of 4 bytes each. With none, nothing is read from it.
    ParamList.assign(size_t(ParamCount), 0);
    if (ParamCount > 0)
        std::memcpy(ParamList.data(), rec, size_t(ParamCount) * 4);
    DrawView();
}

QString TParamText::GetText()
{
    // Until SetData has delivered values, the text appears with its format marks unfilled.
    if (ParamList.empty())
        return Text;
    std::vector<TFormatParam> params;
    for (int32_t v : ParamList)
        params.emplace_back(int(v));
    return FormatStr(Text, params);
}

// --- TLabel ---

TLabel::TLabel(const TRect& bounds, const QString& text, TView* link) : TStaticText(bounds, text), Link(link)
{
    // The label sees keys before and after the focused view, which its hot key needs, and
    // broadcasts, which tell it about changes of focus.
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

TLabel::TLabel(TStream& s) : TStaticText(s)
{
    GetPeerViewPtr(s, &Link);
}

void TLabel::ForgetPeer(const TView* peer)
{
    // A null peer drops the link whatever it is, so that no pointer to a view that is gone
    // remains.
    if (!peer || peer == Link)
        Link = nullptr;
}

void TLabel::Store(TStream& s) const
{
    TStaticText::Store(s);
    PutPeerViewPtr(s, Link);
}

const TPalette* TLabel::GetPalette() const
{
    static const TPalette p = PaletteOf({7, 8, 9, 9});
    return &p;
}

void TLabel::Draw()
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    // The label is drawn light while its linked view has the focus. The high byte is the colour of
    // the hot key letter.
    const uint16_t color = Light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b(size_t(Size.X), TScreenCell{});
    MoveChars(b, 0, u' ', uint8_t(color), Size.X);
    if (!Text.isEmpty())
        MoveCString(b, 1, Text, color);
    // Cell 0 is kept for the marker, which is why the text starts at cell 1.
    if (ShowMarkers)
        b[0].Char = Light ? u'\u2192' : u' ';
    WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::FocusLink(TEvent& event)
{
    // With no selectable link the event is left for others. Otherwise it is used up, whether or
    // not the link took the focus.
    if (Link && (Link->Options & ofSelectable)) {
        Link->Focus();
        ClearEvent(event);
    }
}

void TLabel::HandleEvent(TEvent& event)
{
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown)
        FocusLink(event);
    else if (event.What == evKeyDown) {
        const char16_t c = HotKey(Text);
        // Alt with the letter works in any phase; the letter alone only after the focused view has
        // had it, so that typing into an input line is not disturbed.
        if (c != 0
            && (event.KeyCode == GetAltCode(c)
                || (Owner && Owner->Phase == TGroup::phPostProcess && event.CharCode != 0
                    && UpCaseChar(event.CharCode) == c)))
            FocusLink(event);
    } else if (event.What == evBroadcast && Link
               && (event.Command == cmReceivedFocus || event.Command == cmReleasedFocus)) {
        // Reads the state of the link instead of the sender of the broadcast, so a change between
        // other views leaves the label right.
        Light = (Link->State & sfFocused) != 0;
        DrawView();
    }
}

// --- history ---

void HistoryAdd(int32_t, const QString&) {}

int HistoryCount(int32_t)
{
    return 0;
}

QString HistoryStr(int32_t, int)
{
    return QString();
}

void InitHistory() {}

void DoneHistory() {}

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                               int32_t historyId)
    : TListViewer(bounds, 1, hScrollBar, vScrollBar), HistoryId(historyId)
{
    // The list viewer's own operations, not the virtuals: still constructing.
    TListViewer::SetRange(HistoryCount(historyId));
    if (Range > 1)
        TListViewer::FocusItem(1);
    if (HScrollBar)
        HScrollBar->SetRange(1, HistoryWidth() - Size.X + 3);
}

const TPalette* THistoryViewer::GetPalette() const
{
    static const TPalette p = PaletteOf({6, 6, 7, 6, 6});
    return &p;
}

QString THistoryViewer::GetText(int32_t item, int maxLen)
{
    return HistoryStr(HistoryId, item).left(std::max(maxLen, 0));
}

int THistoryViewer::HistoryWidth()
{
    int width = 0;
    for (int i = 0; i < HistoryCount(HistoryId); ++i)
        width = std::max(width, int(HistoryStr(HistoryId, i).size()));
    return width;
}

void THistoryViewer::HandleEvent(TEvent& event)
{
    // Tested before the list viewer sees the event, which could use up the key or the click. The
    // cmOK given here is what THistory waits for before it takes the selection.
    if ((event.What == evMouseDown && event.Double) || (event.What == evKeyDown && event.KeyCode == kbEnter)) {
        EndModal(cmOK);
        ClearEvent(event);
    } else if ((event.What == evKeyDown && event.KeyCode == kbEsc)
               || (event.What == evCommand && event.Command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
    } else
        TListViewer::HandleEvent(event);
}

THistoryWindow::THistoryWindow(const TRect& bounds) : TWindow(bounds, QString(), wnNoNumber)
{
    Flags = wfClose;
}

const TPalette* THistoryWindow::GetPalette() const
{
    static const TPalette p = PaletteOf({19, 19, 21, 24, 25, 19, 20});
    return &p;
}

QString THistoryWindow::GetSelection()
{
    // Gives an empty text when InitViewer has not been called.
    return Viewer ? Viewer->GetText(Viewer->Focused, 255) : QString();
}

void THistoryWindow::InitViewer(int32_t historyId)
{
    // A separate step after construction, to be done before the window is run. The viewer lies
    // inside the frame, and the window owns it once it is inserted.
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Viewer = new THistoryViewer(r, StandardScrollBar(sbHorizontal | sbHandleKeyboard),
                                StandardScrollBar(sbVertical | sbHandleKeyboard), historyId);
    Insert(Viewer);
}

THistory::THistory(const TRect& bounds, TInputLine* link, int32_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId)
{
    // The down arrow reaches this view after the focused input line has had it; broadcasts tell it
    // when that line loses the focus.
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

THistory::THistory(TStream& s) : TView(s)
{
    GetPeerViewPtr(s, &Link);
    HistoryId = StreamReadLong(s);
}

void THistory::ForgetPeer(const TView* peer)
{
    // As in TLabel, a null peer drops any link.
    if (!peer || peer == Link)
        Link = nullptr;
}

void THistory::Store(TStream& s) const
{
    TView::Store(s);
    PutPeerViewPtr(s, Link);
    StreamWriteLong(s, HistoryId);
}

const TPalette* THistory::GetPalette() const
{
    static const TPalette p = PaletteOf({22, 23});
    return &p;
}

void THistory::Draw()
{
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    TDrawBuffer b(size_t(Size.X), TScreenCell{});
    MoveCString(b, 0, QStringLiteral("\u2590~\u2193~\u258C"), GetColor(0x0102));
    WriteLine(0, 0, Size.X, Size.Y, b);
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds)
{
    auto* w = new THistoryWindow(bounds);
    w->InitViewer(HistoryId);
    // The window shows the same help as the input line it belongs to.
    if (Link)
        w->HelpCtx = Link->HelpCtx;
    return w;
}

void THistory::RecordHistory(const QString& text)
{
    HistoryAdd(HistoryId, text);
}

void THistory::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (!Link)
        return;
    // The down arrow opens the window only while the linked line has the focus; a click on the
    // button works at any time.
    if (event.What == evMouseDown
        || (event.What == evKeyDown && CtrlToArrow(event.KeyCode) == kbDown && (Link->State & sfFocused))) {
        // If the focus cannot move to the line, the window does not open, but the event is still
        // used up.
        if (!Link->Focus()) {
            ClearEvent(event);
            return;
        }
        RecordHistory(Link->Data);
        TRect r = Link->GetBounds();
        // Sets the window around the line, one cell wider on each side. A line at (10,5)-(30,6)
        // gives (9,4)-(31,12), which leaves 6 rows inside the frame. The last row is taken off
        // after the cut to the owner, so the window ends above the owner's bottom edge.
        --r.A.X;
        ++r.B.X;
        r.B.Y += 7;
        --r.A.Y;
        if (Owner)
            r.Intersect(Owner->GetExtent());
        --r.B.Y;
        THistoryWindow* w = InitHistoryWindow(r);
        if (w) {
            // ExecView runs a whole event loop and may throw, so the window is freed on both ways
            // out. The choice is copied out before that.
            try {
                if (Owner && Owner->ExecView(w) == cmOK) {
                    QString chosen = w->GetSelection();
                    // The chosen text may be longer than this line allows.
                    if (chosen.size() > Link->MaxLen)
                        chosen.truncate(Link->MaxLen);
                    Link->Data = chosen;
                    Link->SelectAll(true);
                    Link->DrawView();
                }
            } catch (...) {
                w->Free();
                throw;
            }
            w->Free();
        }
        ClearEvent(event);
    } else if (event.What == evBroadcast) {
        // The text is recorded when the linked line loses the focus, and on cmRecordHistory from
        // any sender.
        if ((event.Command == cmReleasedFocus && event.InfoPtr == Link) || event.Command == cmRecordHistory)
            RecordHistory(Link->Data);
    }
}

void RegisterControlsTypes()
{
    RegisterDialogsTypes();
    static std::once_flag once;
    // The numbers identify the types in stored streams. Changing or reusing one would make
    // existing streams load as the wrong type, and registering must happen only once even when
    // several threads call this.
    std::call_once(once, [] {
        RegisterType(StreamRecOf<TCluster>(13));
        RegisterType(StreamRecOf<TRadioButtons>(14));
        RegisterType(StreamRecOf<TCheckBoxes>(15));
        RegisterType(StreamRecOf<TListBox>(16));
        RegisterType(StreamRecOf<TStaticText>(17));
        RegisterType(StreamRecOf<TLabel>(18));
        RegisterType(StreamRecOf<THistory>(19));
        RegisterType(StreamRecOf<TParamText>(20));
        RegisterType(StreamRecOf<TMultiCheckBoxes>(27));
    });
}

}  // namespace tv
