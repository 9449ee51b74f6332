/*
 * Builds menu trees and status definitions as linked lists, lets the user pick from them in views,
 * and stores them in streams. An item's fields decide its kind: an empty name is a separator, a
 * name with Command 0 opens a submenu, and a name with another Command issues it. Menu views turn
 * a click, key or cmMenu into a modal run: HandleEvent calls DoSelect, the view's Execute loops
 * over events, and each opened submenu runs its own Execute inside the parent's. The chosen
 * command travels back up as the return value and is posted as evCommand. The status line chooses
 * its items by help context and turns clicks and keys into commands in the same way. Both kinds of
 * view track the enabled command set through a broadcast.
 */
#include "textui/Menus.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace tv {

namespace {

// Bounds the recursion through nested menus. Reading a deeper stream raises an error, while
// searches and updates simply stop descending.
constexpr int MaxMenuDepth = 32;

// The hot character is the one right after the first tilde, in upper case: "~F~ile" and "~f~ile"
// both give F. Without a tilde, or with one at the very end, the result is a null QChar, which
// FindItem refuses to match.
QChar HotChar(const QString& name)
{
    qsizetype i = name.indexOf(u'~');
    return i >= 0 && i + 1 < name.size() ? name.at(i + 1).toUpper() : QChar();
}

TEvent CommandEvent(uint32_t command, void* info = nullptr)
{
    TEvent e;
    // Zeroing the whole struct keeps the fields that a command does not use from carrying stack
    // garbage.
    std::memset(&e, 0, sizeof e);
    e.What = evCommand;
    e.Command = command;
    e.InfoPtr = info;
    return e;
}

// Copies the current command set into the Disabled flags of the whole tree. It sets changed when a
// flag flips and never resets it, so the caller must start with false. Separators are skipped, and
// for a submenu the walk goes inside without touching the flag of the submenu item itself.
void UpdateDisabled(TMenu* menu, bool& changed, int depth = 0)
{
    if (!menu || depth > MaxMenuDepth)
        return;
    for (TMenuItem* p = menu->Items; p; p = p->Next) {
        if (p->Name.isEmpty())
            continue;
        if (p->Command == 0)
            UpdateDisabled(p->SubMenu, changed, depth + 1);
        else {
            bool d = !TView::CommandEnabled(p->Command);
            if (d != p->Disabled) {
                p->Disabled = d;
                changed = true;
            }
        }
    }
}

}  // namespace

// --- shortcuts ---

uint16_t TextToShortCut(const QString& text)
{
    // Modifier prefixes are peeled off in a loop, so their order and case do not matter.
    // "ctrl+Shift+F5" collects scCtrl and scShift, leaves "F5" and yields VK_F1 + 4 with both
    // bits. Text that names no known key gives 0, which means no shortcut.
    QString t = text.trimmed();
    uint16_t mods = 0;
    for (;;) {
        if (t.startsWith(QLatin1String("Shift+"), Qt::CaseInsensitive)) {
            mods |= scShift;
            t = t.mid(6);
        } else if (t.startsWith(QLatin1String("Ctrl+"), Qt::CaseInsensitive)) {
            mods |= scCtrl;
            t = t.mid(5);
        } else if (t.startsWith(QLatin1String("Alt+"), Qt::CaseInsensitive)) {
            mods |= scAlt;
            t = t.mid(4);
        } else
            break;
    }
    if (t.isEmpty())
        return 0;
    uint16_t vk = 0;
    const QString u = t.toUpper();
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so the character
    // serves directly. The 0x80 limit keeps out letters such as "Ł" that have no such code.
    if (u.size() == 1 && (u[0].isLetter() || u[0].isDigit()) && u[0].unicode() < 0x80)
        vk = u[0].unicode();
    else if (u.size() >= 2 && u[0] == u'F' && u.mid(1).toInt() >= 1 && u.mid(1).toInt() <= 24)
        vk = uint16_t(VK_F1 + u.mid(1).toInt() - 1);
    else {
        // Names are compared in upper case, so entries here must be upper case too. An F followed
        // by something other than 1 to 24 also ends up here, because toInt gives 0 for text that
        // is not a number.
        static const struct { const char* Name; uint16_t Vk; } names[] = {
            {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE}, {"TAB", VK_TAB}, {"INS", VK_INSERT}, {"DEL", VK_DELETE},
            {"HOME", VK_HOME}, {"END", VK_END}, {"PGUP", VK_PRIOR}, {"PGDN", VK_NEXT}, {"LEFT", VK_LEFT},
            {"UP", VK_UP}, {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN}, {"SPACE", VK_SPACE}, {"BKSP", VK_BACK},
        };
        for (const auto& n : names)
            if (u == QLatin1String(n.Name))
                vk = n.Vk;
    }
    // Modifiers without a recognised key must not count as a shortcut, so they are dropped when vk
    // is 0.
    return vk ? uint16_t(vk | mods) : 0;
}

// Packs a key press into the same form as TextToShortCut, so that the two can be compared with ==.
// Left and right variants of Ctrl and Alt fold into one bit each. A zero key gives 0 whatever the
// modifiers are.
uint16_t ShortCutOf(uint16_t virtualKey, uint16_t shiftState)
{
    if (virtualKey == 0)
        return 0;
    uint16_t s = virtualKey;
    if (shiftState & kbShiftBits)
        s |= scShift;
    if (shiftState & (kbCtrlShift | kbLeftCtrl))
        s |= scCtrl;
    if (shiftState & (kbAltShift | kbLeftAlt))
        s |= scAlt;
    return s;
}

// --- building menus ---

TMenuItem* NewItem(const QString& name, const QString& param, uint32_t keyCode, uint32_t command, uint32_t helpCtx,
                   TMenuItem* next)
{
    // An empty name or a zero command would make the item a separator or a submenu, so nothing is
    // created and the chain continues with next.
    if (name.isEmpty() || command == 0)
        return next;
    auto* item = new TMenuItem;
    item->Next = next;
    item->Name = name;
    item->Command = command;
    item->Disabled = !TView::CommandEnabled(command);
    item->KeyCode = keyCode;
    item->HelpCtx = helpCtx;
    item->Param = param;
    // An explicit key code takes precedence: the parameter text is parsed as a shortcut when
    // keyCode is 0. ReadMenu applies the same rule, so a stored menu reacts to the same keys after
    // loading.
    item->ShortCut = keyCode == 0 && !param.isEmpty() ? TextToShortCut(param) : 0;
    return item;
}

// Command is not set here, since a named item with Command 0 is what the other functions treat as
// a submenu. The item takes over subMenu, which DisposeMenu later frees along with it.
TMenuItem* NewSubMenu(const QString& name, uint32_t helpCtx, TMenu* subMenu, TMenuItem* next)
{
    auto* item = new TMenuItem;
    item->Next = next;
    item->Name = name;
    item->HelpCtx = helpCtx;
    item->SubMenu = subMenu;
    return item;
}

// A separator is an item whose name stays empty; drawing and searching recognise it by that alone.
TMenuItem* NewLine(TMenuItem* next)
{
    auto* item = new TMenuItem;
    item->Next = next;
    return item;
}

TMenu* NewMenu(TMenuItem* items)
{
    auto* m = new TMenu;
    m->Items = items;
    // Default is the item highlighted when the menu opens. Execute later replaces it with the last
    // position.
    m->Default = items;
    return m;
}

// Frees the menu, its items and its submenus recursively. No submenu may be shared between two
// items, as it would be deleted twice.
void DisposeMenu(TMenu* menu)
{
    if (!menu)
        return;
    TMenuItem* p = menu->Items;
    while (p) {
        // The link has to be read before the item that holds it is deleted.
        TMenuItem* next = p->Next;
        if (p->Command == 0 && !p->Name.isEmpty())
            DisposeMenu(p->SubMenu);
        delete p;
        p = next;
    }
    delete menu;
}

TMenu* CreateMenuFromStrings(const QStringList& strings, uint32_t firstCommand, uint32_t helpCtx)
{
    TMenuItem* items = nullptr;
    // Building from the last string to the first lets each new item point at the one already made.
    // Commands follow the string index, and an empty string yields no item but still uses up its
    // number: "A", "", "C" from 100 give commands 100 and 102.
    for (qsizetype i = strings.size() - 1; i >= 0; --i)
        items = NewItem(strings[i], QString(), 0, firstCommand + uint32_t(i), helpCtx, items);
    return NewMenu(items);
}

// Looks at this level alone and does not enter submenus. The first match wins.
TMenuItem* TMenu::FindItemByHelpCtx(uint32_t helpCtx) const
{
    for (TMenuItem* p = Items; p; p = p->Next)
        if (p->HelpCtx == helpCtx)
            return p;
    return nullptr;
}

// --- stream form ---

namespace {

// Reads items until a byte other than 0xFF, mirroring WriteMenu field by field; a change to one
// needs the same change in the other. A submenu is read in place, right after the fixed fields of
// its item. ShortCut and Default are not in the stream and are rebuilt here.
TMenu* ReadMenu(TStream& s, int depth)
{
    if (depth > MaxMenuDepth)
        RaiseBadStreamData(QStringLiteral("menu zagnieżdżone głębiej niż %1").arg(MaxMenuDepth));
    auto* menu = new TMenu;
    // Points at the link to fill next, so the first item and later ones are appended by the same
    // code.
    TMenuItem** last = &menu->Items;
    try {
        while (StreamReadByte(s) == 0xFF) {
            auto* item = new TMenuItem;
            *last = item;
            // The item joins the list before its fields are read, so a read that throws halfway
            // leaves it reachable for DisposeMenu.
            last = &item->Next;
            item->Name = StreamReadStr(s);
            item->Command = uint32_t(StreamReadLong(s));
            item->Disabled = StreamReadByte(s) != 0;
            item->KeyCode = uint32_t(StreamReadLong(s));
            item->HelpCtx = uint32_t(StreamReadLong(s));
            if (!item->Name.isEmpty()) {
                if (item->Command != 0) {
                    item->Param = StreamReadStr(s);
                    if (item->KeyCode == 0 && !item->Param.isEmpty())
                        item->ShortCut = TextToShortCut(item->Param);
                } else
                    item->SubMenu = ReadMenu(s, depth + 1);
            }
        }
    } catch (...) {
        // Each level frees its own partial menu and rethrows. The parent has not yet stored the
        // failed submenu in its item, so nothing is freed twice.
        DisposeMenu(menu);
        throw;
    }
    menu->Default = menu->Items;
    return menu;
}

// Each item starts with 0xFF and the list ends with 0. A null menu writes just the 0 and is read
// back as an empty menu.
void WriteMenu(TStream& s, const TMenu* menu)
{
    for (const TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
        StreamWriteByte(s, 0xFF);
        StreamWriteStr(s, p->Name);
        StreamWriteLong(s, int32_t(p->Command));
        StreamWriteByte(s, p->Disabled ? 1 : 0);
        StreamWriteLong(s, int32_t(p->KeyCode));
        StreamWriteLong(s, int32_t(p->HelpCtx));
        if (!p->Name.isEmpty()) {
            if (p->Command != 0)
                StreamWriteStr(s, p->Param);
            else
                WriteMenu(s, p->SubMenu);
        }
    }
    StreamWriteByte(s, 0);
}

}  // namespace

// --- TMenuView ---

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu)
{
    EventMask |= evBroadcast;
}

TMenuView::TMenuView(TStream& s) : TView(s)
{
    Menu = ReadMenu(s, 0);
    // A menu read from a stream has no other holder, so Done must free it. The constructor that is
    // handed a menu leaves FOwnsMenu alone, which suits submenus that belong to their parent item.
    FOwnsMenu = true;
}

void TMenuView::Store(TStream& s) const
{
    TView::Store(s);
    WriteMenu(s, Menu);
}

void TMenuView::Done()
{
    TView::Done();
    if (FOwnsMenu) {
        DisposeMenu(Menu);
        // Cleared so that a repeated Done finds nothing to free.
        Menu = nullptr;
    }
}

const TPalette* TMenuView::GetPalette() const
{
    static const TPalette p("\x02\x03\x04\x05\x06\x07", 6);
    return &p;
}

// The empty default contains no point, so a view that does not override this gets no mouse hits in
// TrackMouse.
TRect TMenuView::GetItemRect(TMenuItem*)
{
    return TRect{};
}

TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent)
{
    return new TMenuBox(bounds, menu, parent);
}

TMenuView* TMenuView::TopMenu()
{
    TMenuView* p = this;
    while (p->ParentMenu)
        p = p->ParentMenu;
    return p;
}

// Leaves Current on the item under the mouse, or null when there is none. mouseActive is only ever
// set, never cleared, so Execute can tell that the mouse has been on an item at some time during
// the run.
void TMenuView::TrackMouse(TEvent& e, bool& mouseActive)
{
    TPoint mouse = MakeLocal(e.Where);
    for (Current = Menu->Items; Current; Current = Current->Next) {
        TRect r = GetItemRect(Current);
        if (r.Contains(mouse)) {
            mouseActive = true;
            return;
        }
    }
}

// Wraps from the last item, or from no selection, to the first. It may land on a separator, which
// is why callers repeat the step.
void TMenuView::NextItem()
{
    if (!Current || !(Current = Current->Next))
        Current = Menu->Items;
}

// The list is singly linked, so the predecessor is found by walking from the start. In A, B, C,
// stepping back from B stops at B with prev at A. From A, or from no selection, p is null and the
// walk runs to the end, giving C.
void TMenuView::PrevItem()
{
    TMenuItem* p = Current == Menu->Items ? nullptr : Current;
    TMenuItem* q = Menu->Items;
    TMenuItem* prev = nullptr;
    while (q && q != p) {
        prev = q;
        q = q->Next;
    }
    Current = prev ? prev : Menu->Items;
    if (!p) {
        while (Current && Current->Next)
            Current = Current->Next;
    }
}

// True when the mouse is over the bar item this box was opened from. A parent whose height is not
// 1 is a box rather than a bar and does not count.
bool TMenuView::MouseInOwner(TEvent& e)
{
    if (!ParentMenu || ParentMenu->Size.Y != 1)
        return false;
    TPoint mouse = ParentMenu->MakeLocal(e.Where);
    TRect r = ParentMenu->GetItemRect(ParentMenu->Current);
    return r.Contains(mouse);
}

bool TMenuView::MouseInMenus(TEvent& e)
{
    for (TMenuView* p = ParentMenu; p; p = p->ParentMenu)
        if (p->MouseInView(e.Where))
            return true;
    return false;
}

// Searches this level alone and skips disabled items. A null character matches nothing;
// HandleEvent depends on that for keys that carry no Alt character.
TMenuItem* TMenuView::FindItem(char16_t ch)
{
    const QChar c = QChar(ch).toUpper();
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next)
        if (!p->Name.isEmpty() && !p->Disabled && HotChar(p->Name) == c && !c.isNull())
            return p;
    return nullptr;
}

namespace {

// Depth-first search, so an item in an earlier submenu wins over a later one. Zero KeyCode and
// ShortCut mean "none" and are excluded from the comparison; otherwise two unset values would
// match. Disabled commands are passed over and the search continues.
TMenuItem* FindHotKey(TMenuItem* p, uint32_t keyCode, uint16_t shortCut, int depth)
{
    if (depth > MaxMenuDepth)
        return nullptr;
    for (; p; p = p->Next) {
        if (p->Name.isEmpty())
            continue;
        if (p->Command == 0) {
            if (p->SubMenu)
                if (TMenuItem* t = FindHotKey(p->SubMenu->Items, keyCode, shortCut, depth + 1))
                    return t;
        } else if (!p->Disabled
                   && ((p->KeyCode != 0 && p->KeyCode == keyCode) || (p->ShortCut != 0 && p->ShortCut == shortCut)))
            return p;
    }
    return nullptr;
}

// Unlike FindHotKey this also returns disabled items, since callers ask for the item itself and
// not for something to run.
TMenuItem* FindCommand(TMenuItem* p, uint32_t command, int depth)
{
    if (depth > MaxMenuDepth)
        return nullptr;
    for (; p; p = p->Next) {
        if (p->Command == 0 && p->SubMenu) {
            if (TMenuItem* t = FindCommand(p->SubMenu->Items, command, depth + 1))
                return t;
        } else if (p->Command == command && !p->Name.isEmpty())
            return p;
    }
    return nullptr;
}

// Takes the item out of whichever level holds it without deleting it. link follows one step behind
// p, so removing the first item needs no special case.
bool Unlink(TMenu* menu, TMenuItem* item, int depth)
{
    if (!menu || depth > MaxMenuDepth)
        return false;
    TMenuItem** link = &menu->Items;
    for (TMenuItem* p = menu->Items; p; link = &p->Next, p = p->Next) {
        if (p == item) {
            *link = p->Next;
            // Runs after the relinking, so Default moves to the new first item, or to null when
            // the menu is now empty.
            if (menu->Default == item)
                menu->Default = menu->Items;
            return true;
        }
        if (p->Command == 0 && Unlink(p->SubMenu, item, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

TMenuItem* TMenuView::HotKey(uint32_t keyCode, uint16_t virtualKey, uint16_t shiftState)
{
    return Menu ? FindHotKey(Menu->Items, keyCode, ShortCutOf(virtualKey, shiftState), 0) : nullptr;
}

TMenuItem* TMenuView::FindItemByCommand(uint32_t command)
{
    return Menu ? FindCommand(Menu->Items, command, 0) : nullptr;
}

void TMenuView::DeleteItem(TMenuItem* item)
{
    // Unlinking comes first: if the item is not in this menu, the exception leaves it and the tree
    // untouched.
    if (!Unlink(Menu, item, 0))
        throw EListError(QStringLiteral("Prior item not found."));
    // This view must not keep a pointer to the item about to be deleted. Only its own Current is
    // cleared.
    if (Current == item)
        Current = nullptr;
    if (item->Command == 0 && !item->Name.isEmpty())
        DisposeMenu(item->SubMenu);
    delete item;
}

// Starts with the innermost menu and goes outward, so a highlighted item without a context of its
// own inherits that of the parent's highlighted item.
uint32_t TMenuView::GetHelpCtx()
{
    for (TMenuView* c = this; c; c = c->ParentMenu)
        if (c->Current && !c->Current->Name.isEmpty() && c->Current->HelpCtx != hcNoContext)
            return c->Current->HelpCtx;
    return hcNoContext;
}

bool TMenuView::UpdateMenu(TMenu* menu)
{
    bool changed = false;
    UpdateDisabled(menu, changed);
    return changed;
}

void TMenuView::DoSelect(TEvent& event)
{
    // The triggering event goes back to the queue so that Execute reads it as its first one and
    // acts on the same click or key.
    PutEvent(event);
    event.Command = Owner ? Owner->ExecView(this) : 0;
    if (event.Command != 0 && CommandEnabled(event.Command)) {
        // The chosen command is posted as a new event, and the original is then cleared so that
        // nobody handles it twice.
        event.What = evCommand;
        event.InfoPtr = nullptr;
        PutEvent(event);
    }
    ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event)
{
    if (!Menu)
        return;
    switch (event.What) {
    case evMouseDown:
        DoSelect(event);
        break;
    case evKeyDown: {
        // Right Alt types national characters on many keyboard layouts, so such keys are left for
        // text input.
        if (RightAltPressed())
            break;
        if (FindItem(GetAltChar(event.KeyCode)))
            DoSelect(event);
        else if (TMenuItem* p = HotKey(event.KeyCode, event.VirtualKey, event.ShiftState)) {
            if (CommandEnabled(p->Command)) {
                event.What = evCommand;
                event.Command = p->Command;
                event.InfoPtr = nullptr;
                PutEvent(event);
                ClearEvent(event);
            }
        }
        break;
    }
    case evCommand:
        if (event.Command == cmMenu)
            DoSelect(event);
        break;
    case evBroadcast:
        // Redraws just when some flag really changed, which spares a repaint if the broadcast
        // concerns commands outside this menu.
        if (event.Command == cmCommandSetChanged && UpdateMenu(Menu))
            DrawView();
        break;
    default:
        break;
    }
}

// Modal loop of one menu level; Menu must not be null. Each round reads an event, moves Current
// and sets an action, then redraws, opens a submenu or ends. It returns the chosen command, or 0
// for none. autoSelect, used by the bar, means that moving to an item opens it at once.
uint32_t TMenuView::Execute()
{
    enum TAction { doNothing, doSelect, doReturn };
    bool autoSelect = false;
    bool mouseActive = false;
    uint32_t result = 0;
    TMenuItem* itemShown = nullptr;
    TEvent e;
    std::memset(&e, 0, sizeof e);
    Current = Menu->Default;
    do {
        TAction action = doNothing;
        GetEvent(e);
        switch (e.What) {
        case evMouseDown:
            if (MouseInView(e.Where) || MouseInOwner(e)) {
                TrackMouse(e, mouseActive);
                if (Size.Y == 1)
                    autoSelect = true;
            } else
                action = doReturn;
            break;
        case evMouseUp:
            TrackMouse(e, mouseActive);
            // Releasing over the bar item that opened this box keeps the box open. Releasing on a
            // separator or outside closes it if the mouse had been on an item before; otherwise
            // the default item is highlighted again.
            if (MouseInOwner(e))
                Current = Menu->Default;
            else if (Current && !Current->Name.isEmpty())
                action = doSelect;
            else if (mouseActive)
                action = doReturn;
            else {
                Current = Menu->Default;
                if (!Current)
                    Current = Menu->Items;
            }
            break;
        case evMouseMove:
            if (e.Buttons != 0) {
                TrackMouse(e, mouseActive);
                // Dragging out of this box into an ancestor menu ends this level, so that the
                // ancestor can track the mouse.
                if (!(MouseInView(e.Where) || MouseInOwner(e)) && MouseInMenus(e))
                    action = doReturn;
            }
            break;
        case evKeyDown:
            switch (CtrlToArrow(e.KeyCode)) {
            case kbUp:
            case kbDown:
                if (Size.Y != 1) {
                    do {
                        if (CtrlToArrow(e.KeyCode) == kbDown)
                            NextItem();
                        else
                            PrevItem();
                    } while (Current && Current->Name.isEmpty());
                } else if (e.KeyCode == kbDown)
                    autoSelect = true;
                break;
            case kbLeft:
            case kbRight:
                if (!ParentMenu) {
                    do {
                        if (CtrlToArrow(e.KeyCode) == kbRight)
                            NextItem();
                        else
                            PrevItem();
                    } while (Current && Current->Name.isEmpty());
                } else
                    action = doReturn;
                break;
            case kbHome:
            case kbEnd:
                if (Size.Y != 1) {
                    Current = Menu->Items;
                    if (e.KeyCode == kbEnd)
                        while (Current && Current->Next)
                            Current = Current->Next;
                    while (Current && Current->Name.isEmpty())
                        NextItem();
                }
                break;
            case kbEnter:
                if (Size.Y == 1)
                    autoSelect = true;
                action = doSelect;
                break;
            case kbEsc:
                action = doReturn;
                // If the parent is a bar, Esc stays alive and closes the bar as well. Otherwise it
                // is consumed and closes one level.
                if (!ParentMenu || ParentMenu->Size.Y != 1)
                    ClearEvent(e);
                break;
            default: {
                TMenuView* target = this;
                char16_t ch = GetAltChar(e.KeyCode);
                // A plain character is looked up in this menu, an Alt character in the topmost
                // one.
                if (ch == 0)
                    ch = e.CharCode;
                else
                    target = TopMenu();
                TMenuItem* p = target->FindItem(ch);
                if (!p) {
                    // Shortcuts are searched from the top menu, so they work even when their item
                    // lies in a submenu that is not open.
                    p = TopMenu()->HotKey(e.KeyCode, e.VirtualKey, e.ShiftState);
                    if (p && CommandEnabled(p->Command)) {
                        result = p->Command;
                        action = doReturn;
                    }
                } else if (target == this) {
                    if (Size.Y == 1)
                        autoSelect = true;
                    action = doSelect;
                    Current = p;
                } else if (ParentMenu != target || ParentMenu->Current != p)
                    action = doReturn;
                break;
            }
            }
            break;
        case evCommand:
            if (e.Command == cmMenu) {
                autoSelect = false;
                // Nested levels close and pass cmMenu upward until the top level, which stays
                // active with autoSelect off.
                if (ParentMenu)
                    action = doReturn;
            } else
                action = doReturn;
            break;
        default:
            break;
        }
        if (itemShown != Current) {
            itemShown = Current;
            DrawView();
        }
        if ((action == doSelect || (action == doNothing && autoSelect)) && Current && !Current->Name.isEmpty()) {
            if (Current->Command == 0) {
                // The submenu gets the same mouse event, so one drag can carry on into it without
                // a new click.
                if (e.What & (evMouseDown | evMouseMove))
                    PutEvent(e);
                TRect r = GetItemRect(Current);
                // Turns the item rectangle into the owner's coordinates: the box starts in the row
                // below the item and may extend to the owner's far corner, which BoxRect then
                // trims. Under a bar it moves one column left because the box has a blank outer
                // column. For a bar at column 0 with an item at 7 the box begins at 6 and its
                // corner is drawn at 7.
                r.A.X += Origin.X;
                r.A.Y = r.B.Y + Origin.Y;
                r.B = Owner ? Owner->Size : TPoint{ScreenWidth, ScreenHeight};
                if (Size.Y == 1)
                    --r.A.X;
                TMenuView* target = TopMenu()->NewSubView(r, Current->SubMenu, this);
                result = Owner ? Owner->ExecView(target) : 0;
                target->Free();
            } else if (action == doSelect)
                result = Current->Command;
        }
        // Clearing the event stops it from being put back after the loop. A disabled command is
        // reset to 0 and the menu stays open.
        if (result != 0 && CommandEnabled(result)) {
            action = doReturn;
            ClearEvent(e);
        } else
            result = 0;
        if (action == doReturn)
            break;
    } while (true);
    // An unconsumed event is handed on: to the parent level in a submenu, or, from the top level,
    // to the application if it is a command.
    if (e.What != evNothing && (ParentMenu || e.What == evCommand))
        PutEvent(e);
    if (Current) {
        // Remembers the position for the next opening. Current must then be null, so that nothing
        // is drawn as selected and GetHelpCtx ignores this view.
        Menu->Default = Current;
        Current = nullptr;
        DrawView();
    }
    return result;
}

// --- TMenuBar ---

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu)
{
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

void TMenuBar::Draw()
{
    const uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604), cNormDisabled = GetColor(0x0202),
                   cSelDisabled = GetColor(0x0505);
    // A negative width converted to size_t would become a huge buffer, hence the clamp to 0.
    TDrawBuffer b(size_t(std::max(Size.X, 0)), TScreenCell{});
    MoveChars(b, 0, u' ', uint8_t(cNormal), Size.X);
    if (Menu) {
        int x = 1;
        for (TMenuItem* p = Menu->Items; p; p = p->Next) {
            if (p->Name.isEmpty())
                continue;
            const int l = CStrLen(p->Name);
            // An item takes its text plus a blank on each side. With Size.X 20, a four-character
            // item at column 13 ends at 19 and is drawn; at 14 it would end at 20 and is left out.
            // GetItemRect uses the same limit, and the two must stay in step.
            if (x + l + 2 < Size.X) {
                uint16_t color = p->Disabled ? (p == Current ? cSelDisabled : cNormDisabled)
                                             : (p == Current ? cSelect : cNormal);
                MoveChars(b, x, u' ', uint8_t(color), 1);
                MoveCString(b, x + 1, p->Name, color);
                MoveChars(b, x + l + 1, u' ', uint8_t(color), 1);
            }
            x += l + 2;
        }
    }
    WriteBuf(0, 0, Size.X, 1, b);
}

TRect TMenuBar::GetItemRect(TMenuItem* item)
{
    TRect r{{1, 0}, {1, 1}};
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        // Each item starts where the previous one ended. Starting from column 1, text of length 4
        // takes columns 1 to 6 and the next item begins at 7. Separators add no width.
        r.A.X = r.B.X;
        if (!p->Name.isEmpty())
            r.B.X += CStrLen(p->Name) + 2;
        if (p == item) {
            // An item that is not drawn (it does not fit) cannot be hit.
            if (r.B.X >= Size.X)
                r.B.X = r.A.X;
            return r;
        }
    }
    return r;
}

// --- TMenuBox ---

namespace {

// Shrinks the available area to what the menu needs. Height is one row per item plus two for the
// frame. A name of length 4 with a parameter of length 6 needs 4 + 6 + 6 + 2 = 18 columns, and a
// submenu item reserves 3 more for its arrow.
TRect BoxRect(const TRect& bounds, TMenu* menu)
{
    int w = 10, h = 2;
    for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
        if (!p->Name.isEmpty()) {
            int l = CStrLen(p->Name) + 6;
            if (p->Command == 0)
                l += 3;
            else if (!p->Param.isEmpty())
                l += int(p->Param.size()) + 2;
            w = std::max(w, l);
        }
        ++h;
    }
    TRect r = bounds;
    // The box keeps its top left corner if there is room, otherwise it is pushed back from the far
    // edge. With bounds from 70 to 80 and width 18 it covers 62 to 80. Rows work the same way.
    if (r.A.X + w < r.B.X)
        r.B.X = r.A.X + w;
    else
        r.A.X = r.B.X - w;
    if (r.A.Y + h < r.B.Y)
        r.B.Y = r.A.Y + h;
    else
        r.A.Y = r.B.Y - h;
    return r;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TMenuView(BoxRect(bounds, menu), menu, parent)
{
    State |= sfShadow;
    Options |= ofPreProcess;
}

void TMenuBox::Draw()
{
    const uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604), cNormDisabled = GetColor(0x0202),
                   cSelDisabled = GetColor(0x0505);
    TDrawBuffer b(size_t(std::max(Size.X, 0)), TScreenCell{});
    // The five characters are the outer blank, left edge, fill, right edge and outer blank. The
    // outer blanks always keep the normal colour.
    auto frameLine = [&](const char16_t* chars, uint16_t color) {
        MoveChars(b, 0, chars[0], uint8_t(cNormal), 1);
        MoveChars(b, 1, chars[1], uint8_t(color), 1);
        MoveChars(b, 2, chars[2], uint8_t(color), Size.X - 4);
        MoveChars(b, Size.X - 2, chars[3], uint8_t(color), 1);
        MoveChars(b, Size.X - 1, chars[4], uint8_t(cNormal), 1);
    };
    int y = 0;
    frameLine(u" ┌─┐ ", cNormal);
    WriteBuf(0, y++, Size.X, 1, b);
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        uint16_t color = cNormal;
        if (p->Name.isEmpty())
            frameLine(u" ├─┤ ", cNormal);
        else {
            color = p->Disabled ? (p == Current ? cSelDisabled : cNormDisabled) : (p == Current ? cSelect : cNormal);
            frameLine(u" │ │ ", cNormal);
            MoveChars(b, 2, u' ', uint8_t(color), Size.X - 4);
            MoveCString(b, 3, p->Name, color);
            if (p->Command == 0)
                MoveChars(b, Size.X - 4, u'►', uint8_t(color), 1);
            else if (!p->Param.isEmpty())
                MoveString(b, Size.X - 3 - int(p->Param.size()), p->Param, uint8_t(color));
        }
        WriteBuf(0, y++, Size.X, 1, b);
    }
    frameLine(u" └─┘ ", cNormal);
    WriteBuf(0, y, Size.X, 1, b);
}

// Row 0 is the frame, and separators take a row like other items. Null or an item not in the menu
// gives the row of the bottom frame.
TRect TMenuBox::GetItemRect(TMenuItem* item)
{
    int y = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p && p != item; p = p->Next)
        ++y;
    return TRect{{2, y}, {Size.X - 2, y + 1}};
}

// --- TMenuPopup ---

TMenuPopup::TMenuPopup(const TRect& bounds, TMenu* menu) : TMenuBox(bounds, menu, nullptr)
{
    // A popup has no parent item that would free its menu, so Done does it.
    FOwnsMenu = true;
}

void TMenuPopup::HandleEvent(TEvent& event)
{
    if (event.What == evKeyDown && Menu) {
        // Letters pressed with Ctrl are tried as hot characters first, then as shortcuts, without
        // the popup running modally.
        TMenuItem* p = FindItem(GetCtrlChar(uint8_t(event.KeyCode)));
        if (!p)
            p = HotKey(event.KeyCode, event.VirtualKey, event.ShiftState);
        if (p && CommandEnabled(p->Command)) {
            event.What = evCommand;
            event.Command = p->Command;
            event.InfoPtr = nullptr;
            PutEvent(event);
            ClearEvent(event);
        } else if (GetAltChar(event.KeyCode))
            ClearEvent(event);
    }
    TMenuBox::HandleEvent(event);
}

// --- status line ---

TStatusItem* NewStatusKey(const QString& text, uint32_t keyCode, uint32_t command, TStatusItem* next)
{
    auto* item = new TStatusItem;
    item->Next = next;
    item->Text = text;
    item->KeyCode = keyCode;
    item->Command = command;
    return item;
}

TStatusDef* NewStatusDef(uint32_t min, uint32_t max, TStatusItem* items, TStatusDef* next)
{
    auto* d = new TStatusDef;
    d->Next = next;
    d->Min = min;
    d->Max = max;
    d->Items = items;
    return d;
}

namespace {

// Frees the definitions together with their item lists; both links are read before their holder is
// deleted.
void DisposeDefs(TStatusDef* d)
{
    while (d) {
        TStatusDef* nd = d->Next;
        for (TStatusItem* i = d->Items; i;) {
            TStatusItem* ni = i->Next;
            delete i;
            i = ni;
        }
        delete d;
        d = nd;
    }
}

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs)
{
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    FindItems();
}

TStatusLine::TStatusLine(TStream& s) : TView(s)
{
    try {
        int32_t count = StreamReadLong(s);
        // Each definition takes at least three longs, 12 bytes, so a count of 1000 needs 12000
        // bytes left. A damaged count is thus refused before anything is allocated, and the 64-bit
        // product cannot overflow.
        if (count < 0 || int64_t(count) * 12 > StreamRemaining(s))
            RaiseBadStreamData(QStringLiteral("liczba zakresów linii statusu %1").arg(count));
        TStatusDef** lastDef = &Defs;
        for (int32_t i = 0; i < count; ++i) {
            auto* d = new TStatusDef;
            *lastDef = d;
            lastDef = &d->Next;
            d->Min = uint32_t(StreamReadLong(s));
            d->Max = uint32_t(StreamReadLong(s));
            int32_t n = StreamReadLong(s);
            if (n < 0 || int64_t(n) * 12 > StreamRemaining(s))
                RaiseBadStreamData(QStringLiteral("liczba pozycji linii statusu %1").arg(n));
            TStatusItem** lastItem = &d->Items;
            for (int32_t j = 0; j < n; ++j) {
                auto* item = new TStatusItem;
                *lastItem = item;
                lastItem = &item->Next;
                item->Text = StreamReadStr(s);
                item->KeyCode = uint32_t(StreamReadLong(s));
                item->Command = uint32_t(StreamReadLong(s));
            }
        }
    } catch (...) {
        // Definitions and items are linked in before being filled, so this reaches even the
        // half-read ones.
        DisposeDefs(Defs);
        Defs = nullptr;
        throw;
    }
    FindItems();
}

void TStatusLine::Store(TStream& s) const
{
    TView::Store(s);
    // Lists are stored with their length in front, so they are counted in a first pass. The order
    // of fields must match the stream constructor.
    int32_t count = 0;
    for (TStatusDef* d = Defs; d; d = d->Next)
        ++count;
    StreamWriteLong(s, count);
    for (TStatusDef* d = Defs; d; d = d->Next) {
        StreamWriteLong(s, int32_t(d->Min));
        StreamWriteLong(s, int32_t(d->Max));
        int32_t n = 0;
        for (TStatusItem* i = d->Items; i; i = i->Next)
            ++n;
        StreamWriteLong(s, n);
        for (TStatusItem* i = d->Items; i; i = i->Next) {
            StreamWriteStr(s, i->Text);
            StreamWriteLong(s, int32_t(i->KeyCode));
            StreamWriteLong(s, int32_t(i->Command));
        }
    }
}

void TStatusLine::Done()
{
    TView::Done();
    DisposeDefs(Defs);
    Defs = nullptr;
    // Items points into the definitions just freed and must not outlive them.
    Items = nullptr;
}

const TPalette* TStatusLine::GetPalette() const
{
    static const TPalette p("\x02\x03\x04\x05\x06\x07", 6);
    return &p;
}

// The first definition whose range includes HelpCtx wins, both ends included, so narrow ranges
// must come before wide ones. Items only borrows that list and is null when nothing matches.
void TStatusLine::FindItems()
{
    TStatusDef* p = Defs;
    while (p && (HelpCtx < p->Min || HelpCtx > p->Max))
        p = p->Next;
    Items = p ? p->Items : nullptr;
}

void TStatusLine::Draw()
{
    DrawSelect(nullptr);
}

// Draws the items with the given one highlighted, or a message in their place while Text is set. A
// help hint follows the items if there is room.
void TStatusLine::DrawSelect(TStatusItem* selected)
{
    const uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604), cNormDisabled = GetColor(0x0202),
                   cSelDisabled = GetColor(0x0505);
    TDrawBuffer b(size_t(std::max(Size.X, 0)), TScreenCell{});
    MoveChars(b, 0, u' ', uint8_t(cNormal), Size.X);
    int i = 0;
    if (Text.isEmpty()) {
        for (TStatusItem* t = Items; t; t = t->Next) {
            if (t->Text.isEmpty())
                continue;
            const int l = CStrLen(t->Text);
            // Just the text has to fit: length 5 at column 15 fills columns 15 to 19 and is drawn
            // in a width of 20. i advances even for an undrawn item, keeping positions equal to
            // those in ItemMouseIsIn.
            if (i + l - 1 < Size.X) {
                uint16_t color = CommandEnabled(t->Command) ? (t == selected ? cSelect : cNormal)
                                                            : (t == selected ? cSelDisabled : cNormDisabled);
                MoveCString(b, i, t->Text, color);
                MoveChars(b, i + l, u' ', uint8_t(cNormal), 1);
            }
            i += l + 1;
        }
    }
    if (i < Size.X - 2) {
        QString hint;
        if (!Text.isEmpty())
            hint = Text;
        else {
            hint = Hint(HelpCtx);
            if (!hint.isEmpty()) {
                MoveChars(b, i, u'│', uint8_t(cNormal), 1);
                i += 2;
            }
        }
        if (!hint.isEmpty()) {
            if (!Text.isEmpty())
                ++i;
            MoveString(b, i, hint.left(std::max(0, Size.X - i)), uint8_t(cNormal));
        }
    }
    WriteLine(0, 0, Size.X, 1, b);
}

// Repeats the layout of DrawSelect: every item owns its text plus the one blank after it. Texts of
// length 4 and 6 answer to columns 0 to 4 and 5 to 11.
TStatusItem* TStatusLine::ItemMouseIsIn(TPoint mouse)
{
    if (mouse.Y != 0)
        return nullptr;
    int i = 0;
    for (TStatusItem* t = Items; t; t = t->Next) {
        if (t->Text.isEmpty())
            continue;
        const int k = i + CStrLen(t->Text) + 1;
        if (mouse.X >= i && mouse.X < k)
            return t;
        i = k;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        TStatusItem* t = nullptr;
        // Follows the mouse while the button is held and redraws only when the item under it
        // changes. Releasing outside the items leaves t null, and no command is sent.
        do {
            TPoint mouse = MakeLocal(event.Where);
            TStatusItem* now = ItemMouseIsIn(mouse);
            if (now != t) {
                t = now;
                DrawSelect(t);
            }
        } while (MouseEvent(event, evMouseMove));
        if (t && CommandEnabled(t->Command)) {
            TEvent e = CommandEvent(t->Command);
            PutEvent(e);
        }
        ClearEvent(event);
        DrawView();
        break;
    }
    case evKeyDown:
        if (!(event.ShiftState & (kbAltShift | kbLeftAlt))) {
            for (TStatusItem* t = Items; t; t = t->Next) {
                if (t->KeyCode != 0 && event.KeyCode == t->KeyCode && CommandEnabled(t->Command)) {
                    // The key event is rewritten in place and not cleared, so it goes on through
                    // the dispatch as a command. The first enabled item with this key wins.
                    event.What = evCommand;
                    event.Command = t->Command;
                    event.InfoPtr = nullptr;
                    return;
                }
            }
        }
        break;
    case evBroadcast:
        if (event.Command == cmCommandSetChanged)
            DrawView();
        break;
    default:
        break;
    }
}

// Fetches the help context of the top view and re-selects the items if it changed. force is for
// changes that leave the context alone, such as a new text.
void TStatusLine::Update(bool force)
{
    TView* p = TopView();
    uint32_t h = p ? p->GetHelpCtx() : hcNoContext;
    if (HelpCtx != h || force) {
        HelpCtx = h;
        FindItems();
        DrawView();
    }
}

void TStatusLine::SetText(const QString& text)
{
    // Setting the same text again costs no redraw. An empty text brings the items back.
    if (Text != text) {
        Text = text;
        Update(true);
    }
}

void RegisterMenusTypes()
{
    RegisterViewsTypes();
    // call_once registers these types a single time, however often and from whichever thread this
    // is called.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterType(StreamRecOf<TMenuBar>(40));
        RegisterType(StreamRecOf<TMenuBox>(41));
        RegisterType(StreamRecOf<TStatusLine>(42));
        RegisterType(StreamRecOf<TMenuPopup>(43));
    });
}

}  // namespace tv
