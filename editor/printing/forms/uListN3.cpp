/*
 * Fills the boxes of a consignment note from selection lists, a chosen direction and weighings.
 * The creator lets its base class prepare the form first and then attaches the lists, whose files
 * come from the masks folder. The direction command is taken here only from two groups and
 * otherwise goes to the base class. An import fills one document per weighed row, stores it and
 * moves on to the next.
 */
#include "editor/printing/forms/uListN3.h"

#include "editor/printing/forms/uListN1.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"

#include <QFileInfo>
#include <cmath>

using namespace tv;

void TListN3::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TListN3::HandleEvent(TEvent& event)
{
    if (event.What == evCommand && event.Command == cmKierunekR5) {
        const int g = FocusedGroup();
        if (g == 3614 || g == 3694) {
            WybierzKierunek();
            ClearEvent(event);
            return;
        }
    }
    TImpLN::HandleEvent(event);
}

void TListN3::WybierzKierunek()
{
    // The second write depends on the first: when WpiszKierunek returns false for 3614, box 3694
    // is left as it was.
    if (WpiszKierunek(1, 3614, 2, ElemLen(3614, 2), 1, 0, false, false))
        WpiszKierunek(0, 3694, 1, ElemLen(3694, 1), 1, 0, false, false);
}

void TListN3::GetCommands(TCommandSet& commands)
{
    // The base class goes first, so that its command set cannot undo the two disables.
    TImpLN::GetCommands(commands);
    commands.DisableCmd(168);
    commands.DisableCmd(169);
}

QString TListN3::PlikListy(int n, int rok)
{
    QString plik = FindFileCaseInsensitive(
        NativePath(THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%APPDIR%\\Maski\\") + RvTekst(9000 + n))));
    // With "x.txt" from the text table, list 169 in 2016 becomes "x_2016.txt"; a name without an
    // extension is kept whole before the suffix.
    if (rok == 2016 && n == 169) {
        const QFileInfo f(plik);
        const QString bezRozszerzenia = f.suffix().isEmpty() ? plik : plik.left(plik.size() - f.suffix().size() - 1);
        plik = bezRozszerzenia + QStringLiteral("_2016.txt");
        // the masks folder may hold it in another letter case
        plik = FindFileCaseInsensitive(plik);
    }
    return plik;
}

void TListN3::DodajListyWyboru()
{
    const int rok = (Zegar ? Zegar() : QDateTime::currentDateTime()).date().year();
    for (int linia : {1, 3, 5})
        AddSelectInfo(3646, linia, 3281, PlikListy(168, rok), 0, 0);
    AddSelectInfo(3605, 0, 3282, PlikListy(163, rok), 0, 0);
    AddSelectInfo(3629, 0, 3283, PlikListy(164, rok), 0, 0);
    AddSelectInfo(3628, 0, 3284, PlikListy(165, rok), 0, 0);
    AddSelectInfo(3637, 2, 3285, PlikListy(167, rok), 0, 0);
    AddSelectInfo(3636, 0, 3285, PlikListy(166, rok), 0, 0);
    // five two-character codes side by side, each with its own list
    for (int para = 0; para < 5; ++para)
        AddSelectInfo(3651, 2, 3286, PlikListy(169, rok), 2 * para + 1, 2 * para + 2);
}

void TListN3::ImportWierszy(const TWynikWazenia& wynik)
{
    auto fragment = [](const QString& t, int od, int ile) { return t.mid(od - 1, ile); };
    bool pierwszy = true;
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // Moving on before each row but the first puts the first row in the current document and
        // adds no empty one at the end.
        if (!pierwszy) {
            EdycjaAutomatyczna(1);
            DokumentNastepny(false, false);
        }
        pierwszy = false;
        WstawSzablonImportu();
        if (wynik.Pola[0])
            WpiszTekst(fragment(w.Tekst, 6, 15).remove(u'-').trimmed(), 3631, 1);
        if (wynik.Pola[2])
            WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(5, u' '), 3656, 1);
        if (wynik.Pola[3])
            WpiszTekst(fragment(w.Tekst, 53, 6).trimmed(), 3657, 1);
        if (wynik.Pola[1])
            WpiszTekst(fragment(w.Tekst, 43, 2), 3655, 1);
        if (wynik.Pola[7] && !w.Wartosc.isEmpty())
            WpiszTekst(w.Wartosc, 3643, 1);
        if (wynik.Pola[6] && !fragment(w.Tekst, 22, 6).trimmed().isEmpty())
            WpiszTekst(fragment(w.Tekst, 22, 6), 3644, 1);
        if (wynik.Pola[4]) {
            // "23,45" becomes 23.45 and is written as 23450 in seven places; text that is no
            // number gives 0, and magnitudes up to 1 empty the box.
            const double masa = fragment(w.Tekst, 46, 6).trimmed().replace(u',', u'.').toDouble();
            WpiszTekst(std::fabs(masa) > 1 ? QString::number(std::llround(masa * 1000)).rightJustified(7, u' ') : QString(),
                       3645, 1);
        }
        StoreDocument();
    }
}

void TRvAppFormKreatorCIM2006::PrepareControls(TPrnLN* form, TRvDokSkoroszyt* workbook)
{
    TRvAppFormKreator::PrepareControls(form, workbook);
    if (auto* cim = dynamic_cast<TListN3*>(form))
        cim->DodajListyWyboru();
}
