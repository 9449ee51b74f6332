#pragma once
// Menus and the status line: pull-down menus (a bar with boxes nested to any
// depth), pop-up menus, and the status line whose keys follow the help
// context of the top view. Item enabled states follow the command set.
//
// Ownership: a menu owns its items and their sub-menus (DisposeMenu frees
// them); a menu bar or box made from a stream owns its menu, one made from
// a menu does not (the caller disposes it after the view, except TMenuPopup,
// which owns the menu it is given). A status line owns its ranges and items.

#include "textui/Views.h"

namespace tv {

struct TMenu;

struct TMenuItem {
    TMenuItem* Next = nullptr;
    QString Name;
    uint32_t Command = 0;
    bool Disabled = false;
    uint32_t KeyCode = 0;
    uint32_t HelpCtx = hcNoContext;
    bool Visible = true;
    QString Param;
    uint16_t ShortCut = 0;
    TMenu* SubMenu = nullptr;
};

struct TMenu {
    TMenuItem* Items = nullptr;
    TMenuItem* Default = nullptr;
    TMenuItem* FindItemByHelpCtx(uint32_t helpCtx) const;
};

// Shortcuts: virtual key plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
inline constexpr uint16_t scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// "Alt+X", "Ctrl+F5", "F10", "Shift+Ins"…; 0 for a text that names no key.
uint16_t TextToShortCut(const QString& text);
uint16_t ShortCutOf(uint16_t virtualKey, uint16_t shiftState);

// A new item in front of `next`; `next` unchanged when the name is empty or
// the command is 0.
TMenuItem* NewItem(const QString& name, const QString& param, uint32_t keyCode, uint32_t command,
                   uint32_t helpCtx = hcNoContext, TMenuItem* next = nullptr);
TMenuItem* NewSubMenu(const QString& name, uint32_t helpCtx, TMenu* subMenu, TMenuItem* next = nullptr);
TMenuItem* NewLine(TMenuItem* next = nullptr);
TMenu* NewMenu(TMenuItem* items);
void DisposeMenu(TMenu* menu);
TMenu* CreateMenuFromStrings(const QStringList& strings, uint32_t firstCommand, uint32_t helpCtx);

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent = nullptr);
    explicit TMenuView(TStream& s);
    void Store(TStream& s) const;
    void Done() override;

    uint32_t Execute() override;
    uint32_t GetHelpCtx() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    virtual TRect GetItemRect(TMenuItem* item);
    virtual TMenuView* NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent);

    TMenuItem* FindItem(char16_t ch);
    TMenuItem* HotKey(uint32_t keyCode, uint16_t virtualKey = 0, uint16_t shiftState = 0);
    TMenuItem* FindItemByCommand(uint32_t command);
    // Raises "Prior item not found." when the item is not in the tree.
    void DeleteItem(TMenuItem* item);

    TMenuView* ParentMenu = nullptr;
    TMenu* Menu = nullptr;
    TMenuItem* Current = nullptr;

protected:
    bool FOwnsMenu = false;

private:
    void DoSelect(TEvent& event);
    bool UpdateMenu(TMenu* menu);
    void TrackMouse(TEvent& e, bool& mouseActive);
    void NextItem();
    void PrevItem();
    bool MouseInOwner(TEvent& e);
    bool MouseInMenus(TEvent& e);
    TMenuView* TopMenu();
};

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* menu);
    explicit TMenuBar(TStream& s) : TMenuView(s) {}
    void Store(TStream& s) const { TMenuView::Store(s); }
    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
};

class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent);
    explicit TMenuBox(TStream& s) : TMenuView(s) {}
    void Store(TStream& s) const { TMenuView::Store(s); }
    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;
};

class TMenuPopup : public TMenuBox {
public:
    TMenuPopup(const TRect& bounds, TMenu* menu);
    explicit TMenuPopup(TStream& s) : TMenuBox(s) {}
    void Store(TStream& s) const { TMenuBox::Store(s); }
    void HandleEvent(TEvent& event) override;
};

struct TStatusItem {
    TStatusItem* Next = nullptr;
    QString Text;
    uint32_t KeyCode = 0;
    uint32_t Command = 0;
};

struct TStatusDef {
    TStatusDef* Next = nullptr;
    uint32_t Min = 0;
    uint32_t Max = 0;
    TStatusItem* Items = nullptr;
};

TStatusItem* NewStatusKey(const QString& text, uint32_t keyCode, uint32_t command, TStatusItem* next = nullptr);
TStatusDef* NewStatusDef(uint32_t min, uint32_t max, TStatusItem* items, TStatusDef* next = nullptr);

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef* defs);
    explicit TStatusLine(TStream& s);
    void Store(TStream& s) const;
    void Done() override;

    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual QString Hint(uint32_t helpCtx) { (void)helpCtx; return QString(); }
    virtual void Update(bool force = false);
    void SetText(const QString& text);

    TStatusItem* Items = nullptr;
    TStatusDef* Defs = nullptr;
    QString Text;

private:
    void DrawSelect(TStatusItem* selected);
    void FindItems();
    TStatusItem* ItemMouseIsIn(TPoint mouse);
};

// Registers the menu and status line types (40-43); once per process.
void RegisterMenusTypes();

}  // namespace tv
