/*
 * Gives the CTL form its fonts, spacings and margins, its weighing import and its two prints. The
 * settings are read anew at each call from a block of the program parameters, and the clean print
 * has its own font and spacing there. The import fills one document for each weighed row. The
 * print on a form builds the table of positioned items first, because each document prints its
 * upper boxes at fixed spacings and then walks that table; the blank-paper print fills a template
 * text instead.
 */
#include "editor/printing/forms/uList114.h"

#include "editor/app/TYPWAGON.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvTekstUtils.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QFile>
#include <cmath>

using namespace tv;

namespace {

// The positioned items: (start spacing, step spacing, lines, group); 0 lines
// stand for every line of the group, a step of 0 for none.
const TPrintCollZrodlo kPozycje[] = {
    {11, 3228, 12, 0, 3228}, {13, 3231, 14, 0, 3231}, {15, 3233, 16, 4, 3233}, {17, 3237, 0, 0, 3237},
    {18, 3238, 19, 0, 3238}, {20, 3241, 0, 0, 3241}, {21, 3242, 22, 0, 3242}, {23, 3258, 24, 0, 3258},
};

}  // namespace

// k counts from 1, while the table entries count from 0. A k outside the table and an entry that
// is no whole number both give 200; blanks around a number do no harm, and an entry of "0" comes
// back as 0.
int32_t RvOdstepTabeli(const TBlokWidok& w, const TPoleWidoku& tabela, int32_t k)
{
    if (k < 1 || k > tabela.Ile)
        return 200;
    bool ok = false;
    const int v = w.Tekst(tabela, k - 1).trimmed().toInt(&ok);
    return ok ? v : 200;
}

void TList114::Done()
{
    TLeglNZamknij(*this);
    TImpLN::Done();
}

void TList114::GetCommands(TCommandSet& commands)
{
    TImpLN::GetCommands(commands);
    // The base class fills the set first, so these changes are made to its result and hold over
    // it.
    for (uint32_t c : {162u, 163u, 165u, 166u, 167u, 168u, 169u, 170u, 171u, 174u, 181u, 210u})
        commands.DisableCmd(c);
    commands.EnableCmd(164);
}

TWidokCTL TList114::Widok() const
{
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    // Static because the returned view is built on a span over this array; a local one would be
    // gone by the time the caller reads it.
    static std::array<uint8_t, TWidokCTL::Rozmiar> puste{};
    return TWidokCTL(p ? p->Blok(bdWidokCTLp) : std::span<uint8_t>(puste));
}

int32_t TList114::CzcionkaGrupy(int32_t grupa)
{
    const TWidokCTL w = Widok();
    if (RodzajWydruku() == raClean)
        return w.U16(TWidokCTL::Czcionka3);
    // Groups 1 to 9 read entries 0 to 8 of the font table, and other groups get font 2.
    return grupa >= 1 && grupa <= 9 ? w.U16(TWidokCTL::Czcionki1, grupa - 1) : 2;
}

int32_t TList114::WartoscOdstepu(int32_t indeks)
{
    const TWidokCTL w = Widok();
    // The clean print has a single spacing, so the index plays no part there.
    if (RodzajWydruku() == raClean)
        return RvOdstepTabeli(w, TWidokCTL::Odstep3, 1);
    return RvOdstepTabeli(w, TWidokCTL::Odstepy1, indeks);
}

// With a left margin of 10 the right one is 206 in the clean print, 200 when WalekSzeroki() holds
// and 144 otherwise.
int32_t TList114::MarginesPrawy(int32_t)
{
    if (RodzajWydruku() == raClean)
        return (LewyMargines() + 196) % 256;
    return LewyMargines() + (WalekSzeroki() ? 190 : 134);
}

int32_t TList114::CzcionkaPola(int32_t grupa, int32_t nrWGr, int32_t dlugosc, TRvDokDane* dokument, int32_t& length)
{
    // The || binds before the ?:, so box 1 gets font 3 in each print kind and the other boxes only
    // in the graphic print. The length keeps the value the caller gave it.
    if (grupa == 3241)
        return nrWGr == 1 || RodzajWydruku() == raGraphic ? 3 : 0;
    return TImpLN::CzcionkaPola(grupa, nrWGr, dlugosc, dokument, length);
}

// ---------------------------------------------------------------- import

void TList114::ImportWierszy(const TWynikWazenia& wynik)
{
    // True when the boxes of the group hold nothing but NULs and blanks, and for a group without
    // boxes.
    auto pusta = [this](int grupa) {
        for (int k = 1; k <= GroupElemCount(grupa); ++k) {
            QString t;
            PobierzTekst(*GetDokument(), grupa, k, t);
            if (!t.remove(QChar(0)).trimmed().isEmpty())
                return false;
        }
        return true;
    };
    bool pierwszy = true;
    for (const TWierszWazenia& w : wynik.Wiersze) {
        // The first row goes into the current document and each later row into the next one, so
        // three rows fill three documents.
        if (!pierwszy) {
            AutoEdycja(1);
            DokumentNastepny(false, false);
        }
        pierwszy = false;
        StoreDocument();
        // The template goes in before the weighing groups are cleared, so its values there do not
        // mix with the weighed ones. Groups 3238 and 3241 are not cleared: a text already there is
        // kept, because pusta then fails.
        WstawSzablonImportu();
        for (int g : {3228, 3233, 3234, 3235, 3236})
            WyczyscPola(g, 1, GroupElemCount(g));
        // od counts from 1, like the column numbers given at TWierszWazenia: fragment(46, 6) takes
        // columns 46 to 51.
        auto fragment = [&w](int od, int ile) { return w.Tekst.mid(od - 1, ile); };
        if (wynik.Pola[0])
            WpiszTekst(FormatTruckNum(fragment(6, 15).remove(u'-').trimmed()), 3228, 1);
        WpiszTekst(QStringLiteral("01"), 3233, 1);
        if (wynik.Pola[1])
            WpiszTekst(fragment(43, 2), 3234, 1);
        // Stored before the tests with pusta, which read the document and not the window.
        StoreDocument();
        if (wynik.Pola[7] && !w.Wartosc.isEmpty() && pusta(3238))
            WpiszTekst(w.Wartosc, 3238, 1);
        if (wynik.Pola[6] && !fragment(22, 6).trimmed().isEmpty() && pusta(3241))
            WpiszTekst(fragment(22, 6), 3241, 1);
        if (wynik.Pola[4]) {
            const double netto = fragment(46, 6).trimmed().replace(u',', u'.').toDouble();
            // Tonnes become whole kilograms: "24,50" is read as 24.5 and written as 24500, padded
            // to seven characters. A net mass of 1 tonne or less, or a text that is no number,
            // counts as 0 and leaves the box empty.
            const int64_t nettoKg = std::fabs(netto) > 1 ? std::llround(netto * 1000) : 0;
            WpiszTekst(std::fabs(netto) > 1 ? QString::number(nettoKg).rightJustified(7, u' ') : QString(), 3236, 1);
            // the tare counts whatever its switch says
            const int64_t brutto = std::llround(w.Tara * 1000) + nettoKg;
            // A tare of 23.1 and a net of 24500 kg give 47600. When the sum is 0, the box stays as
            // it was cleared above.
            if (brutto > 0)
                WpiszTekst(QString::number(brutto).rightJustified(7, u' '), 3235, 1);
        }
        if (wynik.Pola[5] && !w.Odbiorca.isEmpty())
            WpiszTekst(w.Odbiorca, 3219, 1);
        StoreDocument();
    }
    AutoEdycja(1);
    DrawView();
}

// ---------------------------------------------------------------- print on a pre-printed sheet

void TList114::Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg)
{
    // A box the form lacks is skipped before the column is set, so the rest of the line prints as
    // usual.
    if (!FindElem(grupa, nr))
        return;
    UstawKolumne(kolumna, kolumna, kolumna);
    DrukujPole(&d, grupa, nr, rg);
}

void TList114::TablicaPozycji(TPrintColl& tablica)
{
    TablicaWydruku(std::vector<TPrintCollZrodlo>(std::begin(kPozycje), std::end(kPozycje)), tablica);
}

void TList114::DrukujPozycje(TRvDokDane& d, const TPrintCollItem& item)
{
    const int i = item.Numer;
    switch (item.Tag) {
    case 3228: Na(d, 3228, i, 5, 9); break;
    case 3231: Na(d, 3231, i, i == 1 ? 22 : 5, 9); break;
    case 3233: {
        // one entry, four boxes
        static const int grupy[4] = {3233, 3234, 3235, 3236};
        // The entry number picks the group, and box 1 of it is printed: entry 3 prints group 3235
        // with 5 as the last argument.
        if (i >= 1 && i <= 4)
            Na(d, grupy[i - 1], 1, 22, 2 + i);
        break;
    }
    case 3237: Na(d, 3237, i, 118, 1); break;
    case 3238: Na(d, 3238, i, 60, 9); break;
    case 3241:
        if (FindElem(3241, i)) {
            UstawKolumne(82, 82, 82);
            DrukujPoleSep(&d, 3241, i, 2, 2, 4);
        }
        break;
    case 3242: Na(d, 3242, i, 126, 9); break;
    case 3258: Na(d, 3258, i, 60, 9); break;
    default: break;
    }
}

void TList114::DrukujDokument(TRvDokDane& d)
{
    DlugoscStrony(8, ltCale);
    UstawGore(120);
    Odstep(1);
    for (int linia : {1, 2}) {
        Na(d, 3205, linia, 59, 9);
        Na(d, 3207, linia, 92, 9);
        Na(d, 3209, linia, 125, 9);
        Na(d, 3211, linia, 158, 9);
        Odstep(linia == 1 ? 2 : 3);
    }
    Na(d, 3202, 1, 30, 7);
    Na(d, 3203, 1, 43, 7);
    Na(d, 3204, 1, 50, 7);
    Odstep(4);
    for (int k = 1; k <= 6; ++k) {
        Na(d, 3213, k, 5, 9);
        Odstep(k == 6 ? 6 : 5);
    }
    for (int k = 1; k <= 5; ++k) {
        Na(d, 3219, k, 5, 9);
        Odstep(7);
    }
    for (int k = 1; k <= 3; ++k) {
        Na(d, 3224, k, k == 1 ? 34 : 5, 9);
        Odstep(9);
    }
    Na(d, 3227, 1, 17, 9);
    int biezaca = 0;
    for (int k = 0; k < FPozycje.Count(); ++k) {
        const TPrintCollItem& item = FPozycje.At(k);
        // Paper is fed only when the position grows, so items with the same position share a line:
        // positions 40, 40 and 75 feed 40 and then 35. The table has to be in rising order, since
        // the paper is not moved back.
        if (item.Pozycja > biezaca) {
            LF(item.Pozycja - biezaca);
            Kolejka()->InsertCRLF();
            biezaca = item.Pozycja;
        }
        DrukujPozycje(d, item);
    }
    KoniecKopii(false);
    Kolejka()->InsertClearBuffer();
}

void TList114::DrukujNaFormularzu(TRodzajDruku sposob)
{
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    q->InsertPicaCondensed();
    DlugoscStrony(8, ltCale);
    q->InsertMarginLeft(uint8_t(LewyMargines()));
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    q->InsertPicaCondensed();
    // Built once before the copies, and each chosen document walks the same table.
    TablicaPozycji(FPozycje);
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        DrukujDokument(d);
    });
    PrintManager()->ProcessData();
}

// ---------------------------------------------------------------- blank paper

void TList114::DrukujNaCzystym(TRodzajDruku sposob)
{
    QString wzor;
    // Without a template nothing has been queued yet, and the method ends with no print.
    if (!WzorCzystego(9143, wzor))
        return;
    IPtr<IRvPrintQueue> q = Kolejka();
    q->InsertClearBuffer();
    q->InsertBiDirectional();
    Odstep(0);
    q->InsertPicaCondensed();
    q->InsertMarginRight(uint8_t(MarginesPrawy(0)));
    DrukujWybrane(sposob, [&](TRvDokDane& d, int) {
        DrukujCzysty(wzor, d, 10);
        KoniecKopii(false);
        q->InsertClearBuffer();
    });
    ZwolnijCzysty();
    PrintManager()->ProcessData();
}

TPrnLN* TRvAppFormKreatorListCTL::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TList114(formKind != RvFormaNotatnik, std::move(workbook), s);
}
