/*
 * Edits a copy of an application palette through a chain of broadcasts sent to the dialog.
 * Focusing a group hands its items to the item list. Focusing an item stores its number in the
 * group and points the sample at one byte of the dialog's palette copy. The sample then announces
 * that byte, so the selectors show its colours. A choice in a selector travels back as a new
 * foreground or background, which the sample writes into the same byte. SetData must run first to
 * fill the copy and restore the list positions, and GetData writes the result back.
 */
#include "textui/ColorSel.h"

#include "textui/TvTexts.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// Packs a small number into the pointer that a message carries. InfoByte reads back only the low
// eight bits, so values sent this way must lie in 0 to 255.
void* InfoOf(intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

uint8_t InfoByte(const TEvent& event)
{
    return uint8_t(reinterpret_cast<intptr_t>(event.InfoPtr));
}

// Walking the item and group chains.
template <class T>
int32_t ChainLength(const T* chain)
{
    int32_t n = 0;
    for (; chain; chain = chain->Next)
        ++n;
    return n;
}

// Gives null when the chain ends before the index. A negative index would give the head, because
// the loop does not run, so GroupAt and ItemAt test for it first.
template <class T>
T* ChainAt(T* chain, int32_t index)
{
    for (int32_t i = 0; chain && i < index; ++i)
        chain = chain->Next;
    return chain;
}

// The framework's text of a palette entry's name: the first row from
// `fromRow` on whose English wording it is (the same wording stands in
// several groups of the table).
QString PaletteName(const char16_t* english, int fromRow)
{
    // Rows are counted from 1 while the table is indexed from 0, hence row - 1 below. "Frame
    // icons" is both a dialog and a window name, so the starting row decides which of the two
    // texts is found.
    const QString name = QString::fromUtf16(english);
    const TTvFrameworkText* rows = TvFrameworkTexts();
    for (int row = fromRow; row <= tvtPaletteNamesLast; ++row)
        if (name == QString::fromUtf8(rows[row - 1].English))
            return TvFrameworkText(row);
    // A name without a row in the table is shown in its English wording.
    return name;
}

// The rows of the colour dialog's own texts.
constexpr int tvtColors = 34, tvtGroup = 35, tvtItem = 36, tvtForeground = 37, tvtBackground = 38, tvtSample = 39,
              tvtColor = 40, tvtColorOK = 41, tvtColorCancel = 42, tvtDesktopColor = 43;
// Where the groups of palette names begin.
constexpr int tvtMenuNames = 44, tvtDialogNames = 51, tvtWindowNames = 113;

struct TItemRow {
    const char16_t* Name;
    int Offset;
};

TColorItem* ItemsOf(std::initializer_list<TItemRow> rows, int base, int fromRow, TColorItem* next)
{
    TColorItem* head = nullptr;
    // Points at the link to be filled next, first the head and then each new item's Next. The rows
    // thus keep their order without a special case for the first one, and an empty list simply
    // gives `next`.
    TColorItem** tail = &head;
    for (const TItemRow& r : rows) {
        *tail = ColorItem(PaletteName(r.Name, fromRow), uint8_t(base + r.Offset));
        tail = &(*tail)->Next;
    }
    *tail = next;
    return head;
}

}  // namespace

// Outlives the dialogs, which is how positions carry over from one use to the next.
// MatchColorIndexes must run before it is read, since it may still be null.
std::unique_ptr<TColorIndex> ColorIndexes;

namespace {

// Saved positions for another number of groups are dropped: all start at
// item 0 of group 0.
void MatchColorIndexes(int32_t groups)
{
    // ColorSize keeps only the low eight bits of the count, so the vector's real length is
    // compared too. The loops in SetData and GetData index the vector up to that count.
    if (ColorIndexes && ColorIndexes->ColorSize == uint8_t(groups)
        && int32_t(ColorIndexes->ColorIndex.size()) == groups)
        return;
    ColorIndexes = std::make_unique<TColorIndex>();
    ColorIndexes->ColorSize = uint8_t(groups);
    ColorIndexes->ColorIndex.assign(size_t(groups), 0);
}

}  // namespace

TColorItem* ColorItem(const QString& name, uint8_t index, TColorItem* next)
{
    auto* item = new TColorItem;
    item->Name = name;
    item->Index = index;
    item->Next = next;
    return item;
}

// Links the given chains without copying them. The group's items are freed with it, so an item
// chain must belong to one group only, or FreeGroups would delete it twice.
TColorGroup* ColorGroup(const QString& name, TColorItem* items, TColorGroup* next)
{
    auto* group = new TColorGroup;
    group->Name = name;
    group->Items = items;
    group->Next = next;
    return group;
}

void FreeItems(TColorItem* items)
{
    while (items) {
        // The link is read before the delete, as the item is gone afterwards. A null chain is left
        // alone.
        TColorItem* next = items->Next;
        delete items;
        items = next;
    }
}

void FreeGroups(TColorGroup* groups)
{
    while (groups) {
        TColorGroup* next = groups->Next;
        FreeItems(groups->Items);
        delete groups;
        groups = next;
    }
}

// Entry 1 is the first byte of the palette, as entries count from 1.
TColorItem* DesktopColorItems(TColorItem* next)
{
    return ColorItem(TvFrameworkText(tvtDesktopColor), 1, next);
}

// The base is 0 here, so the offsets are the palette entries themselves.
TColorItem* MenuColorItems(TColorItem* next)
{
    return ItemsOf({{u"Normal", 2},
                    {u"Disabled", 3},
                    {u"Shortcut", 4},
                    {u"Selected", 5},
                    {u"Selected disabled", 6},
                    {u"Shortcut selected", 7},
                    {u"Speed bar", 27}},
                   0, tvtMenuNames, next);
}

TColorItem* DialogColorItems(int paletteKind, TColorItem* next)
{
    static const int bases[3] = {64, 96, 32};
    // Kinds outside 0 to 2 are taken as the nearest one, so kind 7 uses base 32. With kind 0,
    // "Static text" becomes entry 64 + 5 = 69.
    const int b = bases[std::clamp(paletteKind, 0, 2)];
    // Two rows may name one entry: "Button disabled" and "Page slant normal" both have offset 12,
    // so changing either changes the other. The order here is the order in the list, not that of
    // the palette.
    return ItemsOf({{u"Frame/background", 1},
                    {u"Frame icons", 2},
                    {u"Scroll bar page", 3},
                    {u"Scroll bar icons", 4},
                    {u"Static text", 5},
                    {u"Text error value", 49},
                    {u"Text warning value", 50},
                    {u"Text correct value", 51},
                    {u"Text awarded value", 52},
                    {u"Text color 1", 44},
                    {u"Text color 2", 45},
                    {u"Text color 3", 46},
                    {u"Text color 4", 47},
                    {u"Text color 5", 48},
                    {u"Label normal", 6},
                    {u"Label selected", 7},
                    {u"Label shortcut", 8},
                    {u"Button normal", 9},
                    {u"Button default", 10},
                    {u"Button selected", 11},
                    {u"Button disabled", 12},
                    {u"Button shortcut", 13},
                    {u"Button shadow", 14},
                    {u"Cluster normal", 15},
                    {u"Cluster selected", 16},
                    {u"Cluster shortcut", 17},
                    {u"Input normal", 18},
                    {u"Input selected", 19},
                    {u"Input focused (background)", 54},
                    {u"Input arrow", 20},
                    {u"Input mask", 55},
                    {u"Input error value", 32},
                    {u"Input selected, error value", 33},
                    {u"Input with range exceeded", 34},
                    {u"Input macro value", 57},
                    {u"Input range exceeded focused (background)", 56},
                    {u"Input selected with range exceeded", 35},
                    {u"Input read-only", 36},
                    {u"Input selected read-only", 37},
                    {u"Input RO and RE", 38},
                    {u"Input selected RO and RE", 39},
                    {u"Input RO and error", 40},
                    {u"Input selected RO and error", 41},
                    {u"Input RO, RE and error", 42},
                    {u"Input selected RO, RE and error", 43},
                    {u"Input range exceeded and error", 53},
                    {u"Page slant normal", 12},
                    {u"Page normal", 21},
                    {u"Text in page panel", 22},
                    {u"Page label selected", 30},
                    {u"Page label hot", 31},
                    {u"Page selected", 23},
                    {u"Page slant selected", 24},
                    {u"List normal", 25},
                    {u"List focused", 26},
                    {u"List selected", 27},
                    {u"List divider", 28},
                    {u"Information panel", 29}},
                   b, tvtDialogNames, next);
}

TColorItem* WindowColorItems(int paletteKind, TColorItem* next)
{
    static const int bases[3] = {8, 16, 24};
    // Offsets start at 0 here, unlike in the dialog table, so kind 0 covers entries 8 to 13.
    const int b = bases[std::clamp(paletteKind, 0, 2)];
    return ItemsOf({{u"Frame passive", 0},
                    {u"Frame active", 1},
                    {u"Frame icons", 2},
                    {u"Scroll bar page", 3},
                    {u"Scroll bar icons", 4},
                    {u"Normal text", 5}},
                   b, tvtWindowNames, next);
}

// --- TColorSelector ---

TColorSelector::TColorSelector(const TRect& bounds, uint8_t selType) : TView(bounds), SelType(selType)
{
    Options |= ofSelectable | ofFirstClick | ofFramed;
    // Needed to receive cmColorSet, which brings the colour of a newly chosen entry.
    EventMask |= evBroadcast;
}

void TColorSelector::Draw()
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    for (int i = 0; i < Size.Y; ++i) {
        // Each row starts blank, so rows below the fourth stay empty when the view is taller than
        // the grid.
        MoveChars(b, 0, u' ', 0x70, Size.X);
        if (i < 4) {
            for (int j = 0; j < 4; ++j) {
                // Cells are three columns wide, and the number doubles as an attribute: colour c
                // on black, drawn as solid blocks. Row 2, cell 1 is colour 9, in columns 3 to 5.
                const int c = i * 4 + j;
                MoveChars(b, j * 3, u'\u2588', uint8_t(c), 3);
                if (c == Color && j * 3 + 1 < Size.X) {
                    b[size_t(j * 3 + 1)].Char = u'\u2022';
                    // Colour 0 would draw the marker black on black, so it gets a visible
                    // attribute.
                    if (c == 0)
                        b[size_t(j * 3 + 1)].Attr = 0x70;
                }
            }
        }
        WriteLine(0, i, Size.X, 1, b);
    }
}

void TColorSelector::ColorChanged()
{
    Message(Owner, evBroadcast, SelType == csForeground ? cmColorForegroundChanged : cmColorBackgroundChanged,
            InfoOf(Color));
}

// Mouse and keys change the colour and broadcast it. A cmColorSet only updates the view and is not
// answered, so the sample and the selectors do not trigger each other endlessly.
void TColorSelector::HandleEvent(TEvent& event)
{
    constexpr int limit = 15;
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        const uint8_t oldColor = Color;
        do {
            if (MouseInView(event.Where)) {
                const TPoint mouse = MakeLocal(event.Where);
                // Local column 7 in row 2 gives 2 * 4 + 7 / 3 = 10. A point outside the four by
                // four grid brings back the colour held before the click.
                const int c = mouse.Y * 4 + mouse.X / 3;
                Color = mouse.Y < 4 && mouse.X / 3 < 4 ? uint8_t(c) : oldColor;
            } else
                Color = oldColor;
            // Sent on every mouse move, so the sample follows the drag.
            ColorChanged();
            DrawView();
        } while (MouseEvent(event, evMouseMove));
        ClearEvent(event);
        break;
    }
    case evKeyDown: {
        int c = Color;
        switch (CtrlToArrow(event.KeyCode)) {
        case kbLeft: c = c > 0 ? c - 1 : limit; break;
        case kbRight: c = c < limit ? c + 1 : 0; break;
        // From the top row, Up goes to the bottom of the column to the left: 1 becomes 15 + 1 - 4
        // = 12, and 0 wraps to 15.
        case kbUp:
            if (c > 3)
                c -= 4;
            else if (c == 0)
                c = limit;
            else
                c = limit + c - 4;
            break;
        // The reverse of Up: from the bottom row it goes to the top of the next column, so 12
        // becomes 12 - 15 + 4 = 1, and 15 wraps to 0.
        case kbDown:
            if (c < limit - 3)
                c += 4;
            else if (c == limit)
                c = 0;
            else
                c = c - limit + 4;
            break;
        default:
            // Other keys leave uncleared, so that other views can still handle them.
            return;
        }
        Color = uint8_t(c);
        DrawView();
        ColorChanged();
        ClearEvent(event);
        break;
    }
    case evBroadcast:
        if (event.Command == cmColorSet) {
            const uint8_t attr = InfoByte(event);
            // An attribute holds the background in the high four bits and the foreground in the
            // low four: 0x1E gives 1 and 14.
            Color = SelType == csBackground ? uint8_t(attr >> 4) : uint8_t(attr & 0x0F);
            DrawView();
        }
        break;
    default:
        break;
    }
}

// --- TColorDisplay ---

TColorDisplay::TColorDisplay(const TRect& bounds, const QString& text) : TView(bounds), Text(text)
{
    EventMask |= evBroadcast;
}

void TColorDisplay::Draw()
{
    // No byte to show and an attribute of 0, black on black, both appear in ErrorAttr.
    uint8_t attr = Color ? *Color : 0;
    if (attr == 0)
        attr = ErrorAttr;
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    const int len = int(Text.size());
    for (int x = 0; x < Size.X; ++x) {
        // The text repeats across the width; an empty one gives blanks and avoids a division by
        // zero.
        b[size_t(x)].Char = len > 0 ? Text[x % len].unicode() : u' ';
        b[size_t(x)].Attr = attr;
    }
    for (int i = 0; i < Size.Y; ++i)
        WriteLine(0, i, Size.X, 1, b);
}

void TColorDisplay::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What != evBroadcast || !Color)
        return;
    // Each command replaces one half of the byte and keeps the other. With 0x1E, background 4
    // gives 0x4E and foreground 7 gives 0x17. The write goes straight into the dialog's palette
    // copy.
    const uint8_t c = InfoByte(event) & 0x0F;
    if (event.Command == cmColorBackgroundChanged) {
        *Color = uint8_t((*Color & 0x0F) | (c << 4));
        DrawView();
    } else if (event.Command == cmColorForegroundChanged) {
        *Color = uint8_t((*Color & 0xF0) | c);
        DrawView();
    }
}

// The pointer is kept, not the value, so the byte must stay in place until the next call. It is
// stored before the broadcast, so a view that answers at once changes the new entry, not the
// former one.
void TColorDisplay::SetColor(uint8_t* color)
{
    Color = color;
    Message(Owner, evBroadcast, cmColorSet, InfoOf(color ? *color : 0));
    DrawView();
}

// --- TColorGroupList ---

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, TColorGroup* groups)
    : TListViewer(bounds, 1, nullptr, scrollBar), Groups(groups)
{
    TListViewer::SetRange(ChainLength(groups));
}

TColorGroupList::~TColorGroupList()
{
    // Done clears Groups after freeing it, so nothing is freed twice when both run.
    FreeGroups(Groups);
}

void TColorGroupList::Done()
{
    FreeGroups(Groups);
    Groups = nullptr;
    TListViewer::Done();
}

TColorGroup* TColorGroupList::GroupAt(int32_t group) const
{
    return group >= 0 ? ChainAt(Groups, group) : nullptr;
}

void TColorGroupList::FocusItem(int32_t item)
{
    // Must come before the broadcast: the dialog reads Focused while handling it, and the item
    // list answers with cmSaveColorIndex, which is stored in the focused group.
    TListViewer::FocusItem(item);
    Message(Owner, evBroadcast, cmNewColorItem, GroupAt(item));
}

QString TColorGroupList::GetText(int32_t item, int maxLen)
{
    const TColorGroup* g = GroupAt(item);
    return g ? g->Name.left(maxLen) : QString();
}

void TColorGroupList::HandleEvent(TEvent& event)
{
    TListViewer::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmSaveColorIndex)
        SetGroupIndex(Focused, InfoByte(event));
}

uint8_t TColorGroupList::GetGroupIndex(int32_t group) const
{
    const TColorGroup* g = GroupAt(group);
    return g ? g->Index : 0;
}

void TColorGroupList::SetGroupIndex(int32_t group, uint8_t item)
{
    if (TColorGroup* g = GroupAt(group))
        g->Index = item;
}

int32_t TColorGroupList::GetNumGroups() const
{
    return ChainLength(Groups);
}

// --- TColorItemList ---

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items)
    : TListViewer(bounds, 1, nullptr, scrollBar), Items(items)
{
    EventMask |= evBroadcast;
    TListViewer::SetRange(ChainLength(items));
}

const TColorItem* TColorItemList::ItemAt(int32_t item) const
{
    return item >= 0 ? ChainAt(Items, item) : nullptr;
}

// Saves the position first, then announces the palette entry. In an empty group no entry is
// announced, so the sample keeps its byte.
void TColorItemList::FocusItem(int32_t item)
{
    TListViewer::FocusItem(item);
    Message(Owner, evBroadcast, cmSaveColorIndex, InfoOf(item));
    if (const TColorItem* it = ItemAt(item))
        Message(Owner, evBroadcast, cmNewColorIndex, InfoOf(it->Index));
}

QString TColorItemList::GetText(int32_t item, int maxLen)
{
    const TColorItem* it = ItemAt(item);
    return it ? it->Name.left(maxLen) : QString();
}

void TColorItemList::HandleEvent(TEvent& event)
{
    TListViewer::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmNewColorItem && event.InfoPtr) {
        auto* group = static_cast<TColorGroup*>(event.InfoPtr);
        // The chain is borrowed from the group. It is replaced before FocusItem, which looks up
        // the group's saved item number in it and so moves the sample to the new group's entry.
        Items = group->Items;
        SetRange(ChainLength(Items));
        FocusItem(group->Index);
        DrawView();
    }
}

// --- TMonoSelector ---

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TCluster(bounds, NewSItem(QStringLiteral("Normal"),
                                NewSItem(QStringLiteral("Highlight"),
                                         NewSItem(QStringLiteral("Underline"), NewSItem(QStringLiteral("Inverse"))))))
{
    EventMask |= evBroadcast;
}

void TMonoSelector::Draw()
{
    DrawBox(QStringLiteral(" ( ) "), u'\u2022');
}

bool TMonoSelector::Mark(int item)
{
    // MonoColors has five entries but the cluster four choices, so the fifth is never matched. A
    // value equal to none of the four leaves all unmarked.
    return item >= 0 && item < 4 && MonoColors[item] == Value;
}

// The sample takes the halves separately, so two messages are sent: 0x70 gives foreground 0 and
// background 7.
void TMonoSelector::NewColor()
{
    Message(Owner, evBroadcast, cmColorForegroundChanged, InfoOf(Value & 0x0F));
    Message(Owner, evBroadcast, cmColorBackgroundChanged, InfoOf((Value >> 4) & 0x0F));
}

void TMonoSelector::MovedTo(int item)
{
    if (item >= 0 && item < 4)
        Value = MonoColors[item];
    NewColor();
}

void TMonoSelector::Press(int item)
{
    if (item >= 0 && item < 4)
        Value = MonoColors[item];
    NewColor();
}

void TMonoSelector::HandleEvent(TEvent& event)
{
    TCluster::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmColorSet) {
        // Takes the whole attribute, where the colour selectors take one half each.
        Value = InfoByte(event);
        DrawView();
    }
}

// --- TColorDialog ---

TColorDialog::TColorDialog(TColorGroup* groups)
    : TDialog(TRect{{0, 0}, {77, 18}}, TvFrameworkText(tvtColors))
{
    Options |= ofCentered;
    auto* sb = new TScrollBar(TRect{{20, 3}, {21, 14}});
    Insert(sb);
    // From here the list owns the group chain; the caller must not free it.
    Groups = new TColorGroupList(TRect{{3, 3}, {20, 14}}, sb, groups);
    Insert(Groups);
    Insert(new TLabel(TRect{{2, 2}, {8, 3}}, TvFrameworkText(tvtGroup), Groups));

    sb = new TScrollBar(TRect{{57, 3}, {58, 14}});
    Insert(sb);
    Items = new TColorItemList(TRect{{23, 3}, {57, 14}}, sb, groups ? groups->Items : nullptr);
    Insert(Items);
    Insert(new TLabel(TRect{{23, 2}, {33, 3}}, TvFrameworkText(tvtItem), Items));

    ForSel = new TColorSelector(TRect{{61, 3}, {73, 7}}, TColorSelector::csForeground);
    Insert(ForSel);
    ForLabel = new TLabel(TRect{{61, 2}, {73, 3}}, TvFrameworkText(tvtForeground), ForSel);
    Insert(ForLabel);
    BakSel = new TColorSelector(TRect{{61, 10}, {73, 17}}, TColorSelector::csBackground);
    Insert(BakSel);
    BakLabel = new TLabel(TRect{{61, 9}, {73, 10}}, TvFrameworkText(tvtBackground), BakSel);
    Insert(BakLabel);

    Display = new TColorDisplay(TRect{{60, 15}, {74, 17}}, TvFrameworkText(tvtSample));
    Insert(Display);

    MonoSel = new TMonoSelector(TRect{{60, 3}, {75, 8}});
    // Hidden at first, as it shares its place with the foreground selector; SetData swaps the two
    // sets when ShowMarkers is on.
    MonoSel->Hide();
    Insert(MonoSel);
    MonoLabel = new TLabel(TRect{{59, 2}, {65, 3}}, TvFrameworkText(tvtColor), MonoSel);
    MonoLabel->Hide();
    Insert(MonoLabel);

    Insert(new TButton(TRect{{16, 15}, {26, 17}}, TvFrameworkText(tvtColorOK), cmOK, bfDefault));
    Insert(new TButton(TRect{{28, 15}, {38, 17}}, TvFrameworkText(tvtColorCancel), cmCancel, bfNormal));
    SelectNext(false);
}

void TColorDialog::HandleEvent(TEvent& event)
{
    if (event.What == evBroadcast && event.Command == cmNewColorItem)
        GroupIndex = uint8_t(Groups->Focused);
    TDialog::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmNewColorIndex) {
        const int entry = InfoByte(event);
        // Entry 1 is Pal[0]. The test keeps the sample's pointer inside the copy, and with an
        // empty palette no entry passes.
        if (entry >= 1 && entry <= int(Pal.size()))
            Display->SetColor(Pal.data() + entry - 1);
    }
}

void TColorDialog::SetData(const void* rec)
{
    const TPalette* source = nullptr;
    // The record holds a pointer to the palette, not the palette bytes.
    std::memcpy(&source, rec, sizeof source);
    // The sample must let go of its byte first, because assigning Pal can move the storage it
    // points into.
    Display->SetColor(nullptr);
    Pal.assign(source ? source->begin() : nullptr, source ? source->end() : nullptr);
    const int32_t n = Groups->GetNumGroups();
    MatchColorIndexes(n);
    // Positions go into the groups before FocusItem below, whose broadcasts make the item list
    // open at the group's stored index.
    for (int32_t i = 0; i < n; ++i)
        Groups->SetGroupIndex(i, ColorIndexes->ColorIndex[size_t(i)]);
    // Limits the saved group to the last one present, or to 0 when there are none. This call also
    // sets off the broadcasts that fill the item list and attach the sample.
    Groups->FocusItem(std::min<int32_t>(ColorIndexes->GroupIndex, std::max(n - 1, 0)));
    if (ShowMarkers) {
        ForLabel->Hide();
        ForSel->Hide();
        BakLabel->Hide();
        BakSel->Hide();
        MonoLabel->Show();
        MonoSel->Show();
    }
    Groups->Select();
}

void TColorDialog::GetData(void* rec)
{
    const int32_t n = Groups->GetNumGroups();
    // Repeated here because ColorIndexes is shared and may have been rebuilt for another number of
    // groups since SetData.
    MatchColorIndexes(n);
    ColorIndexes->GroupIndex = GroupIndex;
    for (int32_t i = 0; i < n; ++i)
        ColorIndexes->ColorIndex[size_t(i)] = Groups->GetGroupIndex(i);
    // The record is read here, not written: it supplies the pointer to the palette that receives
    // the edited bytes. With a null pointer only the positions are saved.
    TPalette* target = nullptr;
    std::memcpy(&target, rec, sizeof target);
    if (target)
        *target = QByteArray(reinterpret_cast<const char*>(Pal.data()), qsizetype(Pal.size()));
}

}  // namespace tv
