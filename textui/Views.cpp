/*
 * Implements a tree of text-mode views and the groups, windows, frames, scroll bars, scrollers and
 * lists built on it. A group keeps its subviews in a ring, front to back, where Last->Next is the
 * frontmost. Events go down from group to subview; written cells go up through WriteView, which
 * applies each owner's clipping, covering views, shadows and buffer. SetState carries visibility,
 * focus and activity through the tree and starts the redraws. Scroll bars and their viewers talk
 * through broadcasts to their common owner. The enabled commands, the top modal view and the peer
 * lists for streams are globals.
 */
#include "textui/Views.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>

namespace tv {

// Starts with everything enabled except the five window commands; TWindow::SetState enables those
// that fit a window when it is selected and disables them when it is left.
TCommandSet CurCommandSet = [] {
    TCommandSet s;
    s.SetAll();
    for (uint32_t c : {cmClose, cmZoom, cmResize, cmNext, cmPrev})
        s.DisableCmd(c);
    return s;
}();
bool CommandSetChanged = false;
TView* TheTopView = nullptr;

TCommandSet CommandSetOf(std::initializer_list<uint32_t> commands)
{
    TCommandSet s;
    for (uint32_t c : commands)
        s.EnableCmd(c);
    return s;
}

TPalette PaletteOf(std::initializer_list<int> entries)
{
    TPalette p;
    for (int e : entries)
        p.append(char(uint8_t(e)));
    return p;
}

namespace {

// Peer pointers of a group being loaded or stored.
struct TFixup {
    // Where is the peer field to fill, Index the 1-based place of the wanted view in its group,
    // and Fix the function that stores it and returns false when the view is of the wrong class.
    // The index is kept because a peer may come later in the stream than the view that refers to
    // it.
    void* Where;
    int Index;
    bool (*Fix)(void* where, TView* v);
};
// Set only while a group is being loaded or stored. Each group saves the outer value and puts it
// back, so nested groups number and link their own subviews.
TGroup* g_ownerGroup = nullptr;
std::vector<TFixup>* g_fixups = nullptr;
const TGroup* g_storingGroup = nullptr;

int RangeClamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// A sum of scroll values that stays inside int32.
int32_t ClampedSum(int32_t a, int32_t b)
{
    // Added in 64 bits first, so 2147483647 plus 1 stays at 2147483647 instead of wrapping to a
    // negative value.
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

// Positions read from a stream: far beyond any screen, small enough that
// sums over the owner chain cannot overflow.
constexpr int32_t MaxStreamCoord = 65535;

}  // namespace

// --- TView ---

TView::TView(const TRect& bounds)
{
    SetBounds(bounds);
}

TView::TView(TStream& s)
{
    Origin.X = StreamReadLong(s);
    Origin.Y = StreamReadLong(s);
    Size.X = StreamReadLong(s);
    Size.Y = StreamReadLong(s);
    Cursor.X = StreamReadLong(s);
    Cursor.Y = StreamReadLong(s);
    GrowMode = StreamReadByte(s);
    DragMode = StreamReadByte(s);
    // These two bytes are dropped; Store writes zeros in their place, and both sides must keep
    // them or the following fields shift.
    StreamReadByte(s);
    StreamReadByte(s);
    HelpCtx = uint32_t(StreamReadLong(s));
    State = uint32_t(StreamReadLong(s));
    Options = uint32_t(StreamReadLong(s));
    EventMask = uint32_t(StreamReadByte(s)) | uint32_t(StreamReadByte(s)) << 8;
    // A view is never larger than a screen: every draw is linear in its area.
    if (Size.X < 0 || Size.Y < 0 || Size.X > MaxScreenWidth || Size.Y > MaxScreenHeight)
        RaiseBadStreamData(QStringLiteral("rozmiar widoku %1x%2").arg(Size.X).arg(Size.Y));
    for (int32_t c : {Origin.X, Origin.Y, Cursor.X, Cursor.Y})
        if (c < -MaxStreamCoord || c > MaxStreamCoord)
            RaiseBadStreamData(QStringLiteral("położenie widoku %1").arg(c));
    // Run-time states are never stored: a loaded view is not yet on a screen.
    State &= ~(sfActive | sfSelected | sfFocused | sfExposed);
}

void TView::Store(TStream& s) const
{
    StreamWriteLong(s, Origin.X);
    StreamWriteLong(s, Origin.Y);
    StreamWriteLong(s, Size.X);
    StreamWriteLong(s, Size.Y);
    StreamWriteLong(s, Cursor.X);
    StreamWriteLong(s, Cursor.Y);
    StreamWriteByte(s, GrowMode);
    StreamWriteByte(s, DragMode);
    StreamWriteByte(s, 0);
    StreamWriteByte(s, 0);
    StreamWriteLong(s, int32_t(HelpCtx));
    StreamWriteLong(s, int32_t(State & ~(sfActive | sfSelected | sfFocused | sfExposed)));
    StreamWriteLong(s, int32_t(Options));
    StreamWriteByte(s, uint8_t(EventMask));
    StreamWriteByte(s, uint8_t(EventMask >> 8));
}

// The order matters: Hide needs the owner to redraw what lay beneath, and the siblings must drop
// their pointers to this view before it leaves the ring. Without an owner only the visible state
// is cleared.
void TView::Done()
{
    Hide();
    if (Owner) {
        Owner->ForEach([this](TView* v) { v->ForgetPeer(this); });
        Owner->Delete(this);
    }
}

// Works out where a subview goes after its owner changed size by delta. The owner must already
// have its new size, so s - d is the old one. With gfGrowRel an edge keeps its proportion: edge 40
// in a width grown from 80 to 120 becomes (40 * 120 + 20) / 80 = 60. Otherwise the edge moves by
// the full delta, here to 80.
void TView::CalcBounds(TRect& bounds, TPoint delta)
{
    bounds = GetBounds();
    int s = Owner ? Owner->Size.X : 0;
    int d = delta.X;
    auto grow = [&](int32_t& i) {
        if (GrowMode & gfGrowRel) {
            // An old size of zero has no proportion to keep, and the division would fail; the edge
            // then stays where it is.
            if (s != d)
                i = (i * s + ((s - d) >> 1)) / (s - d);
        } else
            i += d;
    };
    if (GrowMode & gfGrowLoX)
        grow(bounds.A.X);
    if (GrowMode & gfGrowHiX)
        grow(bounds.B.X);
    if (bounds.B.X - bounds.A.X > MaxScreenWidth)
        bounds.B.X = bounds.A.X + MaxScreenWidth;
    // The grow lambda holds s and d by reference, so giving them new values turns it to the
    // vertical axis.
    s = Owner ? Owner->Size.Y : 0;
    d = delta.Y;
    if (GrowMode & gfGrowLoY)
        grow(bounds.A.Y);
    if (GrowMode & gfGrowHiY)
        grow(bounds.B.Y);
    TPoint minLim, maxLim;
    // SizeLimits is virtual, so a window's minimum size also holds when its owner shrinks. The
    // upper left corner stays and the lower right one gives way.
    SizeLimits(minLim, maxLim);
    bounds.B.X = bounds.A.X + RangeClamp(bounds.B.X - bounds.A.X, minLim.X, maxLim.X);
    bounds.B.Y = bounds.A.Y + RangeClamp(bounds.B.Y - bounds.A.Y, minLim.Y, maxLim.Y);
}

// Shrinks the rectangle to the size first, then pulls it back from the right and bottom, and last
// from the left and top. Columns 70 to 100 in a width of 80 become 50 to 80.
TRect FitInside(TRect r, TPoint size)
{
    r.B.X = r.A.X + std::min(r.B.X - r.A.X, size.X);
    r.B.Y = r.A.Y + std::min(r.B.Y - r.A.Y, size.Y);
    if (r.B.X > size.X)
        r.Move(size.X - r.B.X, 0);
    if (r.B.Y > size.Y)
        r.Move(0, size.Y - r.B.Y);
    if (r.A.X < 0)
        r.Move(-r.A.X, 0);
    if (r.A.Y < 0)
        r.Move(0, -r.A.Y);
    return r;
}

// Redraws the view itself only. Locate is the call that also repaints the area the view has left.
void TView::ChangeBounds(const TRect& bounds, bool draw)
{
    SetBounds(bounds);
    if (draw)
        DrawView();
}

void TView::Draw()
{
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    MoveChars(b, 0, u' ', uint8_t(GetColor(1)), Size.X);
    // One buffered row is enough, because WriteLine repeats it for the whole height.
    WriteLine(0, 0, Size.X, Size.Y, b);
}

// The top modal view is the one whose loop has to end; TGroup::EndModal there stores the command
// in EndState, which Execute watches. Without a modal view the command is dropped.
void TView::EndModal(uint32_t command)
{
    if (TView* p = TopView())
        p->EndModal(command);
}

void TView::GetEvent(TEvent& event)
{
    if (Owner)
        Owner->GetEvent(event);
}

uint32_t TView::GetHelpCtx()
{
    return GetState(sfDragging) ? hcDragging : HelpCtx;
}

void TView::HandleEvent(TEvent& event)
{
    // A click on an unselected view asks for the focus first. The click is then swallowed, unless
    // ofFirstClick is set and the focus was granted, in which case it goes on to act in the view
    // as well.
    if (event.What == evMouseDown && !(State & (sfSelected | sfDisabled)) && (Options & ofSelectable)) {
        if (!Focus() || !(Options & ofFirstClick))
            ClearEvent(event);
    }
}

void TView::PutEvent(const TEvent& event)
{
    if (Owner)
        Owner->PutEvent(event);
}

// The bits change in every case, but the follow-up work in the switch runs only for a single flag:
// a combination of flags matches no case. A view without an owner has no screen to update, so only
// its bits change.
void TView::SetState(uint32_t aState, bool enable)
{
    if (enable)
        State |= aState;
    else
        State &= ~aState;
    if (!Owner)
        return;
    switch (aState) {
    case sfVisible:
        // Done before the drawing: Exposed tests sfExposed, so a shown view needs the flag before
        // DrawShow can paint it. The call is virtual, so a group also passes the flag on to its
        // subviews.
        if (Owner->State & sfExposed)
            SetState(sfExposed, enable);
        if (enable)
            DrawShow(nullptr);
        else
            DrawHide(nullptr);
        // A selectable view that appears or disappears may change which subview should be current.
        if (Options & ofSelectable)
            Owner->ResetCurrent();
        break;
    case sfCursorVis:
    case sfCursorIns:
        DrawCursor();
        break;
    case sfShadow:
        // The shadow area is included both when the shadow comes and when it goes, since the cells
        // there change either way.
        DrawUnderView(true, nullptr);
        break;
    case sfFocused:
        ResetCursor();
        // The owner gets the broadcast with this view as InfoPtr, so the siblings can tell whose
        // focus changed.
        Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default:
        break;
    }
}

void TView::SizeLimits(TPoint& min, TPoint& max)
{
    min = {0, 0};
    if (Owner)
        max = Owner->Size;
    else
        max = {INT_MAX, INT_MAX};
}

void TView::SetBounds(const TRect& bounds)
{
    Origin = bounds.A;
    Size = {bounds.B.X - bounds.A.X, bounds.B.Y - bounds.A.Y};
}

TRect TView::GetBounds() const
{
    return TRect{Origin, {Origin.X + Size.X, Origin.Y + Size.Y}};
}

TRect TView::GetExtent() const
{
    return TRect{{0, 0}, Size};
}

// The part of the view inside the owner's current Clip, in the view's own co-ordinates.
// TGroup::Draw uses it to pass a partial redraw down the tree.
TRect TView::GetClipRect() const
{
    TRect clip = GetBounds();
    if (Owner)
        clip.Intersect(Owner->Clip);
    clip.Move(-Origin.X, -Origin.Y);
    return clip;
}

// The one way to move or resize a view with its surroundings kept right. The size is first forced
// into SizeLimits; equal bounds return before anything is drawn.
void TView::Locate(const TRect& bounds, bool redraw)
{
    TPoint minLim, maxLim;
    SizeLimits(minLim, maxLim);
    TRect b = bounds;
    b.B.X = b.A.X + RangeClamp(b.B.X - b.A.X, minLim.X, maxLim.X);
    b.B.Y = b.A.Y + RangeClamp(b.B.Y - b.A.Y, minLim.Y, maxLim.Y);
    TRect r = GetBounds();
    if (b == r)
        return;
    ChangeBounds(b, redraw);
    if (Owner && GetState(sfVisible) && redraw) {
        // The view paints over its new place itself, so normally only the old rectangle needs the
        // views behind. A shadow also falls outside the new place, so old and new are joined and
        // widened by the shadow.
        if (State & sfShadow) {
            r.Union(b);
            r.B.X += ShadowSize.X;
            r.B.Y += ShadowSize.Y;
        }
        DrawUnderRect(r, nullptr);
    }
}

void TView::MoveTo(int x, int y, bool redraw)
{
    TRect r{{x, y}, {x + Size.X, y + Size.Y}};
    Locate(r, redraw);
}

// Takes a size, not a corner: the origin stays and x and y become the new width and height, within
// SizeLimits.
void TView::GrowTo(int x, int y)
{
    TRect r{Origin, {Origin.X + x, Origin.Y + y}};
    Locate(r);
}

namespace {

// One step of a drag: the size is limited first because the position limits depend on it.
void MoveGrow(TView* v, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode)
{
    s.X = std::min(std::max(s.X, minSize.X), maxSize.X);
    s.Y = std::min(std::max(s.Y, minSize.Y), maxSize.Y);
    // At least one column stays inside the limits: a view 20 wide in limits 0 to 80 may have X
    // from -19 to 79. The dmLimit flags below narrow this to whole edges. The upper limits are
    // applied last, so a view larger than the limits ends flush with their right or bottom edge.
    p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
    p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
    if (mode & dmLimitLoX)
        p.X = std::max(p.X, limits.A.X);
    if (mode & dmLimitLoY)
        p.Y = std::max(p.Y, limits.A.Y);
    if (mode & dmLimitHiX)
        p.X = std::min(p.X, limits.B.X - s.X);
    if (mode & dmLimitHiY)
        p.Y = std::min(p.Y, limits.B.Y - s.Y);
    v->Locate(TRect{p, {p.X + s.X, p.Y + s.Y}});
}

}  // namespace

// Runs its own event loop until the drag ends, so the call returns only after the mouse button is
// released, or after Enter or Esc when the drag is done by keys. An event other than a mouse press
// starts the keyboard form.
void TView::DragView(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize)
{
    SetState(sfDragging, true);
    if (event.What == evMouseDown) {
        if (mode & dmDragMove) {
            // The distance from the mouse to the origin stays constant during the move, which
            // saves converting co-ordinates. With X at 10 and the mouse at 35, p.X is -25; the
            // mouse at 38 puts the view at 13.
            TPoint p{Origin.X - event.Where.X, Origin.Y - event.Where.Y};
            do {
                event.Where.X += p.X;
                event.Where.Y += p.Y;
                MoveGrow(this, event.Where, Size, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        } else {
            // The same method for the size: the distance between mouse and size is kept while the
            // origin stays fixed.
            TPoint p{Size.X - event.Where.X, Size.Y - event.Where.Y};
            do {
                event.Where.X += p.X;
                event.Where.Y += p.Y;
                MoveGrow(this, Origin, event.Where, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        // Kept so that Esc can put the view back where the drag began.
        const TRect saveBounds = GetBounds();
        do {
            TPoint p = Origin, s = Size;
            KeyEvent(event);
            // Shift turns the arrow keys from moving into resizing, but only when the mode allows
            // growing.
            const bool grow = (mode & dmDragGrow) && (event.ShiftState & kbShiftBits);
            // Only the upper half of KeyCode is compared, so the lower half does not keep a key
            // from being recognised.
            switch (event.KeyCode & 0xFFFF0000) {
            case kbLeft & 0xFFFF0000:
                (grow ? s.X : p.X) -= 1;
                break;
            case kbRight & 0xFFFF0000:
                (grow ? s.X : p.X) += 1;
                break;
            case kbUp & 0xFFFF0000:
                (grow ? s.Y : p.Y) -= 1;
                break;
            case kbDown & 0xFFFF0000:
                (grow ? s.Y : p.Y) += 1;
                break;
            case kbCtrlLeft & 0xFFFF0000:
                (grow ? s.X : p.X) -= 8;
                break;
            case kbCtrlRight & 0xFFFF0000:
                (grow ? s.X : p.X) += 8;
                break;
            // Home, End, PgUp and PgDn bring the view to the edges of the limits and leave its
            // size alone, with or without Shift.
            case kbHome & 0xFFFF0000:
                p.X = limits.A.X;
                break;
            case kbEnd & 0xFFFF0000:
                p.X = limits.B.X - s.X;
                break;
            case kbPgUp & 0xFFFF0000:
                p.Y = limits.A.Y;
                break;
            case kbPgDn & 0xFFFF0000:
                p.Y = limits.B.Y - s.Y;
                break;
            default:
                break;
            }
            MoveGrow(this, p, s, limits, minSize, maxSize, mode);
        } while ((event.KeyCode & 0xFFFF0000) != (kbEnter & 0xFFFF0000)
                 && (event.KeyCode & 0xFFFF0000) != (kbEsc & 0xFFFF0000));
        if ((event.KeyCode & 0xFFFF0000) == (kbEsc & 0xFFFF0000))
            Locate(saveBounds);
    }
    SetState(sfDragging, false);
}

// Nothing is painted when no cell could be seen. The redraw request is cleared even then, since
// showing the view later draws it in full.
void TView::DrawView()
{
    if (Exposed()) {
        Draw();
        DrawCursor();
    }
    State &= ~sfNeedsRedraw;
}

void TView::DrawCursor()
{
    if (State & sfFocused)
        ResetCursor();
}

// Walks the views in front of `target` in its owner, and up the chain.
bool TView::Exposed()
{
    if (!(State & sfExposed) || Size.X <= 0 || Size.Y <= 0)
        return false;
    for (int y = 0; y < Size.Y; ++y) {
        // The row in owner co-ordinates, tested from this view up.
        TView* target = this;
        struct TSeg { int First, End, Row; TView* Target; };
        // Works on a stack of column ranges of one row. Each range is cut by the views in front at
        // its level, and what is left goes up one level, moved by the owner's origin. The first
        // range to reach the top settles the answer as true.
        std::vector<TSeg> todo{{Origin.X, Origin.X + Size.X, Origin.Y + y, this}};
        while (!todo.empty()) {
            TSeg seg = todo.back();
            todo.pop_back();
            target = seg.Target;
            TGroup* owner = target->Owner;
            if (!owner)
                return true;
            // A group with a cache of its own takes the cells even where it is itself covered, so
            // its subviews must be drawn.
            if (owner->Buffer && !owner->FScreenBuffer)
                return true;
            if (seg.Row < owner->Clip.A.Y || seg.Row >= owner->Clip.B.Y)
                continue;
            int first = std::max(seg.First, owner->Clip.A.X), end = std::min(seg.End, owner->Clip.B.X);
            if (first >= end)
                continue;
            // Remove the columns of the views in front of the target.
            std::vector<std::pair<int, int>> parts{{first, end}};
            // The ring starts at the front, so the views met before the target are the ones that
            // can hide it. A range 0 to 80 behind a view at 20 to 50 leaves 0 to 20 and 50 to 80.
            for (TView* v = owner->First(); v && v != target; v = v->Next) {
                if (!(v->State & sfVisible) || !owner->IsSubViewShown(v))
                    continue;
                if (seg.Row < v->Origin.Y || seg.Row >= v->Origin.Y + v->Size.Y)
                    continue;
                const int l = v->Origin.X, r = v->Origin.X + v->Size.X;
                std::vector<std::pair<int, int>> next;
                for (auto [a, b] : parts) {
                    if (r <= a || l >= b) {
                        next.push_back({a, b});
                        continue;
                    }
                    if (a < l)
                        next.push_back({a, l});
                    if (r < b)
                        next.push_back({r, b});
                }
                parts.swap(next);
                if (parts.empty())
                    break;
            }
            for (auto [a, b] : parts) {
                // The owner is the root, so no further view can cover these columns.
                if (owner->Owner == nullptr)
                    return true;
                todo.push_back({a + owner->Origin.X, b + owner->Origin.X, seg.Row + owner->Origin.Y, owner});
            }
        }
    }
    return false;
}

void TView::Hide()
{
    if (State & sfVisible)
        SetState(sfVisible, false);
}

void TView::Show()
{
    if (!(State & sfVisible))
        SetState(sfVisible, true);
}

void TView::SetCursor(int x, int y)
{
    Cursor = {x, y};
    DrawCursor();
}

// Translates one or two palette entries to attributes, the second one in the high byte. Each
// palette on the way up turns the entry into one of the next owner's palette. Entry 3 of a frame
// becomes entry 2 of its window, which in the blue palette becomes 9 for the window's owner. Views
// without a palette pass the entry on unchanged.
uint16_t TView::GetColor(uint16_t color)
{
    auto map = [this](uint8_t index) -> uint8_t {
        if (index == 0)
            return ErrorAttr;
        for (TView* v = this; v; v = v->Owner) {
            const TPalette* p = v->GetPalette();
            if (p && !p->isEmpty()) {
                // An entry beyond the palette, or a zero entry, ends in ErrorAttr, so a wrong
                // colour number shows on the screen instead of reading past the palette.
                if (index > p->size())
                    return ErrorAttr;
                index = uint8_t((*p)[index - 1]);
                if (index == 0)
                    return ErrorAttr;
            }
        }
        return index;
    };
    uint16_t result = map(uint8_t(color));
    if (color >= 256)
        result |= uint16_t(map(uint8_t(color >> 8))) << 8;
    return result;
}

// The path all drawing takes. The buffer is indexed by view column, so buffer[first] is the first
// cell written. Row and columns outside the view are cut off here, and nothing happens without an
// owner. Each pass of the loop takes one segment through one group.
void TView::WriteView(int first, int end, const TScreenCell* buffer, int row)
{
    if (row < 0 || row >= Size.Y)
        return;
    first = std::max(first, 0);
    end = std::min(end, Size.X);
    if (first >= end || !Owner)
        return;
    // Segments to write at each level: view co-ordinates of `writer`, with
    // the offset into `buffer` and the shadow count.
    struct TSeg {
        TView* Writer;
        int First, End, Row, Offset, Shadow;
    };
    // The columns are already in the owner's co-ordinates, while Offset still counts in the
    // buffer, so the two have to be carried separately.
    std::vector<TSeg> todo{{this, first + Origin.X, end + Origin.X, row + Origin.Y, first, 0}};
    while (!todo.empty()) {
        TSeg seg = todo.back();
        todo.pop_back();
        TGroup* owner = seg.Writer->Owner;
        if (!owner)
            continue;
        if (seg.Row < owner->Clip.A.Y || seg.Row >= owner->Clip.B.Y)
            continue;
        // a group may keep a subview off the screen (a form's frozen rows)
        if (!owner->IsSubViewShown(seg.Writer))
            continue;
        int a = std::max(seg.First, owner->Clip.A.X), b = std::min(seg.End, owner->Clip.B.X);
        if (a >= b)
            continue;
        // Pieces after cover and shadow tests: (first, end, shadow count).
        struct TPiece { int First, End, Shadow; };
        std::vector<TPiece> pieces{{a, b, seg.Shadow}};
        // Only views in front of the writer matter, and they come first in the ring. Each one may
        // drop, split or shade the pieces the earlier ones left.
        for (TView* v = owner->First(); v && v != seg.Writer; v = v->Next) {
            if (!(v->State & sfVisible) || !owner->IsSubViewShown(v))
                continue;
            std::vector<TPiece> next;
            const int vt = v->Origin.Y, vb = v->Origin.Y + v->Size.Y;
            const int vl = v->Origin.X, vr = v->Origin.X + v->Size.X;
            for (const TPiece& p : pieces) {
                // The row crosses the view itself. With a shadow of 2 by 1, a view over columns 10
                // to 30 and rows 5 to 10 covers those cells, shades columns 30 to 32 from row 6
                // on, and shades columns 12 to 32 of row 10, which the last branch handles.
                if (seg.Row >= vt && seg.Row < vb) {
                    // covered columns are dropped; shadow to the right from the second row
                    if (p.End <= vl || p.First >= vr) {
                        if ((v->State & sfShadow) && seg.Row >= vt + ShadowSize.Y) {
                            int sl = vr, sr = vr + ShadowSize.X;
                            if (p.End <= sl || p.First >= sr)
                                next.push_back(p);
                            else {
                                if (p.First < sl) next.push_back({p.First, sl, p.Shadow});
                                next.push_back({std::max(p.First, sl), std::min(p.End, sr), p.Shadow + 1});
                                if (sr < p.End) next.push_back({sr, p.End, p.Shadow});
                            }
                        } else
                            next.push_back(p);
                        continue;
                    }
                    if (p.First < vl)
                        next.push_back({p.First, vl, p.Shadow});
                    if (vr < p.End) {
                        // What sticks out on the right begins directly at the view's edge, so its
                        // first columns lie in the shadow.
                        TPiece rest{vr, p.End, p.Shadow};
                        if ((v->State & sfShadow) && seg.Row >= vt + ShadowSize.Y) {
                            int sr = vr + ShadowSize.X;
                            next.push_back({rest.First, std::min(rest.End, sr), rest.Shadow + 1});
                            if (sr < rest.End) next.push_back({sr, rest.End, rest.Shadow});
                        } else
                            next.push_back(rest);
                    }
                } else if ((v->State & sfShadow) && seg.Row >= vb && seg.Row < vb + ShadowSize.Y) {
                    // The shadow below the view is moved to the right by the shadow width, which
                    // leaves the first columns under the view unshaded.
                    int sl = vl + ShadowSize.X, sr = vr + ShadowSize.X;
                    if (p.End <= sl || p.First >= sr)
                        next.push_back(p);
                    else {
                        if (p.First < sl) next.push_back({p.First, sl, p.Shadow});
                        next.push_back({std::max(p.First, sl), std::min(p.End, sr), p.Shadow + 1});
                        if (sr < p.End) next.push_back({sr, p.End, p.Shadow});
                    }
                } else
                    next.push_back(p);
            }
            pieces.swap(next);
            if (pieces.empty())
                break;
        }
        for (const TPiece& p : pieces) {
            // Clipping and covering move p.First, and the offset follows by the same distance. A
            // segment at columns 5 to 15 with offset 0, clipped to start at 8, reads from buffer
            // cell 3.
            const int off = seg.Offset + (p.First - seg.First);
            if (owner->Buffer) {
                TScreenCell* dst = owner->Buffer + size_t(seg.Row) * owner->Size.X + p.First;
                for (int i = 0; i < p.End - p.First; ++i) {
                    dst[i] = buffer[off + i];
                    // The count may be more than one where shadows overlap, but a cell is darkened
                    // only once.
                    if (p.Shadow > 0)
                        dst[i].Attr = dst[i].Attr & ShadowAttr;
                }
                // Only cells in the real screen buffer go out to the console; a group's own cache
                // stays in memory.
                if (owner->Buffer == ScreenBuffer)
                    ConsoleOutput(p.First, p.End, seg.Row);
            }
            // A locked group keeps the cells in its buffer and they go no further; the last Unlock
            // then draws the whole group at once.
            if (owner->LockFlag == 0 && owner->Owner)
                todo.push_back({owner, p.First + owner->Origin.X, p.End + owner->Origin.X,
                                seg.Row + owner->Origin.Y, off, p.Shadow});
        }
    }
}

void TView::WriteBuf(int x, int y, int w, int h, const TScreenCell* buf)
{
    // WriteView indexes by view column, hence the minus x. The buffer holds h rows of w cells one
    // after the other.
    for (int i = 0; i < h; ++i)
        WriteView(x, x + w, buf + size_t(i) * w - x, y + i);
}

void TView::WriteLine(int x, int y, int w, int h, const TScreenCell* buf)
{
    // The same row of w cells is written h times, so the buffer needs no more than one row.
    for (int i = 0; i < h; ++i)
        WriteView(x, x + w, buf - x, y + i);
}

void TView::WriteStr(int x, int y, const QString& text, uint8_t color)
{
    if (text.isEmpty())
        return;
    TDrawBuffer b(size_t(text.size()), TScreenCell{});
    MoveString(b, 0, text, uint8_t(GetColor(color)));
    WriteView(x, x + int(text.size()), b.data() - x, y);
}

void TView::WriteChar(int x, int y, char16_t ch, uint8_t color, int count)
{
    if (count <= 0)
        return;
    TDrawBuffer b(size_t(count), TScreenCell{});
    MoveChars(b, 0, ch, uint8_t(GetColor(color)), count);
    WriteView(x, x + count, b.data() - x, y);
}

// Adds the origins of this view and of each owner up to the root; MakeLocal takes the same sum
// away again.
TPoint TView::MakeGlobal(TPoint source) const
{
    for (const TView* v = this; v; v = v->Owner) {
        source.X += v->Origin.X;
        source.Y += v->Origin.Y;
    }
    return source;
}

TPoint TView::MakeLocal(TPoint source) const
{
    for (const TView* v = this; v; v = v->Owner) {
        source.X -= v->Origin.X;
        source.Y -= v->Origin.Y;
    }
    return source;
}

bool TView::MouseInView(TPoint mouse) const
{
    return GetExtent().Contains(MakeLocal(mouse));
}

// Waits for an event of the mask or the release of the button, and returns false on release.
// Events of other kinds that arrive meanwhile are read and dropped.
bool TView::MouseEvent(TEvent& event, uint32_t mask)
{
    do {
        GetEvent(event);
    } while (!(event.What & (mask | evMouseUp)));
    return event.What != evMouseUp;
}

// Anything that comes before the next key press is read and dropped.
void TView::KeyEvent(TEvent& event)
{
    do {
        GetEvent(event);
    } while (event.What != evKeyDown);
}

// Leaves the clearing view in InfoPtr; Message returns it, so the sender learns who took the
// event.
void TView::ClearEvent(TEvent& event)
{
    event.What = evNothing;
    event.InfoPtr = this;
}

// Gives focus from the outside in: the owner must get it first, then the owner's current view may
// refuse to let go when it has ofValidate and its content is not valid. False means the focus did
// not come to this view. A selected or modal view, or one without an owner, needs no change.
bool TView::Focus()
{
    if (!Owner || (State & (sfSelected | sfModal)))
        return true;
    if (!Owner->Focus())
        return false;
    if (Owner->Current && (Owner->Current->Options & ofValidate) && !Owner->Current->Valid(cmReleasedFocus))
        return false;
    Select();
    return true;
}

void TView::Select()
{
    if (!(Options & ofSelectable))
        return;
    // A view with ofTopSelect, such as a window, is selected by coming to the front; PutInFrontOf
    // then has the owner choose its current view again.
    if (Options & ofTopSelect)
        MakeFirst();
    else if (Owner)
        Owner->SetCurrent(this, TGroup::smNormal);
}

// Changes the depth of a view among its siblings; a null target means behind all of them. Nothing
// happens when the view is already there or the target belongs to another group. A hidden view is
// only relinked, as no cell changes.
void TView::PutInFrontOf(TView* target)
{
    if (!Owner || target == this || target == NextView() || (target && target->Owner != Owner))
        return;
    if (!(State & sfVisible)) {
        Owner->RemoveView(this);
        Owner->InsertView(this, target);
        return;
    }
    // Finds the direction of the move. If the walk from the target meets this view, the target
    // lies in front and the view comes forward, so lastView is the old neighbour behind it. If
    // not, the view goes back and lastView is the target.
    TView* lastView = NextView();
    TView* p = target;
    while (p && p != this)
        p = p->NextView();
    if (!p)
        lastView = target;
    // With the flag off the view no longer counts as a cover. Going back, the views it passes are
    // therefore redrawn first and then the ring changes; coming forward, the ring changes first
    // and then the view is drawn with its shadow. In the order A B C D, moving C to the front
    // redraws A and B under the shadow and stops at D.
    State &= ~sfVisible;
    if (lastView == target)
        DrawHide(lastView);
    Owner->RemoveView(this);
    Owner->InsertView(this, target);
    State |= sfVisible;
    if (lastView != target)
        DrawShow(lastView);
    if (Options & ofSelectable) {
        Owner->ResetCurrent();
        Owner->ResetCursor();
    }
}

void TView::MakeFirst()
{
    PutInFrontOf(OwnerFirstView());
}

TView* TView::OwnerFirstView() const
{
    return Owner ? Owner->First() : nullptr;
}

// Null after the last view, where the raw Next would wrap round to the first one and a loop would
// not end.
TView* TView::NextView() const
{
    return Owner && this != Owner->Last ? Next : nullptr;
}

// The ring is linked one way, so this walks all the way round to the view before. The view must be
// in a ring: outside one Next is null.
TView* TView::Prev() const
{
    const TView* p = this;
    while (p->Next != this)
        p = p->Next;
    return const_cast<TView*>(p);
}

TView* TView::PrevView() const
{
    return Owner && this != Owner->First() ? Prev() : nullptr;
}

// While ExecView runs, the answer is the view it executes; otherwise it is the nearest modal view
// up the owner chain, or null.
TView* TView::TopView()
{
    if (TheTopView)
        return TheTopView;
    TView* p = this;
    while (p && !(p->State & sfModal))
        p = p->Owner;
    return p;
}

void TView::SetOption(uint32_t option, bool enable)
{
    if (enable)
        Options |= option;
    else
        Options &= ~option;
}

// CommandSetChanged goes up only when the set really differs, and none of the three functions here
// takes it down again.
void TView::EnableCommands(const TCommandSet& commands)
{
    TCommandSet after = CurCommandSet | commands;
    CommandSetChanged = CommandSetChanged || !(after == CurCommandSet);
    CurCommandSet = after;
}

void TView::DisableCommands(const TCommandSet& commands)
{
    TCommandSet after = CurCommandSet;
    after.DisableCmd(commands);
    CommandSetChanged = CommandSetChanged || !(after == CurCommandSet);
    CurCommandSet = after;
}

void TView::SetCommands(const TCommandSet& commands)
{
    CommandSetChanged = CommandSetChanged || !(CurCommandSet == commands);
    CurCommandSet = commands;
}

void TView::AddPeerFixup(TStream& s, void* where, bool (*fix)(void*, TView*))
{
    // Read before any test, so the stream position stays right even when the view is loaded
    // outside a group and the link is dropped. Index 0 stands for no peer.
    int32_t index = StreamReadLong(s);
    if (index == 0 || !g_fixups)
        return;
    if (index < 0 || index > 65535)
        RaiseBadStreamData(QStringLiteral("numer widoku %1").arg(index));
    g_fixups->push_back({where, index, fix});
}

// IndexOf also gives 0 for a view outside the group being stored, so a link across groups loads as
// no peer.
void TView::PutPeerViewPtr(TStream& s, const TView* p) const
{
    StreamWriteLong(s, p && g_storingGroup ? g_storingGroup->IndexOf(p) : 0);
}

void TView::ResetCursor()
{
    ResetCursorTo();
}

// The hardware cursor shows only when the view is visible, has its cursor on and holds the focus,
// and when the cell survives every level up to the root. Any failure leaves the loop and hides the
// cursor at the end.
void TView::ResetCursorTo()
{
    if ((State & (sfVisible | sfCursorVis | sfFocused)) == (sfVisible | sfCursorVis | sfFocused)) {
        TView* p = this;
        int x = Cursor.X, y = Cursor.Y;
        for (;;) {
            // Checked again at each level, because an owner may cut off the part of the view where
            // the cursor stands.
            if (x < 0 || x >= p->Size.X || y < 0 || y >= p->Size.Y)
                break;
            x += p->Origin.X;
            y += p->Origin.Y;
            TView* p2 = p;
            TGroup* g = p->Owner;
            if (!g) {
                SysTVSetCurPos(x, y);
                SysTVSetCursorKind((State & sfCursorIns) ? crBlock : crUnderline);
                return;
            }
            if (!(g->State & sfVisible) || !g->CanShowCursor())
                break;
            bool covered = false;
            for (TView* v = g->First(); v && v != p2; v = v->Next) {
                // Passive views do not hide the cursor, just as TGroup::HandleEvent lets the mouse
                // through them.
                if ((v->State & sfVisible) && !(v->State & sfPassive) && x >= v->Origin.X && x < v->Origin.X + v->Size.X
                    && y >= v->Origin.Y && y < v->Origin.Y + v->Size.Y) {
                    covered = true;
                    break;
                }
            }
            if (covered)
                break;
            p = g;
        }
    }
    SysTVSetCursorKind(crHidden);
}

void TView::DrawHide(TView* lastView)
{
    DrawCursor();
    DrawUnderView(State & sfShadow, lastView);
}

void TView::DrawShow(TView* lastView)
{
    DrawView();
    if (State & sfShadow)
        DrawUnderView(true, lastView);
}

// Repaints what lies behind this view inside r, from the next view back to lastView, or to the
// rearmost for null. The owner's Clip limits the writes to r and is then set to the full extent
// again. An owner is required.
void TView::DrawUnderRect(const TRect& r, TView* lastView)
{
    Owner->Clip.Intersect(r);
    Owner->DrawSubViews(NextView(), lastView);
    Owner->Clip = Owner->GetExtent();
}

void TView::DrawUnderView(bool doShadow, TView* lastView)
{
    TRect r = GetBounds();
    if (doShadow) {
        r.B.X += ShadowSize.X;
        r.B.Y += ShadowSize.Y;
    }
    DrawUnderRect(r, lastView);
}

// The buffer helpers write only cells inside the buffer: a position left of
// it (a scroll bar's indicator from a damaged range) writes nothing.
void TView::MoveChars(TDrawBuffer& b, int indent, char16_t c, uint8_t attr, int count)
{
    // The end is computed in 64 bits, so a large indent and count cannot overflow. An attribute of
    // 0 changes the character and keeps the colour already in the cell.
    const int64_t end = std::min<int64_t>(int64_t(indent) + std::max(count, 0), int64_t(b.size()));
    for (int64_t i = std::max(indent, 0); i < end; ++i) {
        b[size_t(i)].Char = c;
        if (attr)
            b[size_t(i)].Attr = attr;
    }
}

void TView::MoveString(TDrawBuffer& b, int indent, const QString& s, uint8_t attr)
{
    // With a negative indent the first characters fall outside: at -3 the text starts with its
    // fourth character in cell 0.
    for (int i = std::max(0, -indent); i < s.size() && indent + i < int(b.size()); ++i) {
        b[size_t(indent + i)].Char = s.at(i).unicode();
        if (attr)
            b[size_t(indent + i)].Attr = attr;
    }
}

// A tilde takes no cell; it swaps the two attribute bytes. In "[~x~]" the brackets therefore get
// the low byte and the x the high byte of attrs.
void TView::MoveCString(TDrawBuffer& b, int indent, const QString& s, uint16_t attrs)
{
    uint16_t a = attrs;
    int i = indent;
    for (QChar c : s) {
        if (c == u'~') {
            a = uint16_t((a >> 8) | (a << 8));
            continue;
        }
        if (i >= int(b.size()))
            break;
        if (i >= 0) {
            b[size_t(i)].Char = c.unicode();
            if (a & 0xFF)
                b[size_t(i)].Attr = a & 0xFF;
        }
        ++i;
    }
}

// --- TGroup ---

TGroup::TGroup(const TRect& bounds) : TView(bounds)
{
    // The group takes each kind of event itself, and the masks of its subviews decide in
    // DoHandleEvent what reaches them.
    Options |= ofSelectable | ofBuffered;
    Clip = GetExtent();
    EventMask = 0xFFFF;
}

// Loads the subviews, then joins the links between them, then picks the current one, in the order
// Store writes. The local fixups list collects the peers of this group alone.
TGroup::TGroup(TStream& s) : TView(s)
{
    Clip = GetExtent();
    TGroup* ownerSave = g_ownerGroup;
    std::vector<TFixup>* fixupSave = g_fixups;
    std::vector<TFixup> fixups;
    g_ownerGroup = this;
    g_fixups = &fixups;
    // Restored by a destructor, so the outer group gets its globals back also when damaged data
    // raises an error halfway.
    struct TRestore {
        TGroup* o;
        std::vector<TFixup>* f;
        ~TRestore() { g_ownerGroup = o; g_fixups = f; }
    } restore{ownerSave, fixupSave};
    try {
        int32_t count = StreamReadLong(s);
        // Each subview is counted as at least 4 bytes, so a damaged count is refused before the
        // loop starts.
        if (count < 0 || int64_t(count) * 4 > StreamRemaining(s))
            RaiseBadStreamData(QStringLiteral("liczba widoków %1").arg(count));
        for (int32_t i = 0; i < count; ++i) {
            TObject* o = StreamGetObject(s);
            auto* v = dynamic_cast<TView*>(o);
            if (!v) {
                if (o)
                    o->Free();
                RaiseBadStreamData(QStringLiteral("obiekt w grupie nie jest widokiem"));
            }
            // A null target appends at the back. The views were stored from front to back, so the
            // ring gets its old order and At finds the numbers IndexOf wrote.
            InsertView(v, nullptr);
        }
        // Only possible now that all subviews exist. The index must lie in the group, and Fix
        // refuses a view of another class than the field expects.
        for (const TFixup& f : fixups) {
            if (f.Index < 1 || f.Index > count)
                RaiseBadStreamData(QStringLiteral("numer widoku %1").arg(f.Index));
            if (!f.Fix(f.Where, At(f.Index)))
                RaiseBadStreamData(QStringLiteral("widok %1 innego rodzaju niż powiązanie").arg(f.Index));
        }
        int32_t cur = StreamReadLong(s);
        if (cur < 0 || cur > count)
            RaiseBadStreamData(QStringLiteral("numer bieżącego widoku %1").arg(cur));
        if (cur > 0)
            SetCurrent(At(cur), smNormal);
    } catch (...) {
        // The destructor of a group does not run when its constructor throws, so the subviews
        // loaded so far are freed here.
        FreeSubViews();
        throw;
    }
    // Only the outermost group starts this; its Awaken goes down to the nested ones once the whole
    // tree is loaded and linked.
    if (!ownerSave)
        Awaken();
}

TGroup::~TGroup()
{
    // Nothing virtual of this group: only the subviews' own Done runs.
    FreeSubViews();
    FreeBuffer();
}

void TGroup::FreeSubViews()
{
    if (!Last)
        return;
    // All links are dropped before the first view is freed, so no view is left pointing at a freed
    // sibling while the others go.
    for (TView* v = First();; v = v->Next) {
        v->ForgetPeer(nullptr);
        if (v == Last)
            break;
    }
    while (Last) {
        TView* v = First();
        RemoveView(v);
        // With no owner left, the Done of the view does not call back into this group, which may
        // be half destroyed.
        v->Owner = nullptr;
        v->Next = nullptr;
        v->Free();
    }
}

// The count comes first, then the subviews from front to back, then the number of the current one
// or 0. While they are written, g_storingGroup tells PutPeerViewPtr which ring to number by; the
// outer group's value returns at the end.
void TGroup::Store(TStream& s) const
{
    TView::Store(s);
    const TGroup* save = g_storingGroup;
    g_storingGroup = this;
    int32_t count = 0;
    if (Last)
        for (TView* v = First();; v = v->Next) {
            ++count;
            if (v == Last)
                break;
        }
    StreamWriteLong(s, count);
    if (Last)
        for (TView* v = First();; v = v->Next) {
            StreamPutObject(s, v);
            if (v == Last)
                break;
        }
    StreamWriteLong(s, Current ? IndexOf(Current) : 0);
    g_storingGroup = save;
}

void TGroup::Done()
{
    // Hidden as a whole first, so taking the subviews out one by one does not repaint the screen
    // each time.
    Hide();
    ForEach([](TView* v) { v->ForgetPeer(nullptr); });
    while (Last) {
        TView* v = First();
        v->Hide();
        v->Free();  // its Done takes it out of this group
        if (Last && First() == v) {  // a view that did not leave on its own
            RemoveView(v);
            v->Owner = nullptr;
        }
    }
    FreeBuffer();
    Current = nullptr;
    TView::Done();
}

void TGroup::Awaken()
{
    ForEach([](TView* v) { v->Awaken(); });
}

void TGroup::ChangeBounds(const TRect& bounds, bool draw)
{
    TPoint d{(bounds.B.X - bounds.A.X) - Size.X, (bounds.B.Y - bounds.A.Y) - Size.Y};
    // Only the position differs, so the subviews and the cached cells remain right and the cache
    // can simply be written at the new place.
    if (d.X == 0 && d.Y == 0) {
        SetBounds(bounds);
        if (draw)
            DrawView();
        return;
    }
    // The cache has the dimensions of the old size, so it has to go before Size changes.
    FreeBuffer();
    SetBounds(bounds);
    Clip = GetExtent();
    // A new cache is filled only by subviews that draw; without drawing it
    // stays away, so the next Draw takes one and redraws everything into it.
    if (draw)
        GetBuffer();
    // The subviews paint into the cache while the group is locked, and Unlock writes the result
    // once. CalcBounds relies on SetBounds having already run.
    Lock();
    ForEach([&](TView* v) {
        TRect r;
        v->CalcBounds(r, d);
        v->ChangeBounds(r, draw);
    });
    Unlock();
}

int32_t TGroup::DataSize()
{
    int32_t t = 0;
    ForEach([&](TView* v) { t += v->DataSize(); });
    return t;
}

// Makes the cache only for an exposed group that wants one and has an area. Above the size limit
// there is simply no cache, and Draw takes its direct path.
void TGroup::GetBuffer()
{
    if ((State & sfExposed) && (Options & ofBuffered) && !Buffer && Size.X > 0 && Size.Y > 0) {
        const int64_t bytes = int64_t(Size.X) * Size.Y * int64_t(sizeof(TScreenCell));
        if (bytes < (int64_t(1) << 30))
            Buffer = new TScreenCell[size_t(Size.X) * size_t(Size.Y)]();
    }
}

void TGroup::FreeBuffer()
{
    // With FScreenBuffer set the cells do not belong to the group and must not be deleted.
    if (Buffer && !FScreenBuffer) {
        delete[] Buffer;
        Buffer = nullptr;
    }
}

// Has two ways. With a cache, the stored cells are copied out without asking the subviews. Without
// one, or on the screen buffer, the subviews are redrawn with Clip narrowed to the part the owner
// is repainting.
void TGroup::Draw()
{
    if (!Buffer) {
        GetBuffer();
        if (Buffer) {
            // LockFlag is raised so that the subviews fill the new cache and nothing goes further
            // up; the WriteBuf below then sends it all in one go.
            ++LockFlag;
            Redraw();
            --LockFlag;
        }
    }
    if (Buffer && !FScreenBuffer)
        WriteBuf(0, 0, Size.X, Size.Y, Buffer);
    else {
        Clip = GetClipRect();
        Redraw();
        Clip = GetExtent();
    }
}

// Draws from p towards the back and stops before bottom; a null bottom means to the end.
void TGroup::DrawSubViews(TView* p, TView* bottom)
{
    while (p && p != bottom) {
        p->DrawView();
        p = p->NextView();
    }
}

void TGroup::RedrawInvalid()
{
    for (TView* p = First(); p; p = p->NextView())
        if (p->State & sfNeedsRedraw)
            p->DrawView();
}

void TGroup::EndModal(uint32_t command)
{
    if (State & sfModal)
        EndState = command;
    else
        TView::EndModal(command);
}

void TGroup::EventError(TEvent& event)
{
    if (Owner)
        Owner->EventError(event);
}

// The modal loop. Events are fetched and handled until something sets EndState; then Valid may
// still refuse, which sets EndState back to 0 and goes on. The result is the command that ended it
// and was accepted.
uint32_t TGroup::Execute()
{
    do {
        EndState = 0;
        do {
            TEvent e;
            std::memset(&e, 0, sizeof e);
            try {
                // An error in one event is shown and the loop continues, so a failing command does
                // not close the dialog. An event nobody cleared goes to EventError.
                GetEvent(e);
                HandleEvent(e);
                if (e.What != evNothing)
                    EventError(e);
            } catch (const std::exception& ex) {
                HandleException(ex);
                e.What = evNothing;
            }
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

// Runs a view modally and returns its command. The globals, the current view and the enabled
// commands are saved first and restored on return and on an exception alike. A view without an
// owner is inserted only for this time and taken out again, not freed, so the caller still owns
// it. Null gives cmCancel.
uint32_t TGroup::ExecView(TView* p)
{
    if (!p)
        return cmCancel;
    const uint32_t saveOptions = p->Options;
    TGroup* saveOwner = p->Owner;
    TView* saveTopView = TheTopView;
    TView* saveCurrent = Current;
    TCommandSet saveCommands;
    GetCommands(saveCommands);
    TheTopView = p;
    // A modal view must not be chosen as an ordinary selectable sibling; the saved options return
    // at the end.
    p->Options &= ~ofSelectable;
    p->SetState(sfModal, true);
    // smEnter leaves the former current view selected, and smLeave later makes it current without
    // selecting it again, so the two calls belong together.
    SetCurrent(p, smEnter);
    if (!saveOwner)
        Insert(p);
    auto restore = [&] {
        if (!saveOwner)
            Delete(p);
        SetCurrent(saveCurrent, smLeave);
        p->SetState(sfModal, false);
        p->Options = saveOptions;
        TheTopView = saveTopView;
        SetCommands(saveCommands);
    };
    uint32_t result;
    try {
        result = p->Execute();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}

void TGroup::GetData(void* rec)
{
    if (!Last)
        return;
    // Goes from Last backwards. Insert puts each view in front, so this is the order in which the
    // controls were inserted, and it defines the layout of the record. Each view takes DataSize
    // bytes, so rec must hold at least the group's DataSize.
    char* p = static_cast<char*>(rec);
    TView* v = Last;
    do {
        v->GetData(p);
        p += v->DataSize();
        v = v->Prev();
    } while (v != Last);
}

void TGroup::SetData(const void* rec)
{
    if (!Last)
        return;
    const char* p = static_cast<const char*>(rec);
    // The same walk as in GetData, so each view finds its own field at the same offset.
    TView* v = Last;
    do {
        v->SetData(p);
        p += v->DataSize();
        v = v->Prev();
    } while (v != Last);
}

uint32_t TGroup::GetHelpCtx()
{
    // The most deeply focused view decides; the group's own context serves only where that one has
    // none.
    uint32_t h = Current ? Current->GetHelpCtx() : hcNoContext;
    return h == hcNoContext ? TView::GetHelpCtx() : h;
}

namespace {

// Decides whether one subview gets the event. A disabled view misses mouse, key and command events
// but still hears broadcasts; in the first and last phase only views that asked for it by option
// take part; EventMask has the final word. A null view, such as no Current, is skipped.
void DoHandleEvent(TView* p, TEvent& event, uint8_t phase)
{
    if (!p)
        return;
    if ((p->State & sfDisabled) && (event.What & (positionalEvents | focusedEvents)))
        return;
    switch (phase) {
    case TGroup::phPreProcess:
        if (!(p->Options & ofPreProcess))
            return;
        break;
    case TGroup::phPostProcess:
        if (!(p->Options & ofPostProcess))
            return;
        break;
    default:
        break;
    }
    if (event.What & p->EventMask)
        p->HandleEvent(event);
}

}  // namespace

// Sends an event down one level in one of three ways. Focused events pass all preprocessing views,
// then the current one, then all postprocessing views. Mouse events go to a single view. The rest
// goes to everyone. Once a view clears the event, no mask matches any more and the others are
// passed over. Phase tells a view which round it is in.
void TGroup::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What & focusedEvents) {
        Phase = phPreProcess;
        ForEach([&](TView* v) { DoHandleEvent(v, event, Phase); });
        Phase = phFocused;
        DoHandleEvent(Current, event, Phase);
        Phase = phPostProcess;
        ForEach([&](TView* v) { DoHandleEvent(v, event, Phase); });
    } else {
        Phase = phFocused;
        if (event.What & positionalEvents) {
            // Searched from the front, so of overlapping views the one the user sees gets the
            // click; passive views let it through.
            TView* target = FirstThat([&](TView* v) {
                return (v->State & sfVisible) && !(v->State & sfPassive) && v->MouseInView(event.Where);
            });
            DoHandleEvent(target, event, Phase);
        } else
            ForEach([&](TView* v) { DoHandleEvent(v, event, Phase); });
    }
}

// An EAbort ends the operation without a message. Other exceptions may first be taken by
// ExceptionControler, except lack of memory and HbException, which go straight to the display.
// Without a display function a sound is all there is.
void TGroup::HandleException(const std::exception& e)
{
    const auto* ex = dynamic_cast<const Exception*>(&e);
    if (ex && ex->InheritsFrom("EAbort"))
        return;
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    const bool own = outOfMemory || (ex && ex->InheritsFrom("HbException"));
    if (!own && ExceptionControler && ExceptionControler(e))
        return;
    if (!ExceptionDisplay) {
        ErrorSound();
        return;
    }
    if (outOfMemory)
        ExceptionDisplay(Exception(QStringLiteral("Out of memory")));
    else
        ExceptionDisplay(e);
}

void TGroup::Insert(TView* p)
{
    InsertBefore(p, First());
}

// Does nothing for a null view, a view that already has an owner, or a target from another group.
void TGroup::InsertBefore(TView* p, TView* target)
{
    if (!p || p->Owner || (target && target->Owner != this))
        return;
    if (p->Options & ofCenterX)
        p->Origin.X = (Size.X - p->Size.X) / 2;
    if (p->Options & ofCenterY)
        p->Origin.Y = (Size.Y - p->Size.Y) / 2;
    const uint32_t saveState = p->State;
    // Hidden while it is linked in, because Show draws only for a view that has an owner and is
    // not yet visible.
    p->Hide();
    InsertView(p, target);
    if (saveState & sfVisible) {
        try {
            p->Show();
        } catch (...) {
            // A view that failed to draw is taken out again, so after the exception it still
            // belongs to the caller.
            RemoveView(p);
            p->Owner = nullptr;
            p->Next = nullptr;
            throw;
        }
    }
    if (State & sfActive)
        p->SetState(sfActive, true);
}

// Only links the ring and sets the owner; nothing is drawn. A null target puts the view behind all
// others, where it becomes Last. A first view points to itself.
void TGroup::InsertView(TView* p, TView* target)
{
    p->Owner = this;
    if (target) {
        TView* prev = target->Prev();
        p->Next = target;
        prev->Next = p;
    } else {
        if (!Last)
            p->Next = p;
        else {
            p->Next = Last->Next;
            Last->Next = p;
        }
        Last = p;
    }
}

void TGroup::RemoveView(TView* p)
{
    if (!Last)
        return;
    TView* s = Last;
    // Looks for the view before p and gives up after one full round. The caller has to clear Owner
    // and Next of p, as the walk of a later caller would otherwise go wrong.
    while (s->Next != p) {
        s = s->Next;
        if (s == Last)
            return;  // not a subview
    }
    s->Next = p->Next;
    // A view whose Next is itself was the only one, so the ring becomes empty.
    if (p == Last)
        Last = (p == p->Next) ? nullptr : s;
}

// Takes the view out without freeing it. Hide runs while there is still an owner, so the space
// beneath is repainted; the closing Show finds no owner and just gives the visible bit back.
void TGroup::Delete(TView* p)
{
    const uint32_t saveState = p->State;
    p->Hide();
    RemoveView(p);
    p->Owner = nullptr;
    p->Next = nullptr;
    if (Current == p)
        Current = nullptr;
    if (saveState & sfVisible)
        p->Show();
}

// Numbers the views from 1 at the front; 0 means null or not in this group. Streams store these
// numbers, and At turns them back into views.
int TGroup::IndexOf(const TView* p) const
{
    if (!Last || !p)
        return 0;
    int i = 0;
    const TView* v = Last;
    do {
        v = v->Next;
        ++i;
        if (v == p)
            return i;
    } while (v != Last);
    return 0;
}

TView* TGroup::At(int index) const
{
    if (!Last || index < 1)
        return nullptr;
    TView* v = Last;
    while (index-- > 0) {
        v = v->Next;
        // Arriving at Last with steps still to go means the index is too large: At(4) with three
        // views gives null.
        if (index > 0 && v == Last)
            return nullptr;
    }
    return v;
}

void TGroup::ForEach(const std::function<void(TView*)>& action)
{
    if (!Last)
        return;
    TView* term = Last;
    TView* p = First();
    while (p) {
        // Read before the action, so the action may take the view it is given out of the ring. The
        // end is fixed at the start as the then last view.
        TView* next = p->Next;
        action(p);
        if (p == term)
            break;
        p = next;
    }
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test)
{
    if (!Last)
        return nullptr;
    TView* p = Last;
    do {
        p = p->Next;
        if (test(p))
            return p;
    } while (p != Last);
    return nullptr;
}

TView* TGroup::FirstMatch(uint32_t aState, uint32_t aOptions)
{
    return FirstThat([&](TView* v) { return (v->State & aState) == aState && (v->Options & aOptions) == aOptions; });
}

void TGroup::SetCurrentFocused(TView* p, bool enable)
{
    if (p)
        p->SetState(sfFocused, enable);
}

void TGroup::SetCurrentSelected(TView* p, bool enable)
{
    if (p)
        p->SetState(sfSelected, enable);
}

// Changes the current subview. The old one loses focus before selection and the new one gains
// selection before focus, so the focused view is a selected one. The lock joins the redraws into
// one, and its guard releases it on each way out.
void TGroup::SetCurrent(TView* p, int mode)
{
    if (Current == p)
        return;
    TView* old = Current;
    Lock();
    struct TUnlock { TGroup* g; ~TUnlock() { g->Unlock(); } } unlock{this};
    if (old) {
        if (State & sfFocused)
            old->SetState(sfFocused, false);
        // The modal switches skip half of the change: smEnter leaves the old view selected and
        // smLeave does not select the new one, which kept that state.
        if (mode != smEnter)
            old->SetState(sfSelected, false);
    }
    if (p && mode != smLeave)
        p->SetState(sfSelected, true);
    Current = p;
    if (p && (State & sfFocused)) {
        try {
            p->SetState(sfFocused, true);
        } catch (...) {
            // The new view refused the focus by an exception, so Current points to the old view
            // again.
            Current = old;
            throw;
        }
    }
}

// Goes round the ring from Current to the next view that is visible, enabled, selectable and, for
// a group index other than 0, in that group. Null when there is no current view or nobody but it
// qualifies. Forwards means towards the back.
TView* TGroup::FindNext(bool forwards, int32_t groupIndex)
{
    if (!Current)
        return nullptr;
    TView* p = Current;
    do {
        p = forwards ? p->Next : p->Prev();
        if ((p->State & (sfVisible | sfDisabled)) == sfVisible && (p->Options & ofSelectable)
            && (groupIndex == 0 || p->GetGroupIndex() == groupIndex))
            return p == Current ? nullptr : p;
    } while (p != Current);
    return nullptr;
}

// Stays inside the group of controls when asked, and looks at all views if that group has no other
// candidate. True when there is nothing to move to; false only when Focus was refused.
bool TGroup::FocusNext(bool forwards, bool sameGroup)
{
    TView* p = nullptr;
    if (sameGroup && Current && Current->GetGroupIndex() != 0)
        p = FindNext(forwards, Current->GetGroupIndex());
    if (!p)
        p = FindNext(forwards);
    return !p || p->Focus();
}

void TGroup::SelectNext(bool forwards)
{
    if (TView* p = FindNext(forwards))
        p->Select();
}

void TGroup::Lock()
{
    // Without a cache there is nowhere to collect the output, so locking has no effect unless a
    // lock is already held. Unlock ignores a count of 0, which keeps such pairs in balance.
    if (Buffer || LockFlag != 0)
        ++LockFlag;
}

void TGroup::Unlock()
{
    if (LockFlag != 0 && --LockFlag == 0)
        DrawView();
}

void TGroup::NotifyView(uint8_t what)
{
    ForEach([&](TView* v) { v->NotifyView(what); });
}

void TGroup::DoExposeChildren(bool enable)
{
    ForEach([&](TView* v) {
        if (v->State & sfVisible)
            v->SetState(sfExposed, enable);
    });
}

// Passes on only what subviews share. Active and dragging go to all of them in one locked redraw,
// focus goes to the current one alone, and exposure goes to the visible ones. A group that is no
// longer exposed gives up its cache.
void TGroup::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        Lock();
        ForEach([&](TView* v) { v->SetState(aState, enable); });
        Unlock();
    }
    if (aState & sfFocused) {
        if (Current)
            Current->SetState(sfFocused, enable);
    }
    if (aState & sfExposed) {
        DoExposeChildren(enable);
        if (!enable)
            FreeBuffer();
    }
}

bool TGroup::Valid(uint32_t command)
{
    // Leaving the focus concerns only the current view, and only when it asked to be validated.
    if (command == cmReleasedFocus) {
        if (Current && (Current->Options & ofValidate))
            return Current->Valid(command);
        return true;
    }
    // For other commands each subview can refuse, and the first refusal ends the search.
    return !FirstThat([&](TView* v) { return !v->Valid(command); });
}

void TGroup::ResetCursor()
{
    if (Current)
        Current->ResetCursor();
}

bool TGroup::ExposedLine(int first, int end, int row)
{
    (void)first;
    (void)end;
    (void)row;
    return Exposed();
}

void TGroup::WriteSubViewLine(int first, int end, int row, int shadowCount)
{
    (void)shadowCount;
    if (Buffer)
        WriteView(first, end, Buffer + size_t(row) * Size.X, row);
}

// Calls the receiver directly, not through the event queue, so the answer is there on return: the
// InfoPtr set by the view that cleared the event, or null when nobody took it. A null receiver
// gives null.
void* Message(TView* receiver, uint32_t what, uint32_t command, void* infoPtr)
{
    if (!receiver)
        return nullptr;
    TEvent event;
    std::memset(&event, 0, sizeof event);
    event.What = what;
    event.Command = command;
    event.InfoPtr = infoPtr;
    receiver->HandleEvent(event);
    return event.What == evNothing ? event.InfoPtr : nullptr;
}

// --- TFrame ---

namespace {

// The index is a sum of line ends: 1 up, 2 right, 4 down, 8 left, and 16 for the double style. 6,
// right and down, is the upper left corner, and 5 is the vertical line. Joining two lines is
// therefore a plain bitwise or.
const char16_t FrameChars[32] = {
    u' ', u' ', u' ', u'└', u' ', u'│', u'┌', u'├', u' ', u'┘', u'─', u'┴', u'┐', u'┤', u'┬', u'┼',
    u' ', u' ', u' ', u'╚', u' ', u'║', u'╔', u'╟', u' ', u'╝', u'═', u'╧', u'╗', u'╢', u'╤', u' '};
const QString CloseIcon = QStringLiteral("[~■~]");
const QString CloseIconHeld = QStringLiteral("[~█~]");
const QString ZoomIcon = QStringLiteral("[~↑~]");
const QString DragIcon = QStringLiteral("~─┘~");

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

const TPalette* TFrame::GetPalette() const
{
    static const TPalette p("\x01\x01\x02\x02\x03", 5);
    return &p;
}

// Builds one row of the frame: n is 0 for the top, 1 for a middle row and 2 for the bottom. The
// row starts as line ends in mask, gets the borders of framed siblings added, and is turned into
// characters last. The text fields of the buffer are overwritten, so titles and icons come after
// this call.
void TFrame::FrameLine(TDrawBuffer& b, int y, int n, uint8_t color)
{
    const int w = Size.X;
    std::vector<uint8_t> mask(size_t(std::max(w, 0)), 0);
    if (w <= 0)
        return;
    static const uint8_t starts[3][3] = {{6, 10, 12}, {5, 0, 5}, {3, 10, 9}};
    const int kind = n == 0 ? 0 : (n == 1 ? 1 : 2);
    mask[0] = starts[kind][0];
    for (int i = 1; i < w - 1; ++i)
        mask[size_t(i)] = starts[kind][1];
    if (w > 1)
        mask[size_t(w - 1)] = starts[kind][2];
    if (Owner) {
        for (TView* v = Owner->First(); v; v = v->NextView()) {
            if ((v->Options & ofFramed) && (v->State & sfVisible)) {
                uint16_t m = 0;
                // The low byte holds the line ends for the left edge of the sibling's border, the
                // high byte those for the cells between. The right edge follows by exclusive or:
                // 06 with 0A gives 0C, down and left.
                if (y + 1 == v->Origin.Y)
                    m = 0x0A06;
                else if (y >= v->Origin.Y && y < v->Origin.Y + v->Size.Y)
                    m = 0x0005;
                else if (y == v->Origin.Y + v->Size.Y)
                    m = 0x0A03;
                if (!m)
                    continue;
                // Kept inside the row, so l - 1 and r are valid cells even for a sibling that
                // sticks out of the window.
                int l = std::max(v->Origin.X, 1), r = std::min(v->Origin.X + v->Size.X, w - 1);
                if (l >= r)
                    continue;
                mask[size_t(l - 1)] |= uint8_t(m);
                mask[size_t(r)] |= uint8_t(m ^ (m >> 8));
                if (m >> 8)
                    for (int i = l; i < r; ++i)
                        mask[size_t(i)] |= uint8_t(m >> 8);
            }
        }
    }
    // The double line marks the active window and turns into a single one during a drag.
    const uint8_t doubled = (State & sfActive) && !(State & sfDragging) ? 16 : 0;
    for (int i = 0; i < w; ++i) {
        b[size_t(i)].Char = FrameChars[(mask[size_t(i)] | doubled) & 31];
        b[size_t(i)].Attr = color;
    }
}

// Draws the top row with number, title and icons, then the sides, then the bottom row. The same
// buffer serves for each row in turn.
void TFrame::Draw()
{
    uint16_t cFrame, cTitle;
    // Each value holds two palette entries. In cFrame the low byte colours the lines and the high
    // byte the part of an icon between its tildes.
    if (State & sfDragging) {
        cFrame = 0x0505;
        cTitle = 0x0005;
    } else if (State & sfActive) {
        cFrame = 0x0503;
        cTitle = 0x0004;
    } else {
        cFrame = 0x0101;
        cTitle = 0x0002;
    }
    cFrame = GetColor(cFrame);
    cTitle = GetColor(cTitle);
    // A frame may sit in any group; only a window's frame shows its title and icons.
    auto* win = dynamic_cast<TWindow*>(Owner);
    const int width = Size.X;
    // Room for the title: a window 40 wide with a close icon and a number leaves 40 - 10 - 6 - 4 =
    // 20 columns.
    int l = width - 10;
    if (win && (win->Flags & (wfClose | wfZoom)))
        l -= 6;
    TDrawBuffer b(size_t(std::max(width, 0)));
    FrameLine(b, 0, 0, uint8_t(cFrame));
    if (win && win->Number != wnNoNumber && win->Number < 10) {
        l -= 4;
        // The number stands further left when the zoom icon takes the corner: in a width of 40 at
        // column 33 instead of 37.
        int i = (win->Flags & wfZoom) ? 7 : 3;
        if (width - i >= 0 && width - i < width)
            b[size_t(width - i)].Char = char16_t(u'0' + win->Number);
    }
    if (win) {
        QString title = win->GetTitle(l);
        if (!title.isEmpty() && l > 0) {
            title = title.left(std::max(0, std::min<int>(l, width - 10)));
            int i = (width - int(title.size())) >> 1;
            // The blanks on both sides keep the title apart from the line.
            MoveChars(b, i - 1, u' ', uint8_t(cTitle), 1);
            MoveString(b, i, title, uint8_t(cTitle));
            MoveChars(b, i + int(title.size()), u' ', uint8_t(cTitle), 1);
        }
    }
    if ((State & sfActive) && win) {
        if (win->Flags & wfClose)
            MoveCString(b, 2, FrameMode == 1 ? CloseIconHeld : CloseIcon, cFrame);
        if (win->Flags & wfZoom) {
            MoveCString(b, width - 5, ZoomIcon, cFrame);
            TPoint minSz, maxSz;
            win->SizeLimits(minSz, maxSz);
            if (FrameMode == 2)
                b[size_t(width - 4)].Char = u'¤';
            else if (win->Size == maxSz)
                b[size_t(width - 4)].Char = u'↕';
        }
    }
    WriteLine(0, 0, width, 1, b);
    for (int i = 1; i <= Size.Y - 2; ++i) {
        FrameLine(b, i, 1, uint8_t(cFrame));
        WriteLine(0, i, width, 1, b);
    }
    if (Size.Y >= 2) {
        FrameLine(b, Size.Y - 1, 2, uint8_t(cFrame));
        if ((State & sfActive) && win && (win->Flags & wfGrow))
            MoveCString(b, width - 2, DragIcon, cFrame);
        WriteLine(0, Size.Y - 1, width, 1, b);
    }
}

// Handles the mouse on the border of a window: icons, moving by the top row and resizing at the
// lower right corner. A frame outside a window ignores clicks.
void TFrame::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    auto* win = dynamic_cast<TWindow*>(Owner);
    if (event.What != evMouseDown || !win)
        return;
    TPoint mouse = MakeLocal(event.Where);
    // Follows the mouse until the button is released and shows the icon pressed only while the
    // mouse is over it. The command is sent if the release happens there, so sliding off the icon
    // cancels it.
    auto trackIcon = [&](int left, int right, int mode, uint32_t command) {
        do {
            mouse = MakeLocal(event.Where);
            int want = (mouse.Y == 0 && mouse.X >= left && mouse.X <= right) ? mode : 0;
            if (FrameMode != want) {
                FrameMode = want;
                DrawView();
            }
        } while (MouseEvent(event, evMouseMove));
        if (FrameMode == mode) {
            TEvent e;
            std::memset(&e, 0, sizeof e);
            e.What = evCommand;
            e.Command = command;
            // Names the window, so others that see the command leave it alone.
            e.InfoPtr = win;
            PutEvent(e);
        }
        FrameMode = 0;
        DrawView();
    };
    if (mouse.Y == 0) {
        if ((State & sfActive) && (win->Flags & wfClose) && mouse.X >= 2 && mouse.X <= 4) {
            trackIcon(2, 4, 1, cmClose);
        } else if ((State & sfActive) && (win->Flags & wfZoom)
                   && ((mouse.X >= Size.X - 5 && mouse.X <= Size.X - 3) || event.Double)) {
            // A double click anywhere on the top row zooms, apart from the close icon, which was
            // tested before.
            if (event.Double) {
                TEvent e;
                std::memset(&e, 0, sizeof e);
                e.What = evCommand;
                e.Command = cmZoom;
                e.InfoPtr = win;
                PutEvent(e);
            } else
                trackIcon(Size.X - 5, Size.X - 3, 2, cmZoom);
        } else if (win->Flags & wfMove) {
            TRect limits = win->Owner ? win->Owner->GetExtent() : TRect{};
            TPoint minSz, maxSz;
            win->SizeLimits(minSz, maxSz);
            // The window moves, not the frame, and DragView returns only when the button is up.
            win->DragView(event, win->DragMode | dmDragMove, limits, minSz, maxSz);
        }
    } else if ((State & sfActive) && mouse.X >= Size.X - 2 && mouse.Y >= Size.Y - 1 && (win->Flags & wfGrow)) {
        TRect limits = win->Owner ? win->Owner->GetExtent() : TRect{};
        TPoint minSz, maxSz;
        win->SizeLimits(minSz, maxSz);
        win->DragView(event, win->DragMode | dmDragGrow, limits, minSz, maxSz);
    }
    ClearEvent(event);
}

void TFrame::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    // Line style and colours depend on these two states, so the frame has to be painted again.
    if (aState & (sfActive | sfDragging))
        DrawView();
}

// --- TScrollBar ---

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds)
{
    // A width of one column makes the bar vertical. Chars holds the arrow towards Min, the arrow
    // towards Max, the track, the indicator, and the track of a bar with nothing to scroll, in
    // this order.
    if (Size.X == 1) {
        GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        Chars = {u'▲', u'▼', u'▒', u'■', u'▓'};
    } else {
        GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        Chars = {u'◄', u'►', u'▒', u'■', u'▓'};
    }
}

TScrollBar::TScrollBar(TStream& s) : TView(s)
{
    Value = StreamReadLong(s);
    Min = StreamReadLong(s);
    Max = StreamReadLong(s);
    PgStep = StreamReadLong(s);
    ArStep = StreamReadLong(s);
    for (char16_t& c : Chars)
        c = char16_t(StreamReadByte(s) | StreamReadByte(s) << 8);
    // The range as SetParams keeps it: the indicator stays inside the bar.
    if (Max < Min)
        Max = Min;
    Value = RangeClamp(Value, Min, Max);
}

void TScrollBar::Store(TStream& s) const
{
    TView::Store(s);
    for (int32_t v : {Value, Min, Max, PgStep, ArStep})
        StreamWriteLong(s, v);
    for (char16_t c : Chars) {
        StreamWriteByte(s, uint8_t(c));
        StreamWriteByte(s, uint8_t(c >> 8));
    }
}

const TPalette* TScrollBar::GetPalette() const
{
    static const TPalette p("\x04\x05\x05", 3);
    return &p;
}

int TScrollBar::GetSize() const
{
    int s = Size.X == 1 ? Size.Y : Size.X;
    // Both arrows and one cell between them are the least the position arithmetic can work with.
    return std::max(3, s);
}

// Gives the cell of the indicator, from 1 to GetSize() - 2, rounded to the nearest. In a bar of 13
// cells with range 0 to 100, value 50 gives (500 + 50) / 100 + 1 = 6. An empty range gives 1. The
// products are made in 64 bits.
int TScrollBar::GetPos() const
{
    const int64_t r = int64_t(Max) - Min;
    if (r <= 0)
        return 1;
    return int(((int64_t(Value) - Min) * (GetSize() - 3) + (r >> 1)) / r) + 1;
}

void TScrollBar::Draw()
{
    DrawPos(GetPos());
}

// Takes the position as a parameter, so a drag can show the indicator under the mouse before Value
// changes.
void TScrollBar::DrawPos(int pos)
{
    const int s = GetSize() - 1;
    TDrawBuffer b(size_t(s + 1));
    MoveChars(b, 0, Chars[0], uint8_t(GetColor(2)), 1);
    if (Max == Min)
        MoveChars(b, 1, Chars[4], uint8_t(GetColor(1)), s - 1);
    else {
        MoveChars(b, 1, Chars[2], uint8_t(GetColor(1)), s - 1);
        MoveChars(b, pos, Chars[3], uint8_t(GetColor(3)), 1);
    }
    MoveChars(b, s, Chars[1], uint8_t(GetColor(2)), 1);
    if (Size.X == 1) {
        // The bar is prepared as one row, so a vertical bar writes it cell by cell, one for each
        // screen row.
        for (int i = 0; i <= s && i < Size.Y; ++i)
            WriteView(0, 1, b.data() + i, i);
    } else
        WriteLine(0, 0, std::min(Size.X, s + 1), 1, b);
}

// The viewer attached to the bar hears this broadcast through the common owner and recognises its
// bar by InfoPtr.
void TScrollBar::ScrollDraw()
{
    Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

int32_t TScrollBar::ScrollStep(int part)
{
    // The part codes are bits: 2 chooses the page step and 1 the direction towards Max. INT32_MIN
    // has no positive counterpart, so its negation is replaced by INT32_MAX.
    int32_t step = (part & 2) ? PgStep : ArStep;
    return (part & 1) ? step : (step == INT32_MIN ? INT32_MAX : -step);
}

// Brings the range and value into order, where a maximum below the minimum is raised to it,
// redraws only on a change, and broadcasts only when the value itself moved. The new steps are
// stored last, so a viewer called by the broadcast still finds the old ones.
void TScrollBar::SetParams(int32_t aValue, int32_t aMin, int32_t aMax, int32_t aPgStep, int32_t aArStep)
{
    if (aMax < aMin)
        aMax = aMin;
    aValue = RangeClamp(aValue, aMin, aMax);
    const int32_t sValue = Value;
    if (sValue != aValue || Min != aMin || Max != aMax) {
        Value = aValue;
        Min = aMin;
        Max = aMax;
        DrawView();
        if (sValue != aValue)
            ScrollDraw();
    }
    PgStep = aPgStep;
    ArStep = aArStep;
}

// Here s is the cell of the far arrow and p that of the indicator. The result is -1 outside the
// extent. A vertical bar adds 4, which leaves the two low bits for ScrollStep unchanged.
int TScrollBar::GetPartCode(TPoint mouse, const TRect& extent, int s, int p) const
{
    int part = -1;
    if (extent.Contains(mouse)) {
        int mark = Size.X == 1 ? mouse.Y : mouse.X;
        if (mark == p)
            part = sbIndicator;
        else {
            if (mark < 1)
                part = sbLeftArrow;
            else if (mark < p)
                part = sbPageLeft;
            else if (mark < s)
                part = sbPageRight;
            else
                part = sbRightArrow;
            if (Size.X == 1)
                part += 4;
        }
    }
    return part;
}

void TScrollBar::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        // Sent before any scrolling, so that the list belonging to the bar can select itself
        // first.
        Message(Owner, evBroadcast, cmScrollBarClicked, this);
        TPoint mouse = MakeLocal(event.Where);
        TRect extent = GetExtent();
        // One cell of tolerance around the bar, so a slightly unsteady hand does not interrupt the
        // scrolling.
        extent.Grow(1, 1);
        int p = GetPos();
        const int s = GetSize() - 1;
        int clickPart = GetPartCode(mouse, extent, s, p);
        if (clickPart != sbIndicator) {
            // Repeats while the button is held, but only as long as the mouse is on the part first
            // pressed. Paging therefore stops when the indicator arrives under the mouse.
            do {
                mouse = MakeLocal(event.Where);
                if (GetPartCode(mouse, extent, s, p) == clickPart)
                    SetValue(ClampedSum(Value, ScrollStep(clickPart)));
                p = GetPos();
            } while (MouseEvent(event, evMouseAuto));
        } else {
            // While the indicator is dragged only its picture moves; Value waits for the release.
            // Outside the bar it jumps back to the real position, and releasing there changes
            // nothing.
            bool inside = true;
            do {
                mouse = MakeLocal(event.Where);
                inside = extent.Contains(mouse);
                int i = inside ? RangeClamp(Size.X == 1 ? mouse.Y : mouse.X, 1, s - 1) : GetPos();
                if (i != p) {
                    DrawPos(i);
                    p = i;
                }
            } while (MouseEvent(event, evMouseMove));
            if (inside && s > 2)
                SetValue(int32_t(Min + ((int64_t(Max) - Min) * (p - 1) + ((s - 1) >> 1)) / (s - 1)));
            else
                DrawView();
        }
        ClearEvent(event);
        break;
    }
    case evKeyDown:
        if (State & sfVisible) {
            int32_t i = Value;
            bool handled = true;
            const uint32_t key = CtrlToArrow(event.KeyCode);
            const bool alt = event.ShiftState & kbAltShift;
            // A bar one row high is horizontal: arrows step, and with Alt they page. A vertical
            // bar takes the up and down arrows only with Alt, which leaves the plain ones to the
            // list beside it.
            if (Size.Y == 1) {
                switch (key & 0xFFFF0000) {
                case kbLeft & 0xFFFF0000: i = ClampedSum(Value, ScrollStep(alt ? sbPageLeft : sbLeftArrow)); break;
                case kbRight & 0xFFFF0000: i = ClampedSum(Value, ScrollStep(alt ? sbPageRight : sbRightArrow)); break;
                case kbHome & 0xFFFF0000: i = Min; break;
                case kbEnd & 0xFFFF0000: i = Max; break;
                default: handled = false; break;
                }
            } else {
                switch (key & 0xFFFF0000) {
                case kbUp & 0xFFFF0000: if (alt) i = ClampedSum(Value, ScrollStep(sbUpArrow)); else handled = false; break;
                case kbDown & 0xFFFF0000: if (alt) i = ClampedSum(Value, ScrollStep(sbDownArrow)); else handled = false; break;
                case kbPgUp & 0xFFFF0000: i = ClampedSum(Value, ScrollStep(sbPageUp)); break;
                case kbPgDn & 0xFFFF0000: i = ClampedSum(Value, ScrollStep(sbPageDown)); break;
                case kbCtrlPgUp & 0xFFFF0000: i = Min; break;
                case kbCtrlPgDn & 0xFFFF0000: i = Max; break;
                default: handled = false; break;
                }
            }
            if (handled) {
                Message(Owner, evBroadcast, cmScrollBarClicked, this);
                SetValue(i);
                ClearEvent(event);
            }
        }
        break;
    default:
        break;
    }
}

// --- TWindow ---

TWindow::TWindow(const TRect& bounds, const QString& title, int32_t number)
    : TGroup(bounds), ZoomRect(GetBounds()), Number(number), Title(title)
{
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    // Inserted first, so the controls that follow go in front and the frame ends up behind them
    // all.
    Frame = new TFrame(GetExtent());
    Insert(Frame);
}

TWindow::TWindow(TStream& s) : TGroup(s)
{
    Flags = StreamReadByte(s);
    ZoomRect.A.X = StreamReadLong(s);
    ZoomRect.A.Y = StreamReadLong(s);
    ZoomRect.B.X = StreamReadLong(s);
    ZoomRect.B.Y = StreamReadLong(s);
    Number = StreamReadLong(s);
    Palette = StreamReadLong(s);
    // The frame came in with the subviews; only its number is stored. A number that does not lead
    // to a frame leaves Frame null.
    int32_t frame = StreamReadLong(s);
    Frame = frame > 0 ? dynamic_cast<TFrame*>(At(frame)) : nullptr;
    Title = StreamReadStr(s);
}

void TWindow::Store(TStream& s) const
{
    TGroup::Store(s);
    StreamWriteByte(s, Flags);
    for (int32_t v : {ZoomRect.A.X, ZoomRect.A.Y, ZoomRect.B.X, ZoomRect.B.Y, Number, Palette})
        StreamWriteLong(s, v);
    StreamWriteLong(s, Frame ? IndexOf(Frame) : 0);
    StreamWriteStr(s, Title);
}

void TWindow::InitFrame()
{
    // The frame is made by the constructor (a virtual call there would not
    // reach a descendant); descendants replace it here when they need to.
}

// The window is freed when its subviews agree, so the caller must not touch it afterwards.
void TWindow::Close()
{
    if (Valid(cmClose))
        Free();
}

QString TWindow::GetTitle(int)
{
    return Title;
}

const TPalette* TWindow::GetPalette() const
{
    static const TPalette blue("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8);
    static const TPalette cyan("\x10\x11\x12\x13\x14\x15\x16\x17", 8);
    static const TPalette gray("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 8);
    // Any other value of Palette shows the blue colours.
    return Palette == wpCyanWindow ? &cyan : Palette == wpGrayWindow ? &gray : &blue;
}

void TWindow::HandleEvent(TEvent& event)
{
    // The subviews come first; only what they leave uncleared is a matter for the window.
    TGroup::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmResize:
            if (Flags & (wfMove | wfGrow)) {
                TRect limits = Owner ? Owner->GetExtent() : TRect{};
                TPoint minSz, maxSz;
                SizeLimits(minSz, maxSz);
                // The event is a command and no mouse press, so DragView runs in its keyboard
                // form.
                DragView(event, DragMode | (Flags & (wfMove | wfGrow)), limits, minSz, maxSz);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((Flags & wfClose) && (event.InfoPtr == nullptr || event.InfoPtr == this)) {
                // Cleared before Close, since the window may no longer exist after it.
                ClearEvent(event);
                if (!(State & sfModal))
                    Close();
                else {
                    // A modal window must not be freed inside its own loop, so the request is
                    // queued as cmCancel.
                    TEvent e;
                    std::memset(&e, 0, sizeof e);
                    e.What = evCommand;
                    e.Command = cmCancel;
                    PutEvent(e);
                }
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) && (event.InfoPtr == nullptr || event.InfoPtr == this)) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.What == evKeyDown) {
        switch (event.KeyCode) {
        // Insert puts a view in front, so stepping backwards through the
        // ring visits the controls in the order they were inserted.
        case kbTab:
            FocusNext(false);
            ClearEvent(event);
            break;
        case kbShiftTab:
            FocusNext(true);
            ClearEvent(event);
            break;
        default:
            break;
        }
    } else if (event.What == evBroadcast && event.Command == cmSelectWindowNum
               && event.InfoLong == Number && (Options & ofSelectable)) {
        Select();
        ClearEvent(event);
    }
}

// A selected window is also the active one. Selection, and exposure of a selected window, switch
// the window commands on or off, limited to what Flags allow, so the menus offer only what this
// window can do.
void TWindow::SetState(uint32_t aState, bool enable)
{
    TGroup::SetState(aState, enable);
    if (aState & sfSelected)
        SetState(sfActive, enable);
    if ((aState & sfSelected) || ((aState & sfExposed) && (State & sfSelected))) {
        TCommandSet windowCommands = CommandSetOf({cmNext, cmPrev});
        if (Flags & (wfGrow | wfMove))
            windowCommands.EnableCmd(cmResize);
        if (Flags & wfClose)
            windowCommands.EnableCmd(cmClose);
        if (Flags & wfZoom)
            windowCommands.EnableCmd(cmZoom);
        if (enable)
            EnableCommands(windowCommands);
        else
            DisableCommands(windowCommands);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max)
{
    TView::SizeLimits(min, max);
    // The upper limit stays the owner's size; only the minimum is the window's own.
    min = MinWinSize;
}

// Places a bar on the frame: the vertical one on the right edge between the corners, the
// horizontal one on the bottom edge two columns in from each side. The window owns the bar; the
// caller gets the pointer to hand to a viewer.
TScrollBar* TWindow::StandardScrollBar(int options)
{
    TRect r = GetExtent();
    if (options & sbVertical)
        r = TRect{{r.B.X - 1, r.A.Y + 1}, {r.B.X, r.B.Y - 1}};
    else
        r = TRect{{r.A.X + 2, r.B.Y - 1}, {r.B.X - 2, r.B.Y}};
    auto* s = new TScrollBar(r);
    Insert(s);
    if (options & sbHandleKeyboard)
        s->Options |= ofPostProcess;
    return s;
}

void TWindow::Zoom()
{
    TPoint minSz, maxSz;
    SizeLimits(minSz, maxSz);
    // Anything but the full size counts as not zoomed: the bounds are remembered and the window
    // fills its owner. The next call brings them back, fitted in because the owner may have shrunk
    // in the meantime.
    if (Size != maxSz) {
        ZoomRect = GetBounds();
        Locate(TRect{{0, 0}, maxSz});
    } else
        Locate(Owner ? FitInside(ZoomRect, Owner->Size) : ZoomRect);
}

// --- TScroller ---

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar)
{
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

TScroller::TScroller(TStream& s) : TView(s)
{
    GetPeerViewPtr(s, &HScrollBar);
    GetPeerViewPtr(s, &VScrollBar);
    Delta.X = StreamReadLong(s);
    Delta.Y = StreamReadLong(s);
    DrawLock = StreamReadByte(s);
    DrawFlag = StreamReadByte(s) != 0;
    Limit.X = StreamReadLong(s);
    Limit.Y = int16_t(StreamReadByte(s) | StreamReadByte(s) << 8);
}

void TScroller::Store(TStream& s) const
{
    TView::Store(s);
    PutPeerViewPtr(s, HScrollBar);
    PutPeerViewPtr(s, VScrollBar);
    StreamWriteLong(s, Delta.X);
    StreamWriteLong(s, Delta.Y);
    StreamWriteByte(s, DrawLock);
    StreamWriteByte(s, DrawFlag ? 1 : 0);
    StreamWriteLong(s, Limit.X);
    StreamWriteByte(s, uint8_t(Limit.Y));
    StreamWriteByte(s, uint8_t(Limit.Y >> 8));
}

const TPalette* TScroller::GetPalette() const
{
    static const TPalette p("\x06\x07", 2);
    return &p;
}

void TScroller::ChangeBounds(const TRect& bounds, bool draw)
{
    SetBounds(bounds);
    // SetLimit may move the bars, which would paint through their broadcasts. The lock holds that
    // back, and the pending request is dropped because one full draw follows here if wanted.
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    DrawFlag = false;
    if (draw)
        DrawView();
}

void TScroller::CheckDraw()
{
    // Carries out a draw that was held back, once the last lock is gone.
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}

// The wheel does not scroll the content directly: it sets the bars, their broadcast comes back
// here, and ScrollDraw takes over the new values. Without a vertical bar the wheel therefore has
// no effect.
void TScroller::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseWheel) {
        ScrollTo(Delta.X, Delta.Y + event.Wheel);
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Command == cmScrollBarChanged
               && (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
        ScrollDraw();
        if (OnScroll)
            OnScroll(this);
    }
}

void TScroller::ScrollDraw()
{
    // The bars hold the true position, and a missing bar counts as 0.
    TPoint d{HScrollBar ? HScrollBar->Value : 0, VScrollBar ? VScrollBar->Value : 0};
    if (d != Delta) {
        // The cursor stays on the same text: scrolling down by 3 moves it from row 5 to row 2,
        // possibly out of sight.
        SetCursor(Cursor.X + Delta.X - d.X, Cursor.Y + Delta.Y - d.Y);
        Delta = d;
        if (DrawLock != 0)
            DrawFlag = true;
        else
            DrawView();
    }
}

void TScroller::ScrollTo(int x, int y)
{
    // Both bars may change, and the lock turns their two broadcasts into one draw.
    ++DrawLock;
    if (HScrollBar)
        HScrollBar->SetValue(x);
    if (VScrollBar)
        VScrollBar->SetValue(y);
    --DrawLock;
    CheckDraw();
}

void TScroller::SetLimit(int x, int y)
{
    Limit = {x, y};
    ++DrawLock;
    if (HScrollBar)
        HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.X, Size.X - 1, HScrollBar->ArStep);
    if (VScrollBar)
        VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.Y, Size.Y - 1, VScrollBar->ArStep);
    --DrawLock;
    CheckDraw();
}

void TScroller::ShowSBar(TScrollBar* sBar)
{
    if (!sBar)
        return;
    if (GetState(sfActive | sfSelected))
        sBar->Show();
    else
        sBar->Hide();
}

// Null means forget all peers; a group sends that before it frees its subviews.
void TScroller::ForgetPeer(const TView* peer)
{
    if (!peer || peer == HScrollBar)
        HScrollBar = nullptr;
    if (!peer || peer == VScrollBar)
        VScrollBar = nullptr;
}

void TScroller::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        ShowSBar(HScrollBar);
        ShowSBar(VScrollBar);
    }
}

// --- TListViewer ---

TListViewer::TListViewer(const TRect& bounds, int32_t numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(numCols, 1))
{
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    if (VScrollBar) {
        int pgStep, arStep;
        // One column pages by one row less than the height, so a row of context remains. Several
        // columns page by the whole view and step by one column.
        if (NumCols == 1) {
            pgStep = Size.Y - 1;
            arStep = 1;
        } else {
            pgStep = Size.Y * NumCols;
            arStep = Size.Y;
        }
        VScrollBar->SetStep(pgStep, arStep);
    }
    if (HScrollBar)
        HScrollBar->SetStep(Size.X / NumCols, 1);
}

TListViewer::TListViewer(TStream& s) : TView(s)
{
    GetPeerViewPtr(s, &HScrollBar);
    GetPeerViewPtr(s, &VScrollBar);
    // At most one column per cell of the width; every draw is rows x columns.
    NumCols = std::clamp(StreamReadLong(s), 1, std::max(Size.X, 1));
    TextIndent = std::clamp(StreamReadLong(s), 0, MaxScreenWidth);
    // Range is not stored, so these two can only be held within the largest possible collection
    // here; the list gets its range from SetRange after loading.
    TopItem = std::clamp(StreamReadLong(s), 0, MaxCollectionSize);
    Focused = std::clamp(StreamReadLong(s), 0, MaxCollectionSize);
}

void TListViewer::Store(TStream& s) const
{
    TView::Store(s);
    PutPeerViewPtr(s, HScrollBar);
    PutPeerViewPtr(s, VScrollBar);
    for (int32_t v : {NumCols, TextIndent, TopItem, Focused})
        StreamWriteLong(s, v);
}

const TPalette* TListViewer::GetPalette() const
{
    static const TPalette p("\x1A\x1A\x1B\x1C\x1D", 5);
    return &p;
}

void TListViewer::ChangeBounds(const TRect& bounds, bool draw)
{
    TView::ChangeBounds(bounds, draw);
    if (HScrollBar)
        HScrollBar->SetStep(Size.X / NumCols, HScrollBar->ArStep);
    if (VScrollBar)
        VScrollBar->SetStep(Size.Y, VScrollBar->ArStep);
}

QString TListViewer::GetText(int32_t, int)
{
    return QString();
}

// Draws the rows one by one with all their columns. Items run down each column before the next:
// with 10 rows, row 3 of the second column shows item TopItem + 13.
void TListViewer::Draw()
{
    uint16_t normalColor, selectedColor, focusedColor = 0;
    if ((State & (sfSelected | sfActive)) == (sfSelected | sfActive)) {
        normalColor = GetColor(1);
        focusedColor = GetColor(3);
        selectedColor = GetColor(4);
    } else {
        normalColor = GetColor(2);
        selectedColor = GetColor(4);
    }
    const int indent = HScrollBar ? HScrollBar->Value : 0;
    // The extra cell puts the last separator outside the view. With width 40 and two columns, the
    // separators fall on 20 and 41, and only the first is drawn.
    const int colWidth = Size.X / NumCols + 1;
    TDrawBuffer b(size_t(std::max(Size.X, 0)));
    for (int i = 0; i < Size.Y; ++i) {
        for (int j = 0; j < NumCols; ++j) {
            const int32_t item = j * Size.Y + i + TopItem;
            const int curCol = j * colWidth;
            uint16_t color;
            int scOff;
            // The focus wins over the selection when both apply, and the cursor follows it. Here
            // scOff chooses the pair of markers: 0 focused, 2 selected, 4 blank.
            if ((State & (sfSelected | sfActive)) == (sfSelected | sfActive) && Focused == item && Range > 0) {
                color = focusedColor;
                SetCursor(curCol + 1, i);
                scOff = 0;
            } else if (item < Range && IsSelected(item)) {
                color = selectedColor;
                scOff = 2;
            } else {
                color = normalColor;
                scOff = 4;
            }
            MoveChars(b, curCol, u' ', uint8_t(color), colWidth);
            if (item < Range) {
                QString text = GetText(item, colWidth + indent);
                // The horizontal bar shifts the text, and two cells less than the column leave
                // room for the margin and the separator.
                text = text.mid(indent, colWidth - 2);
                MoveString(b, curCol + 1 + (TextIndent - 1), text, uint8_t(color));
                if (ShowMarkers) {
                    static const char16_t markers[6] = {u'→', u'←', u'↑', u'↓', u' ', u' '};
                    b[size_t(curCol)].Char = markers[scOff];
                    if (curCol + colWidth - 2 < int(b.size()))
                        b[size_t(curCol + colWidth - 2)].Char = markers[scOff + 1];
                }
            } else if (i == 0 && j == 0)
                MoveString(b, curCol + 1, QString(), uint8_t(GetColor(1)));
            if (curCol + colWidth - 1 < int(b.size()))
                MoveChars(b, curCol + colWidth - 1, u'│', uint8_t(GetColor(5)), 1);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
}

void TListViewer::FocusItem(int32_t item)
{
    // Set before the bar moves, because the bar's broadcast can lead back here through HandleEvent
    // and must find the new item in place.
    Focused = item;
    if (VScrollBar)
        VScrollBar->SetValue(item);
    if (item < TopItem) {
        if (NumCols == 1)
            TopItem = item;
        else
            TopItem = item - item % Size.Y;
    } else if (item >= TopItem + Size.Y * NumCols) {
        // One column scrolls just far enough. Several columns keep TopItem at the start of a
        // column: with 10 rows, two columns and item 37 it becomes 37 - 7 - 10 = 20, which shows
        // 20 to 39.
        if (NumCols == 1)
            TopItem = item - Size.Y + 1;
        else
            TopItem = item - item % Size.Y - Size.Y * (NumCols - 1);
    }
    // The last page full, never below the first item.
    const int32_t lastTop = Range - Size.Y * NumCols;
    if (TopItem > lastTop)
        TopItem = std::max(lastTop, 0);
    Message(Owner, evBroadcast, cmListItemFocused, this);
}

void TListViewer::FocusItemNum(int32_t item)
{
    // An empty list has nothing to focus. Otherwise any number is brought into range, so callers
    // may pass results such as -1 from a step up at the first item.
    if (Range <= 0)
        return;
    item = RangeClamp(item, 0, Range - 1);
    FocusItem(item);
}

void TListViewer::FocusItemNumAndSelect(int32_t item, bool select)
{
    if (select && Range > 0) {
        // Selects everything between the old focus and the new item, both included, before the
        // focus moves; afterwards the starting point would be lost.
        const int32_t from = std::min(Focused, item), to = std::max(Focused, item);
        for (int32_t i = std::max(from, 0); i <= std::min(to, Range - 1); ++i)
            SelectItem(i);
    }
    FocusItemNum(item);
}

void TListViewer::SelectItem(int32_t)
{
    // The base class just announces the item; keeping a selection is left to descendants.
    Message(Owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::SetRange(int32_t aRange)
{
    Range = aRange;
    if (VScrollBar) {
        if (Focused > aRange)
            Focused = 0;
        // The largest value is the last index. An empty list gives -1, which SetParams raises to
        // 0.
        VScrollBar->SetParams(Focused, 0, aRange - 1, VScrollBar->PgStep, VScrollBar->ArStep);
    } else
        DrawView();
}

void TListViewer::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        const int colWidth = Size.X / NumCols + 1;
        int count = 0;
        // Kept from the first event, because event is overwritten as the loop reads on.
        bool doubleClick = event.Double;
        do {
            TPoint mouse = MakeLocal(event.Where);
            int32_t newItem;
            if (MouseInView(event.Where))
                newItem = mouse.Y + (Size.Y * (mouse.X / colWidth)) + TopItem;
            else {
                // Outside the list only held-button repeats scroll, every
                // fourth of them; plain moves leave the focus alone.
                newItem = Focused;
                if (event.What == evMouseAuto && ++count % 4 == 0) {
                    if (NumCols == 1) {
                        if (mouse.Y < 0) newItem = Focused - 1;
                        else if (mouse.Y >= Size.Y) newItem = Focused + 1;
                    } else {
                        // With several columns, leaving at the side moves a whole column, while
                        // leaving at the top or bottom goes to the first or last row of the
                        // current column.
                        if (mouse.X < 0) newItem = Focused - Size.Y;
                        else if (mouse.X >= Size.X) newItem = Focused + Size.Y;
                        else if (mouse.Y < 0) newItem = Focused - Focused % Size.Y;
                        else if (mouse.Y >= Size.Y) newItem = Focused - Focused % Size.Y + Size.Y - 1;
                    }
                }
            }
            if (newItem != Focused && newItem >= 0 && newItem < Range)
                FocusItemNum(newItem);
            // A double click is complete at once and does not wait for the button to be released.
            if (event.Double)
                break;
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        DrawView();
        if (doubleClick) {
            Message(Owner, evBroadcast, cmListItemDoubleClick, this);
            if (Focused < Range)
                SelectItem(Focused);
        }
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        const bool shift = event.ShiftState & kbShiftBits;
        int32_t newItem = Focused;
        bool handled = true;
        // The space bar selects the item and steps down, so holding it marks a run of items.
        if (event.CharCode == u' ' && Focused < Range) {
            SelectItem(Focused);
            newItem = Focused + 1;
        } else {
            switch (CtrlToArrow(event.KeyCode) & 0xFFFF0000) {
            case kbUp & 0xFFFF0000: newItem = Focused - 1; break;
            case kbDown & 0xFFFF0000: newItem = Focused + 1; break;
            case kbRight & 0xFFFF0000: if (NumCols > 1) newItem = Focused + Size.Y; else handled = false; break;
            case kbLeft & 0xFFFF0000: if (NumCols > 1) newItem = Focused - Size.Y; else handled = false; break;
            case kbPgDn & 0xFFFF0000: newItem = Focused + Size.Y * NumCols; break;
            case kbPgUp & 0xFFFF0000: newItem = Focused - Size.Y * NumCols; break;
            case kbHome & 0xFFFF0000: newItem = TopItem; break;
            case kbEnd & 0xFFFF0000: newItem = TopItem + Size.Y * NumCols - 1; break;
            case kbCtrlPgDn & 0xFFFF0000: newItem = Range - 1; break;
            case kbCtrlPgUp & 0xFFFF0000: newItem = 0; break;
            default: handled = false; break;
            }
        }
        if (handled) {
            // Shift extends the selection to the new item. The space bar is left out because it
            // has selected its item already.
            FocusItemNumAndSelect(newItem, shift && event.CharCode != u' ');
            DrawView();
            ClearEvent(event);
        }
    } else if (event.What == evMouseWheel && (State & sfFocused)) {
        FocusItemNum(Focused + event.Wheel);
        DrawView();
        ClearEvent(event);
    } else if (event.What == evBroadcast && (Options & ofSelectable)) {
        if (event.Command == cmScrollBarClicked && (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar))
            Select();
        else if (event.Command == cmScrollBarChanged) {
            if (VScrollBar && event.InfoPtr == VScrollBar) {
                // The value of the vertical bar is the focused item, not the top row, so moving
                // the bar moves the focus. The horizontal bar only shifts the text.
                FocusItemNum(VScrollBar->Value);
                DrawView();
            } else if (HScrollBar && event.InfoPtr == HScrollBar)
                DrawView();
        }
    }
}

void TListViewer::ShowSBar(TScrollBar* sBar)
{
    if (!sBar)
        return;
    // The bars show only while the list is both active and visible, so an inactive window has a
    // plain border.
    if (GetState(sfActive) && GetState(sfVisible))
        sBar->Show();
    else
        sBar->Hide();
}

void TListViewer::ForgetPeer(const TView* peer)
{
    if (!peer || peer == HScrollBar)
        HScrollBar = nullptr;
    if (!peer || peer == VScrollBar)
        VScrollBar = nullptr;
}

void TListViewer::SetState(uint32_t aState, bool enable)
{
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        ShowSBar(HScrollBar);
        ShowSBar(VScrollBar);
        DrawView();
    }
}

// --- registration ---

void RegisterViewsTypes()
{
    // The base registrations come first; call_once keeps the numbers 1 to 7 from being registered
    // twice. Stored streams identify the classes by these numbers, so they must stay as they are.
    RegisterObjects();
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterType(StreamRecOf<TView>(1));
        RegisterType(StreamRecOf<TFrame>(2));
        RegisterType(StreamRecOf<TScrollBar>(3));
        RegisterType(StreamRecOf<TScroller>(4));
        RegisterType(StreamRecOf<TListViewer>(5));
        RegisterType(StreamRecOf<TGroup>(6));
        RegisterType(StreamRecOf<TWindow>(7));
    });
}

}  // namespace tv
