/*
 * Lays out the dialog's views and leaves them unfilled; a derived class supplies the list's items
 * and the text beside the label through the two pointers kept here.
 */
#include "editor/app/notepads/WYBLIST.h"

#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

#include <algorithm>

using namespace tv;

namespace {

TRect Bounds()
{
    const TPoint d = DeskTop ? DeskTop->Size : TPoint{80, 23};
    // On an 80 x 23 desktop this gives R(1, 1, 72, 17), a dialog of 71 columns by 16 rows.
    return R(1, 1, std::min(d.X - 8, 100), std::min(d.Y - 6, 40));
}

}  // namespace

TWyborListuDialog::TWyborListuDialog() : TDialog(Bounds(), QStringLiteral("Wybór listu z notatnika"))
{
    Options |= ofCentered;
    const int w = Size.X, h = Size.Y;
    // Created before the list, whose constructor takes it.
    auto* bar = new TScrollBar(R(w - 3, 2, w - 2, h - 5));
    Insert(bar);
    ListBox = new TListBoxIntf(R(2, 2, w - 3, h - 5), 2, bar);
    Insert(ListBox);
    Insert(new TLabel(R(1, 1, 20, 2), QStringLiteral("P~ozycje notatnika:"), ListBox));
    const int mid = w / 2;
    Insert(new TButton(R(mid - 13, h - 4, mid - 1, h - 2), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(mid + 1, h - 4, mid + 13, h - 2), QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    AktywnyTekst = new TStaticText(R(21, 1, w - 2, 2), QStringLiteral("Static Text"));
    Insert(AktywnyTekst);
    ListBox->Select();
}
