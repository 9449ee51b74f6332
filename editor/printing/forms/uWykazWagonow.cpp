/*
 * Moves weighings into the rows of a wagon list. ImportWierszy settles the starting row, then
 * writes one row per weighing, opening a further document whenever the current one is full and
 * filling its header when it starts at row 1. The header comes from a hidden form made by
 * FormaZSzablonem and copied by KopiujNaglowek. StoreDocument is called before a document is read
 * through GetDokument, and again after each row written.
 */
#include "editor/printing/forms/uWykazWagonow.h"

#include "editor/app/Aplik.h"
#include "editor/app/forms/uListN.h"
#include "editor/app/notepads/uLNotN.h"
#include "editor/model/uRvAppOknaIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"

#include <QFileInfo>
#include <cmath>

using namespace tv;

namespace {

constexpr uint32_t kFlagiPytaniaImportu = 2818;  // "Informacja", "~D~odaj", "~N~adpisz", "Anuluj"

// Frees the hidden form at the end of the import, also on failure.
struct TZwolnijForme {
    TListN* Forma = nullptr;
    ~TZwolnijForme()
    {
        if (Forma)
            Forma->Free();
    }
};

}  // namespace

// A field missing from the form gives an empty string. NULs become spaces before the trim, so a
// field padded with NULs also reads as empty.
QString TWykazWagonow::Pole(const TRvDokDane& d, int grupa, int nr) const
{
    QString t;
    if (JestPole(grupa, nr))
        PobierzTekst(d, grupa, nr, t);
    t.replace(QChar(0), u' ');
    return RvTrimRight(t);
}

int64_t TWykazWagonow::MasaPola(const TRvDokDane& d, int grupa, int wiersz) const
{
    // Rounded because the product of a decimal fraction can land just below the whole number;
    // 12.345 t gives 12345 kg.
    return std::llround(WartoscPolaEx(d, grupa, wiersz, 0) * 1000.0);
}

int TWykazWagonow::WierszyNaDokument()
{
    return GroupElemCount(GrupaWierszy());
}

bool TWykazWagonow::WierszPusty(const TRvDokDane& d, int wiersz) const
{
    return Pole(d, GrupaWierszy(), wiersz).trimmed().isEmpty();
}

void TWykazWagonow::WyczyscWiersze(int od, int doWiersza)
{
    WyczyscPola(GrupaWierszy(), od, doWiersza);
}

int TWykazWagonow::PierwszyWolnyWiersz()
{
    StoreDocument();
    const TRvDokDane& d = *GetDokument();
    const int n = GroupElemCount(GrupaWierszy());
    // The search stops at a gap: with rows 1, 2 and 4 filled it returns 3.
    for (int i = 1; i <= n; ++i)
        if (WierszPusty(d, i))
            return i;
    return n + 1;
}

TListN* TWykazWagonow::FormaZSzablonem()
{
    if (SzablonImportu() <= 0)
        return nullptr;
    const QString nazwa = RvTekst(TekstPlikuSzablonu());
    if (nazwa.isEmpty())
        return nullptr;
    const QString plik = THbFileNameMacroResolver::ResolveFileName(QStringLiteral("%APPDIR%\\Maski\\") + nazwa);
    if (!QFileInfo(NativePath(plik)).isFile())
        return nullptr;
    // The replacement is asked only after the template number, name and file have passed the
    // checks above.
    if (FormaSzablonu)
        return FormaSzablonu();
    TWindow* w = nullptr;
    if (Aplik)
        w = Aplik->OtworzDokument(DocumentId(), false, true, false);
    else if (IPtr<IRvAppFormularzeFabryka> f = ServiceLocator::TryGetService<IRvAppFormularzeFabryka>())
        f->CreateDocKind(DocumentId(), QString(), RvFormaDokumenty, w);
    // The cast is null for no window as well as for one of another kind; the latter is freed here
    // because no caller receives it.
    auto* forma = dynamic_cast<TListNotN*>(w);
    if (!forma) {
        if (w)
            w->Free();
        return nullptr;
    }
    forma->InsertTemplate(SzablonImportu(), true);
    forma->StoreDocument();
    // the name only: nothing is read from or written to the file
    forma->SetFileName(plik);
    forma->Documents()->ChangedClear();
    return forma;
}

void TWykazWagonow::KopiujNaglowek(TListN& szablon)
{
    szablon.StoreDocument();
    const TRvDokDane& d = *szablon.GetDokument();
    for (int g : GrupyNaglowka()) {
        // The smaller count keeps k valid in both forms.
        const int n = std::min(GroupElemCount(g), szablon.GroupElemCount(g));
        for (int k = 1; k <= n; ++k) {
            QString t;
            szablon.PobierzTekst(d, g, k, t);
            WpiszTekst(t, g, k);
        }
    }
}

void TWykazWagonow::ImportWierszy(const TWynikWazenia& wynik)
{
    StoreDocument();
    const int naDokument = WierszyNaDokument();
    const int wolny = PierwszyWolnyWiersz();
    int wiersz = 1;
    // With 20 rows and row 8 free, Yes starts at 8, No at 1, and another answer leaves the list as
    // it is. A free row 1 needs no question.
    if (wolny > 1 && wolny <= naDokument) {
        const uint32_t odp = PytanieImportu ? PytanieImportu() : GetAction(RvTekst(3091), {}, kFlagiPytaniaImportu);
        if (odp == cmYes)
            wiersz = wolny;
        else if (odp != cmNo)
            return;
    } else if (wolny > naDokument && naDokument > 0) {
        // a full list is kept: the weighings go into a new document after
        // the last one
        AutoEdycja(1);
        StoreDocument();
        UstawIndeksDokumentu(Nawigator()->GetIlosc() - 1);
        DokumentNastepny(false, false);
    }
    // Made after the question, so a cancelled import opens no form. Forma may be null; headers are
    // then not copied.
    TZwolnijForme szablon{FormaZSzablonem()};
    // Read once, so all documents of one import carry the same time.
    const QDateTime teraz = Teraz ? Teraz() : QDateTime::currentDateTime();
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // Starting at row 8 of 20, 25 weighings put 13 here and 12 in the next document.
        if (wiersz > naDokument) {
            AutoEdycja(1);
            DokumentNastepny(false, false);
            wiersz = 1;
        }
        if (wiersz == 1) {
            if (szablon.Forma)
                KopiujNaglowek(*szablon.Forma);
            WpiszDateImportu(teraz);
        }
        WpiszWierszImportu(wiersz++, w, wynik);
        StoreDocument();
    }
    // wiersz is now one past the last row written; after a full document the range is empty.
    WyczyscWiersze(wiersz, std::min(naDokument, GroupElemCount(GrupaWierszy())));
    StoreDocument();
    AutoEdycja(1);
}
