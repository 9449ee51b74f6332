/*
 * Fills and prints a wagon annex whose rows hold field groups 3006 to 3030, one field number per
 * row. Weighing records enter through WpiszWiersz, which copies slices of a fixed-width text line
 * into a row. Printing goes either to a pre-printed sheet, with every field placed by column in
 * DrukujDokument, or to blank paper through a text template. Both paths set up the shared print
 * queue once, run a callback for the documents that DrukujWybrane picks, and then call
 * ProcessData. Fonts, attributes, spacings and the choice of sums come from the view block that
 * Widok wraps, and the print kind raClean selects a separate set of values there.
 */
#include "editor/printing/forms/uListN24.h"

#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/forms/uList114.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>
#include <cmath>

using namespace tv;

void TListN24::Done()
{
    TLeglNZamknij(*this);
    TZalacznik::Done();
}

void TListN24::GetCommands(TCommandSet& commands)
{
    // The base goes first so that the switches below have the last word on these commands.
    TZalacznik::GetCommands(commands);
    for (uint32_t c : {162u, 163u, 166u, 167u, 168u, 169u, 170u, 171u, 174u, 181u, 210u})
        commands.DisableCmd(c);
    commands.EnableCmd(164);
    commands.EnableCmd(165);
}

// Without program parameters the view lies over a shared static block of zeros, so callers need no
// null check and read every setting as 0.
TWidokCTLZal TListN24::Widok() const
{
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    static std::array<uint8_t, TWidokCTLZal::Rozmiar> puste{};
    return TWidokCTLZal(p ? p->Blok(bdWidokCTZalLp) : std::span<uint8_t>(puste));
}

uint16_t TListN24::AtrybutyGrupy(int32_t grupa)
{
    const TWidokCTLZal w = Widok();
    if (RodzajWydruku() == raClean)
        return w.U16(TWidokCTLZal::Atrybut3);
    return grupa >= 1 && grupa <= 4 ? w.U16(TWidokCTLZal::Atrybuty1, grupa - 1) : 0;
}

int32_t TListN24::CzcionkaGrupy(int32_t grupa)
{
    const TWidokCTLZal w = Widok();
    if (RodzajWydruku() == raClean)
        return w.U16(TWidokCTLZal::Czcionka3);
    // Groups outside 1 to 7 fall back to font 2, while AtrybutyGrupy gives 0 outside 1 to 4.
    return grupa >= 1 && grupa <= 7 ? w.U16(TWidokCTLZal::Czcionki1, grupa - 1) : 2;
}

int32_t TListN24::WartoscOdstepu(int32_t indeks)
{
    const TWidokCTLZal w = Widok();
    if (RodzajWydruku() == raClean)
        return RvOdstepTabeli(w, TWidokCTLZal::Odstep3, 1);
    return RvOdstepTabeli(w, TWidokCTLZal::Odstepy1, indeks);
}

int32_t TListN24::MarginesPrawy(int32_t)
{
    return (LewyMargines() + (RodzajWydruku() == raClean ? 134 : 195)) % 256;
}

// ---------------------------------------------------------------- import

int TListN24::PierwszyWolnyWiersz()
{
    // The search reads the document, not the form, so the form is stored first.
    StoreDocument();
    const TRvDokDane& d = *GetDokument();
    for (int i = WierszyNaDokument(); i >= 1; --i)
        if (!Pole(d, 3007, i).trimmed().isEmpty())
            return i + 1;
    return 0;
}

std::vector<int> TListN24::GrupyWierszy() const
{
    return {3006, 3007, 3012, 3013, 3014, 3015, 3017, 3018, 3019, 3020, 3029, 3030};
}

// Each flag in wynik.Pola lets one field be written; a field whose flag is off keeps its content.
void TListN24::WpiszWiersz(int wiersz, const TWierszWazenia& w, const TWynikWazenia& wynik, const QString& kod)
{
    // Positions count from 1, so fragment(6, 15) takes characters 6 to 20.
    auto fragment = [&w](int od, int ile) { return w.Tekst.mid(od - 1, ile); };
    if (wynik.Pola[0])
        WpiszTekst(fragment(6, 15).remove(u'-').trimmed(), 3007, wiersz);
    // Tara is scaled by 1000 and padded to the field width; 12.345 becomes 12345.
    if (wynik.Pola[2])
        WpiszTekst(QString::number(std::llround(w.Tara * 1000)).rightJustified(std::max(ElemLen(3012, wiersz), 1), u' '),
                   3012, wiersz);
    if (wynik.Pola[3])
        WpiszTekst(fragment(53, 6), 3013, wiersz);
    if (wynik.Pola[1])
        WpiszTekst(fragment(43, 2), 3014, wiersz);
    if (wynik.Pola[4]) {
        const double masa = fragment(46, 6).trimmed().replace(u',', u'.').toDouble();
        WpiszTekst(std::fabs(masa) > 1 ? QString::number(std::llround(masa * 1000)).rightJustified(6, u' ') : QString(),
                   3018, wiersz);
    }
    // A code passed by the caller wins over the one in the record; if both are blank, 3015 stays
    // as it was.
    const QString k = !kod.trimmed().isEmpty() ? kod : wynik.Pola[6] ? fragment(22, 6) : QString();
    if (!k.trimmed().isEmpty())
        WpiszTekst(k, 3015, wiersz);
}

// ---------------------------------------------------------------- print on a pre-printed sheet

void TListN24::Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg)
{
    if (!JestPole(grupa, nr))
        return;
    UstawKolumne(kolumna, kolumna, kolumna);
    DrukujPole(&d, grupa, nr, rg);
}

void TListN24::NaSep(TRvDokDane& d, int grupa, int nr, int kolumna, int rg, int sepCzcionka)
{
    if (!JestPole(grupa, nr))
        return;
    UstawKolumne(kolumna, kolumna, kolumna);
    DrukujPoleSep(&d, grupa, nr, rg, sepCzcionka, 1);
}

void TListN24::DrukujDokument(TRvDokDane& d)
{
    UstawGore(85);
    Odstep(1);
    Na(d, 3002, 1, 110, 5);
    Na(d, 3003, 1, 125, 5);
    Na(d, 3004, 1, 137, 5);
    Odstep(2);
    Na(d, 3005, 1, 145, 7);
    Odstep(3);
    const int n = WierszyNaDokument();
    for (int j = 1; j <= n; ++j) {
        Na(d, 3008, j, 10, 1);
        Na(d, 3009, j, 15, 1);
        Na(d, 3010, j, 23, 1);
        Na(d, 3011, j, 38, 1);
        Na(d, 3012, j, 42, 6);
        Na(d, 3013, j, 53, 6);
        Na(d, 3014, j, 64, 2);
        NaSep(d, 3015, j, 70, 3, 0);
        NaSep(d, 3029, j, 90, 5, 2);
        Na(d, 3030, j, 97, 7);
        NaSep(d, 3017, j, 100, 5, 2);
        Na(d, 3018, j, 114, 4);
        Na(d, 3019, j, 125, 7);
        Na(d, 3020, j, 142, 7);
        // The spacing index follows the row: 4 normally, 5 after every fifth row, and 6 after the
        // last, which is tested first and so wins even when n divides by 5.
        Odstep(j == n ? 6 : j % 5 == 0 ? 5 : 4);
    }
    // Sums print only when their option bit is set. The Odstep calls below run regardless, so an
    // omitted sum doesn't shift the later lines.
    const uint16_t o = RodzajWydruku() == raClean ? 0 : Widok().U16(TWidokCTLZal::Opcje1);
    if (o & czoSumaTary)
        Na(d, 3021, 1, 43, 7);
    if (o & czoSumaOsi)
        Na(d, 3022, 1, 64, 5);
    if (o & czoSumaNetto)
        Na(d, 3023, 1, 115, 7);
    Odstep(7);
    if (o & czoSumaBrutto)
        Na(d, 3024, 1, 19, 5);
    Odstep(8);
    Na(d, 3025, 1, 44, 7);
    Na(d, 3026, 1, 84, 7);
    Na(d, 3027, 1, 124, 7);
    Na(d, 3028, 1, 164, 7);
    Odstep(9);
    KoniecKopii(false);
    Kolejka()->InsertClearBuffer();
}

void TListN24::DrukujNaFormularzu(TRodzajDruku sposob)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    q->InsertPageLength(12, ltCale);
    q->InsertMarginLeft(uint8_t(LewyMargines() + 1));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    q->InsertPicaCondensed();
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        DrukujDokument(d);
    });
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- blank paper

void TListN24::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    // Without a template nothing has been queued yet, so leaving here prints nothing.
    if (!WzorCzystego(9148, wzor))
        return;
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        Odstep(1);
        DrukujCzysty(wzor, d);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    // The template serves every document in the loop, so it is released only afterwards.
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

TPrnLN* TRvAppFormKreatorListCTLZalacznik::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The id must be read before the workbook is moved into the form, since workbook is null after
    // that.
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN24(formKind != RvFormaNotatnik, std::move(workbook), s);
}
