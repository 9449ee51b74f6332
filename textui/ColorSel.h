#pragma once
// The colour selection dialog: colour groups with their named items (each
// an entry of the application palette), a 16-colour foreground and
// background selector, a monochrome selector for monochrome screens and a
// sample. The dialog's data is the palette being edited; the positions of
// the lists are kept from one use to the next in ColorIndexes.
//
// Ownership: the dialog owns its group chain through the group list.
// ColorItem and ColorGroup allocate records that FreeItems and
// FreeGroups free (a group frees its items). The group list owns its group
// chain; the item list shows the current group's items without owning them.
// TColorDisplay points into the dialog's palette and owns nothing.

#include "textui/Controls.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace tv {

inline constexpr uint32_t cmColorForegroundChanged = 71;
inline constexpr uint32_t cmColorBackgroundChanged = 72;
inline constexpr uint32_t cmColorSet = 73;
inline constexpr uint32_t cmNewColorItem = 74;
inline constexpr uint32_t cmNewColorIndex = 75;
inline constexpr uint32_t cmSaveColorIndex = 76;

struct TColorItem {
    QString Name;
    uint8_t Index = 0;  // entry of the application palette, from 1
    TColorItem* Next = nullptr;
};

struct TColorGroup {
    QString Name;
    uint8_t Index = 0;  // the item focused last in this group
    TColorItem* Items = nullptr;
    TColorGroup* Next = nullptr;
};

TColorItem* ColorItem(const QString& name, uint8_t index, TColorItem* next = nullptr);
TColorGroup* ColorGroup(const QString& name, TColorItem* items, TColorGroup* next = nullptr);
void FreeItems(TColorItem* items);
// Frees the groups and their items.
void FreeGroups(TColorGroup* groups);

// The item tables: each gives its items followed by `next`.
TColorItem* DesktopColorItems(TColorItem* next = nullptr);
TColorItem* MenuColorItems(TColorItem* next = nullptr);
// Palette kinds 0, 1, 2 take the bases 64, 96, 32.
TColorItem* DialogColorItems(int paletteKind, TColorItem* next = nullptr);
// Palette kinds 0, 1, 2 take the bases 8, 16, 24.
TColorItem* WindowColorItems(int paletteKind, TColorItem* next = nullptr);

// The saved positions: the focused group and, per group, its focused item.
struct TColorIndex {
    uint8_t GroupIndex = 0;
    uint8_t ColorSize = 0;
    std::vector<uint8_t> ColorIndex;
};
extern std::unique_ptr<TColorIndex> ColorIndexes;

// Four rows of four colours; SelType 1 foreground, 0 background.
class TColorSelector : public TView {
public:
    static constexpr uint8_t csBackground = 0, csForeground = 1;
    TColorSelector(const TRect& bounds, uint8_t selType);
    void Draw() override;
    void HandleEvent(TEvent& event) override;

    uint8_t Color = 0;
    uint8_t SelType = csForeground;

private:
    void ColorChanged();
};

// The sample text in the attribute being edited.
class TColorDisplay : public TView {
public:
    TColorDisplay(const TRect& bounds, const QString& text);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // Points at the palette byte being edited (nil: none) and broadcasts
    // cmColorSet with it.
    virtual void SetColor(uint8_t* color);

    uint8_t* Color = nullptr;
    QString Text;
};

// The groups; focusing one broadcasts cmNewColorItem with it.
class TColorGroupList : public TListViewer {
public:
    TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, TColorGroup* groups);
    ~TColorGroupList() override;
    void Done() override;
    void FocusItem(int32_t item) override;
    QString GetText(int32_t item, int maxLen) override;
    void HandleEvent(TEvent& event) override;

    TColorGroup* GroupAt(int32_t group) const;
    uint8_t GetGroupIndex(int32_t group) const;
    void SetGroupIndex(int32_t group, uint8_t item);
    int32_t GetNumGroups() const;

    TColorGroup* Groups = nullptr;
};

// The items of the current group; focusing one broadcasts cmSaveColorIndex
// with its number and cmNewColorIndex with its palette entry.
class TColorItemList : public TListViewer {
public:
    TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items);
    void FocusItem(int32_t item) override;
    QString GetText(int32_t item, int maxLen) override;
    void HandleEvent(TEvent& event) override;

    TColorItem* Items = nullptr;

private:
    const TColorItem* ItemAt(int32_t item) const;
};

// The monochrome attributes: normal, highlight, underline, inverse.
inline constexpr uint8_t MonoColors[5] = {0x07, 0x0F, 0x01, 0x70, 0x09};

// Four monochrome choices, marked when their attribute is the value.
class TMonoSelector : public TCluster {
public:
    explicit TMonoSelector(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    bool Mark(int item) override;
    void MovedTo(int item) override;
    void Press(int item) override;

private:
    void NewColor();
};

class TColorDialog : public TDialog {
public:
    // Takes the group chain (owned by the group list).
    explicit TColorDialog(TColorGroup* groups);

    // A pointer to the palette (TPalette, one attribute byte per entry).
    int32_t DataSize() override { return int32_t(sizeof(TPalette*)); }
    // Writes the edited palette and saves the positions.
    void GetData(void* rec) override;
    void HandleEvent(TEvent& event) override;
    // Takes the palette and restores the positions.
    void SetData(const void* rec) override;

    uint8_t GroupIndex = 0;
    TColorDisplay* Display = nullptr;
    TColorGroupList* Groups = nullptr;
    TColorItemList* Items = nullptr;
    TLabel* ForLabel = nullptr;
    TColorSelector* ForSel = nullptr;
    TLabel* BakLabel = nullptr;
    TColorSelector* BakSel = nullptr;
    TLabel* MonoLabel = nullptr;
    TMonoSelector* MonoSel = nullptr;
    std::vector<uint8_t> Pal;
};

}  // namespace tv
