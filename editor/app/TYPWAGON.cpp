/*
 * Formats wagon numbers into fixed groups and runs a modal list from which the user picks one
 * wagon type. WybierzTypWagonu builds the dialog from the record, reads the focused entry after OK
 * and frees the dialog.
 */
#include "editor/app/TYPWAGON.h"

#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

using namespace tv;

QString FormatTruckNum(const QString& n)
{
    // Stands for the two blank leading groups, so every result has 15 characters, the width of the
    // dialog's number field. For example, "315123456789" becomes "31-51-2345678-9", and "23456789"
    // becomes the blank groups followed by "2345678-9".
    const QString puste = QStringLiteral("  -  -");
    switch (n.size()) {
    case 12:
        return n.mid(0, 2) + u'-' + n.mid(2, 2) + u'-' + n.mid(4, 7) + u'-' + n.mid(11, 1);
    case 8:
        return puste + n.left(7) + u'-' + n.mid(7, 1);
    case 7:
        return puste + n + QStringLiteral("- ");
    default:
        return puste + QStringLiteral("       - ");
    }
}

TWyborTypuWagonu::TWyborTypuWagonu(const TSelTruckTypeRec& rec)
    : TDialog(R(0, 0, 70, 16), QStringLiteral("Wybierz typ wagonu"))
{
    Options |= ofCentered;
    HelpCtx = 645;
    Insert(new TStaticText(R(2, 1, 12, 2), QStringLiteral("Pozycja:")));
    Insert(new TStaticText(R(12, 1, 14, 2), rec.Position.left(2)));
    Insert(new TStaticText(R(2, 2, 12, 3), QStringLiteral("Wagon:")));
    Insert(new TStaticText(R(12, 2, 27, 3), rec.TruckNum.left(15)));
    Insert(new TStaticText(R(2, 4, 54, 5), QStringLiteral("Lp. Typ                                      Długość")));
    auto* pasek = new TScrollBar(R(54, 5, 55, 15));
    Insert(pasek);
    Lista = new TListBoxIntf(R(2, 5, 54, 15), 1, pasek);
    if (rec.Types)
        Lista->SetList(rec.Types);
    Insert(Lista);
    Insert(new TButton(R(56, 2, 68, 4), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(56, 4, 68, 6), QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    Insert(new TButton(R(56, 6, 68, 8), QStringLiteral("Przer~w~ij"), cmNo, bfNormal));
    Insert(new TButton(R(56, 8, 68, 10), QStringLiteral("Po~m~oc"), 9, bfNormal));
    Lista->Select();
}

int TWyborTypuWagonu::Wybrany() const
{
    return Lista->Focused;
}

uint32_t WybierzTypWagonu(const TSelTruckTypeRec& rec, int& index)
{
    // Stays -1 unless OK is pressed, so callers must check the result before using the index.
    index = -1;
    if (!DeskTop)
        return cmCancel;
    auto* d = new TWyborTypuWagonu(rec);
    const uint32_t wynik = DeskTop->ExecView(d);
    // The choice must be read before Free, which destroys the list with the dialog.
    if (wynik == cmOK)
        index = d->Wybrany();
    d->Free();
    return wynik;
}
