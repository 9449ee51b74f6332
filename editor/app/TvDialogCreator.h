#pragma once
// A text-mode dialog that shows its controls page by page: the page
// controller keeps the views of each page and enables the "next page" (65)
// and "previous page" (66) commands to match the page shown. The editor's
// wizards are built on it.
//
// Ownership: the controller owns its page lists, not the views (the dialog
// owns those); the dialog owns its controller.

#include "textui/Dialogs.h"

#include <memory>
#include <vector>

inline constexpr uint32_t cmStronaNastepna = 65;
inline constexpr uint32_t cmStronaPoprzednia = 66;

class TPageControler {
public:
    // The new page's index.
    int AddPage();
    // Raises the list's index error for a page that does not exist.
    void AddView(tv::TView* view, int page);
    // From one page, or from every page with a negative index.
    void RemoveView(tv::TView* view, int page);
    int GetCount() const { return int(FStrony.size()); }
    int GetCurrPageIndex() const { return FBiezaca; }
    // Hides the views of every page.
    void HideControls();
    // Hides the old page's views, shows page n's and sets the page commands;
    // nothing when n is shown already; the list's index error for a page
    // that does not exist.
    void SetCurrPageIndex(int n);
    void PageNext() { SetCurrPageIndex(FBiezaca + 1); }
    void PagePrior() { SetCurrPageIndex(FBiezaca - 1); }

private:
    const std::vector<tv::TView*>& Strona(int page) const;
    std::vector<std::vector<tv::TView*>> FStrony;
    int FBiezaca = -1;
};

class TCreatorDialog : public tv::TDialog {
public:
    TCreatorDialog(const tv::TRect& bounds, const QString& title);
    // Commands 65 and 66 turn the page before the dialog's own handling.
    void HandleEvent(tv::TEvent& event) override;

    TPageControler& Strony() { return *FStrony; }

private:
    std::unique_ptr<TPageControler> FStrony;
};
