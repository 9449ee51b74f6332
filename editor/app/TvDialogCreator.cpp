#include "editor/app/TvDialogCreator.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

using namespace tv;

namespace {

[[noreturn]] void BladIndeksu(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace

int TPageControler::AddPage()
{
    FStrony.emplace_back();
    return int(FStrony.size()) - 1;
}

const std::vector<TView*>& TPageControler::Strona(int page) const
{
    if (page < 0 || page >= int(FStrony.size()))
        BladIndeksu(page);
    return FStrony[size_t(page)];
}

void TPageControler::AddView(TView* view, int page)
{
    Strona(page);
    FStrony[size_t(page)].push_back(view);
}

void TPageControler::RemoveView(TView* view, int page)
{
    auto usun = [view](std::vector<TView*>& s) { s.erase(std::remove(s.begin(), s.end(), view), s.end()); };
    if (page < 0) {
        for (auto& s : FStrony)
            usun(s);
        return;
    }
    Strona(page);
    usun(FStrony[size_t(page)]);
}

void TPageControler::HideControls()
{
    for (const auto& s : FStrony)
        for (TView* v : s)
            v->Hide();
}

void TPageControler::SetCurrPageIndex(int n)
{
    if (n == FBiezaca)
        return;
    const std::vector<TView*>& nowa = Strona(n);
    if (FBiezaca >= 0 && FBiezaca < int(FStrony.size()))
        for (TView* v : FStrony[size_t(FBiezaca)])
            v->Hide();
    FBiezaca = n;
    for (TView* v : nowa)
        v->Show();
    TCommandSet wlacz, wylacz;
    (n == 0 ? wylacz : wlacz).EnableCmd(cmStronaPoprzednia);
    (n + 1 == int(FStrony.size()) ? wylacz : wlacz).EnableCmd(cmStronaNastepna);
    TView::DisableCommands(wylacz);
    TView::EnableCommands(wlacz);
}

TCreatorDialog::TCreatorDialog(const TRect& bounds, const QString& title)
    : TDialog(bounds, title), FStrony(std::make_unique<TPageControler>())
{
}

void TCreatorDialog::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && (event.Command == cmStronaNastepna || event.Command == cmStronaPoprzednia)) {
        if (event.Command == cmStronaNastepna)
            FStrony->PageNext();
        else
            FStrony->PagePrior();
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
}
