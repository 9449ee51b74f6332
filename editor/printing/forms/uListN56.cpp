/*
 * Prints a continuation sheet with three goods items, writing the layout out in code rather than
 * in a table. DrukujNaFormularzu sets up the queue and calls DrukujKopie for each copy, which
 * places fields through Na and finds an item's lines through LiniaPozycji. Sheet kind, spacings,
 * attributes and margin text come from Widok and Zakladka, so Drukuj can redirect a whole print by
 * switching the kind around the base call.
 */
#include "editor/printing/forms/uListN56.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>

#include <array>

using namespace tv;

namespace {

int Liczba(const QString& t, int domyslna)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

}  // namespace

// The base class runs first, so that it can't enable again what is disabled here.
void TListN56::GetCommands(TCommandSet& commands)
{
    TLeglN::GetCommands(commands);
    for (uint32_t c = 162; c <= 171; ++c)
        commands.DisableCmd(c);
    for (uint32_t c : {174u, 181u, 210u, 184u, 185u})
        commands.DisableCmd(c);
}

int TListN56::Zakladka() const
{
    switch (RodzajWydruku()) {
    case raBD: return 1;
    case raClean: return 2;
    default: return 4;
    }
}

// With no parameters the view reads zeros from a static buffer, which must outlive the call
// because a span doesn't own its bytes.
TWidokSADBis TListN56::Widok() const
{
    static std::array<uint8_t, TWidokSADBis::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->Widok<TWidokSADBis>(bdWidokSADBis) : TWidokSADBis(std::span<uint8_t>(pusty));
}

// This form has three row groups; on pages 1 and 4 a higher one gives 0, while the clean sheet has
// one value for all.
uint16_t TListN56::AtrybutyGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return 0;
    const TWidokSADBis w = Widok();
    switch (Zakladka()) {
    case 2: return w.U16(TWidokSADBis::Atrybuty2);
    case 4: return grupa <= 3 ? w.U16(TWidokSADBis::Atrybuty4, grupa - 1) : 0;
    default: return grupa <= 3 ? w.U16(TWidokSADBis::Atrybuty1, grupa - 1) : 0;
    }
}

// The fonts don't depend on the appearance section here, so DrukujKopie can use constant columns.
int32_t TListN56::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TLeglN::CzcionkaGrupy(grupa);
    return grupa == 1 ? 0 : grupa == 2 ? 1 : 2;
}

// Indices 1 to 8 are valid, the same range DrukujNaFormularzu and DrukujKopie use. Another index
// or unreadable text gives 200.
int32_t TListN56::WartoscOdstepu(int32_t indeks)
{
    const TWidokSADBis w = Widok();
    QString t;
    switch (Zakladka()) {
    case 2: t = w.Tekst(TWidokSADBis::Odstepy2); break;
    case 4: t = indeks >= 1 && indeks <= 8 ? w.Tekst(TWidokSADBis::Odstepy4, indeks - 1) : QString(); break;
    default: t = indeks >= 1 && indeks <= 8 ? w.Tekst(TWidokSADBis::Odstepy1, indeks - 1) : QString(); break;
    }
    return Liczba(t, 200);
}

QString TListN56::TekstMarginesu() const
{
    const TWidokSADBis w = Widok();
    switch (Zakladka()) {
    case 2: return w.Tekst(TWidokSADBis::Margines2);
    case 4: return w.Tekst(TWidokSADBis::Margines4);
    default: return w.Tekst(TWidokSADBis::Margines1);
    }
}

// When bit 0 of Opcje is set, the print runs as raUser and Zakladka returns 4. The kind must be
// given back on both ways out, or later prints would stay on the user page.
void TListN56::Drukuj(TRodzajDruku sposob)
{
    if (!(Widok().U16(TWidokSADBis::Opcje) & 1)) {
        TLeglN::Drukuj(sposob);
        return;
    }
    ZmienRodzajWydruku(raUser);
    try {
        TLeglN::Drukuj(sposob);
    } catch (...) {
        PrzywrocRodzajWydruku();
        throw;
    }
    PrzywrocRodzajWydruku();
}

int TListN56::LiniaPozycji(int grupa, int n, int pozycja) const
{
    return n + GroupElemCount(grupa) / 3 * (pozycja - 1);
}

// Columns are given from 1 and passed on from 0. user 0 means the same column as kolumna. A field
// the form lacks is skipped without moving the paper, as spacing is left to Odstep.
void TListN56::Na(TRvDokDane& d, int grupa, int nr, int kolumna, int kategoria, int user)
{
    if (!FindElem(grupa, nr))
        return;
    UstawKolumne(kolumna - 1, kolumna - 1, (user ? user : kolumna) - 1);
    DrukujPole(&d, grupa, nr, kategoria);
}

void TListN56::DrukujNaFormularzu(TRodzajDruku sposob)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    const int lewy = LewyMargines();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    // sent on every sheet kind, PKP included
    q->InsertPageLength(12, ltCale);
    q->InsertMarginLeft(uint8_t(lewy));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    WybraneDokumenty(sposob, [&](TRvDokDane& d, int, int32_t kopie) {
        // Zero copies still means one. Each copy sets its own top and first spacing, so
        // DrukujKopie starts with index 2.
        for (int k = 0; k < std::max(kopie, 1); ++k) {
            UstawGore(100);
            Odstep(1);
            DrukujKopie(d);
            KoniecKopii(false);
            q->InsertClearBuffer();
        }
    });
    PrintManager()->ProcessData();
}

// The calls follow the paper downwards: five heading rows, then 16 rows for each of the three
// items, 53 in all. Each Odstep ends a row, so a field must be placed before the Odstep of its
// row.
void TListN56::DrukujKopie(TRvDokDane& d)
{
    Na(d, 2502, 1, 41, 1);
    Na(d, 2505, 1, 73, 2);
    Na(d, 2506, 1, 80, 2);
    Na(d, 2507, 1, 84, 2);
    Na(d, 2514, 1, 94, 3);
    Odstep(2);
    Na(d, 2500, 1, 12, 1);
    Na(d, 2503, 1, 14, 3);
    Na(d, 2514, 2, 94, 3);
    Odstep(3);
    for (int n = 2; n <= 4; ++n) {
        Na(d, 2503, n, 14, 3);
        if (n < 4)
            Na(d, 2514, n + 1, 94, 3);
        else {
            Na(d, 2509, 1, 74, 2);
            Na(d, 2510, 1, 79, 2);
        }
        Odstep(n < 4 ? 3 : 4);
    }
    for (int j = 1; j <= 3; ++j) {
        const auto linia = [&](int grupa, int n) { return LiniaPozycji(grupa, n, j); };
        for (int n = 1; n <= 11; ++n) {
            Na(d, 2516, linia(2516, n), 1, 3);
            Na(d, 2517, linia(2517, n), 12, 3);
            switch (n) {
            case 1:
                Na(d, 2515, j, 81, 1);
                Na(d, 2518, j, 89, 1);
                Na(d, 2520, j, 104, 1);
                Na(d, 2521, j, 109, 1);
                Na(d, 2523, j, 118, 3);
                Na(d, 2524, j, 128, 3);
                break;
            case 4:
                Na(d, 2525, linia(2525, 1), 91, 3);
                Na(d, 2525, linia(2525, 2), 100, 3);
                Na(d, 2526, j, 105, 1);
                break;
            case 6:
                Na(d, 2529, j, 89, 2, 90);
                Na(d, 2530, j, 98, 3);
                Na(d, 2527, j, 105, 1);
                Na(d, 2531, j, 126, 3);
                break;
            case 9:
                Na(d, 2532, j, 90, 3);
                break;
            default:
                break;
            }
            // The last row of a block has its own spacing index, 6 here and 8 below, so the gap to
            // the next block can be set apart from the row pitch.
            Odstep(n < 11 ? 5 : 6);
        }
        for (int n = 1; n <= 5; ++n) {
            Na(d, 2535, linia(2535, n), 12, 3);
            if (n == 1) {
                Na(d, 2533, j, 90, 3);
                Na(d, 2536, j, 110, 2);
            } else if (n == 3) {
                Na(d, 2534, j, 110, 1);
                Na(d, 2537, j, 117, 1);
            } else if (n == 5) {
                Na(d, 2538, j, 110, 2);
            }
            Odstep(n < 5 ? 7 : 8);
        }
    }
    // The margin line comes after all rows, in condensed pica; except on the clean sheet it starts
    // at column 30.
    if (DrukujMargines()) {
        QString t = TekstMarginesu();
        if (WydrukiTestoweProgramu())
            LiniaInformacyjna(t);
        Kolejka()->InsertPicaCondensed();
        if (RodzajWydruku() != raClean)
            IdzDoKolumny(30);
        DrukujLancuch(t);
        if (!(OpcjeWydruku().Flagi & 2))
            LF1();
    }
}

void TListN56::DrukujNaCzystym(TRodzajDruku sposob)
{
    DrukujWzorNaCzystym(sposob, 9160, TekstMarginesu());
}

TPrnLN* TRvAppFormKreatorListSADBis::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The document id must be read while workbook still owns the object, ahead of the move below.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN56(formKind != RvFormaNotatnik, std::move(workbook), s);
}
