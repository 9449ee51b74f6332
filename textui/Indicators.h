#pragma once
// One-row views that sit in the bottom frame line of a window: the position
// indicator (line:column of an editor's cursor), the language indicator (the
// keyboard languages the user can switch between, one cell each).
//
// Ownership: an indicator is a subview of its window like any other view;
// the editor that feeds it holds it by a plain pointer.

#include "textui/DialogsExt.h"
#include "textui/Views.h"

#include <QStringList>

namespace tv {

inline constexpr int vkIndicator = 6;
inline constexpr int vkInputIndicator = 11;

// Broadcast to the owner with the indicator as information.
inline constexpr uint32_t cmLangIndicatorChanged = 64000;
inline constexpr uint32_t cmLangIndicatorDoubleClick = 64001;
inline constexpr uint32_t cmLangIndicatorRightClick = 64002;

class TIndicator : public TView {
public:
    explicit TIndicator(const TRect& bounds);

    void Draw() override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkIndicator || TView::IsKindOf(kind); }
    void SetState(uint32_t aState, bool enable) override;

    // Fills the row with the frame character and writes " line:column "
    // ending one cell before the right edge.
    virtual void DrawIndicator(uint8_t color, char16_t frame);

    // Stores both; redraws when either changed. Modified is kept, not shown.
    void SetValue(TPoint location, bool modified);

    TPoint Location{0, 0};  // column, line; 0-based
    bool Modified = false;
};

class TLangIndicator : public TIndicator {
public:
    explicit TLangIndicator(const TRect& bounds);

    int32_t DataSize() override { return 0; }
    void HandleEvent(TEvent& event) override;
    void DrawIndicator(uint8_t color, char16_t frame) override;
    // Broadcasts cmLangIndicatorChanged.
    virtual void BroadcastChange();

    // Redraws when the index changed.
    void SetCurrent(int32_t index);

    QStringList Names;  // in cell order
    int32_t CellWidth = 3;
    int32_t Current = 0;
};

// An input line that sits in a window's bottom frame like the indicators.
class TInputIndicator : public TInputLineExt {
public:
    TInputIndicator(const TRect& bounds, int32_t maxLen);
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkInputIndicator || TInputLineExt::IsKindOf(kind); }
};

}  // namespace tv
