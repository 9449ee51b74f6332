/*
 * A modal dialog asks for a form by its one-based number or, when names are supplied, by a name
 * from a combo box. The two fields are not synchronised; broadcasts record which was used last,
 * and that one decides the result. Callers get a zero-based index, or -1 for no choice.
 */
#include "editor/app/IdzDo.h"

#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"
#include "textui/Validate.h"

using namespace tv;

TIdzDoDialog::TIdzDoDialog(const QString& tytul, int biezacy, int ilosc, const QStringList* nazwy)
    : TDialog(nazwy ? R(0, 0, 70, 12) : R(0, 0, 40, 9), tytul)
{
    Options |= ofCentered;
    HelpCtx = 554;
    Numer = new TInputLine(R(27, 3, 31, 4), 3);
    // The upper bound is at least 1, so an ilosc of 0 still gives the valid range 1 to 1.
    Numer->SetValidatorChecked(new TRangeValidator(1, std::max(ilosc, 1)));
    Numer->Data = QString::number(biezacy);
    Insert(Numer);
    Insert(new TLabel(R(2, 3, 27, 4), QStringLiteral("~I~dź do formularza numer:"), Numer));
    int y = 6;
    if (nazwy) {
        FNazwy = *nazwy;
        Pozycja = new TComboBox(R(13, 5, 64, 6), 255, 8,
                                IPtr<IListBoxData>(new TListBoxReadOnlyCollectionData(FNazwy)));
        Insert(Pozycja);
        Insert(NewComboButton(Pozycja));
        Insert(new TLabel(R(2, 5, 12, 6), QStringLiteral("~P~ozycja:"), Pozycja));
        // Numbers count from 1 and list items from 0: biezacy 3 selects item 2. A number outside
        // the list preselects nothing.
        if (biezacy >= 1 && biezacy <= FNazwy.size())
            Pozycja->SelectItem(biezacy - 1);
        y = 8;
    }
    const int srodek = Size.X / 2;
    Insert(new TButton(R(srodek - 13, y, srodek - 1, y + 2), QStringLiteral("O~k~"), cmOK, bfDefault));
    Insert(new TButton(R(srodek + 1, y, srodek + 13, y + 2), QStringLiteral("An~u~luj"), cmCancel, bfNormal));
    Numer->Select();
}

void TIdzDoDialog::HandleEvent(TEvent& event)
{
    if (event.What == evBroadcast) {
        if (event.Command == cmInputLineChanged && event.InfoPtr == Numer)
            FNazwaOstatnia = false;
        else if (event.Command == cmListItemFocused && Pozycja && event.InfoPtr == Pozycja)
            FNazwaOstatnia = true;
    }
    TDialog::HandleEvent(event);
}

int TIdzDoDialog::Wynik() const
{
    // Names match without regard to case and the first match wins, so picking a later duplicate
    // returns the earlier index.
    if (FNazwaOstatnia && Pozycja) {
        const QString tekst = Pozycja->Data;
        for (int i = 0; i < FNazwy.size(); ++i)
            if (FNazwy.at(i).compare(tekst, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool ok = false;
    const int n = Numer->Data.trimmed().toInt(&ok);
    // Typed 5 gives 4; text that is not a number gives -1.
    return ok ? n - 1 : -1;
}

int IdzDoWybierz(const QString& tytul, int biezacy, int ilosc, const QStringList* nazwy)
{
    if (!DeskTop)
        return -1;
    auto* d = new TIdzDoDialog(tytul, biezacy, ilosc, nazwy);
    const uint32_t wynik = DeskTop->ExecView(d);
    // Wynik reads the dialog's fields, so it must run before Free.
    const int n = wynik == cmOK ? d->Wynik() : -1;
    d->Free();
    return n;
}
