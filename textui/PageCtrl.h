#pragma once
// Pages of a dialog: each page is a collection of views that are all
// inserted into the dialog; the page control, a row of tabs with radio
// button behaviour, hides the views of every page but the current one. A
// page dialog switches pages with Ctrl+Left and Ctrl+Right; a blank panel
// paints the page area behind the views.
//
// Ownership: the page control owns its page collections and, through them,
// the page views. Its Done frees the page views that are still subviews of
// its owner (or all of them when it has no owner); views the dialog freed
// before it are left alone, so the dialog may free its subviews in any
// order. The caller builds the page control, inserts it and the panel, then
// the page views (InsertPageViews).

#include "textui/ColorSel.h"
#include "textui/Controls.h"

#include <vector>

namespace tv {

inline constexpr int vkPageControl = 7;

// A page title with the collection of its views (not owned by the item).
struct TGItem {
    QString Value;
    TCollection* Collection = nullptr;
    TGItem* Next = nullptr;
};
TGItem* NewGItem(const QString& title, TCollection* collection, TGItem* next = nullptr);

// One new view collection (limit 100, delta 10) in each slot 0 .. lastIndex.
void NewPageCollections(std::vector<TCollection*>& collections, int lastIndex);
// Inserts every view of every non-nil collection into the group, in order.
void InsertPageViews(TGroup* group, const std::vector<TCollection*>& collections, int lastIndex);

class TPageControl : public TRadioButtons {
public:
    // Takes the titles and collections of the chain (its records are freed)
    // and shows page 0.
    TPageControl(const TRect& bounds, TGItem* pages);
    ~TPageControl() override;
    void Done() override;

    void Draw() override;
    const TPalette* GetPalette() const override;
    bool IsKindOf(int kind) const override { return kind == vkPageControl || TRadioButtons::IsKindOf(kind); }
    void HandleEvent(TEvent& event) override;
    void SetData(const void* rec) override;

    int32_t GetCurrentPage() const { return int32_t(Value); }
    // Wraps both ways; hides every other page's views and shows this one's.
    void SetCurrentPage(int32_t page);
    void SetSelectShown(bool value) { SelectShown = value; }
    int TabColumn(int tab) const;
    int FindTab(TPoint p) const;
    int PageCount() const { return int(PageViews.size()); }

    std::vector<TCollection*> PageViews;  // owned, one per page
    bool SelectShown = true;

private:
    void FreePages();
};

// A cluster without items that only paints its area.
class TPagePanel : public TRadioButtons {
public:
    TPagePanel(const TRect& bounds, TSItem* items = nullptr);
    int32_t DataSize() override { return 0; }
    void Draw() override;
    void GetData(void*) override {}
    const TPalette* GetPalette() const override;
    void SetData(const void*) override {}
};

// A static text and a label in the page colours.
class TPageText : public TStaticText {
public:
    using TStaticText::TStaticText;
    const TPalette* GetPalette() const override;
};

class TPageLabel : public TLabel {
public:
    using TLabel::TLabel;
    const TPalette* GetPalette() const override;
};

class TPageDialog : public TDialog {
public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override;
    // Shows the current page again.
    void RefreshPage();
    // The page control's page, or -1 without one.
    int32_t GetPageIndex();

    TPageControl* PageControl = nullptr;
};

// The colour items of the page control (base: the dialog palette's base).
TColorItem* PageControlColors(TColorItem* next, int base);

}  // namespace tv
