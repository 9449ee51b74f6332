/*
 * Prints the CMR note on a pre-printed sheet as a fixed walk down the page. DrukujNaFormularzu
 * hands each document to DrukujKopie, which alternates fields placed by column with numbered
 * spacings, so the order of its steps is the layout itself. Fonts, attributes and spacings come
 * from the CMR section, while the margin text comes from the SMGS annex section.
 */
#include "editor/printing/forms/uListN16.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/uRvDocPrintStructs.h"

namespace {

int Num(const QString& t, int domyslna)
{
    // Blanks around the number are accepted: " 216 " gives 216, while "21a" or an empty text gives
    // the default.
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

}  // namespace

void TListN16::Done()
{
    // The form's own closing step has to run while the base class is still intact, so it precedes
    // the base Done().
    TLeglNZamknij(*this);
    TImpLN::Done();
}

TWidokCMR TListN16::Widok() const
{
    // The view refers to this buffer and does not own it, so it is static; it is shared by all
    // calls without parameters and must stay unwritten.
    static std::array<uint8_t, TWidokCMR::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    return p ? p->Widok<TWidokCMR>(bdWidokCMR) : TWidokCMR(std::span<uint8_t>(pusty));
}

int TListN16::GrupaWiersza(int grupa)
{
    switch (grupa) {
    case 2700: return 1;
    case 2701: return 2;
    case 2702: return 3;
    case 2703: return 4;
    case 2706: return 5;
    default: return 7;
    }
}

uint16_t TListN16::AtrybutyGrupy(int32_t grupa)
{
    // row groups 6 and 7 print plain
    return grupa >= 1 && grupa <= 5 ? Widok().U16(TWidokCMR::Atrybuty, grupa - 1) : 0;
}

int32_t TListN16::CzcionkaGrupy(int32_t grupa)
{
    if (grupa <= 0)
        return TImpLN::CzcionkaGrupy(grupa);
    // Only groups 1 to 5 have a stored font; 6 and everything from 7 up are fixed, which keeps the
    // index below within 0 to 4.
    if (grupa == 6)
        return 0;
    if (grupa >= 7)
        return 2;
    return Widok().U16(TWidokCMR::Czcionki, grupa - 1) & 0x7F;
}

int32_t TListN16::WartoscOdstepu(int32_t indeks)
{
    // Stored spacings apply to the raBD sheet only. Indexes run from 1 to 22 and match the Odstep
    // calls in DrukujKopie, with index 22 read from entry 21; a text that is no number also gives
    // 200.
    if (RodzajWydruku() != raBD || indeks < 1 || indeks > 22)
        return 200;
    return Num(Widok().Tekst(TWidokCMR::Odstepy, indeks - 1), 200);
}

int32_t TListN16::CzcionkaPola(int32_t grupa, int32_t, int32_t, TRvDokDane*, int32_t&)
{
    if (RodzajWydruku() == raGraphic)
        return 4;
    // The result is one higher than the group's font: group 2710 falls into row group 7, whose
    // font 2 gives 3. The graphic print does not look at the fonts at all.
    return CzcionkaGrupy(GrupaWiersza(grupa)) + 1;
}

QString TListN16::TekstMarginesu() const
{
    auto* p = const_cast<TParametryProgramu*>(Parametry());
    if (!p)
        return QString();
    const TWidokZalSMGS z = p->Widok<TWidokZalSMGS>(bdWidokZalSMGS);
    switch (RodzajWydruku()) {
    case raBD: return z.Tekst(TWidokZalSMGS::Margines1);
    case raClean: return z.Tekst(TWidokZalSMGS::Margines3);
    case raUser: return z.Tekst(TWidokZalSMGS::Margines4);
    default: return QString();
    }
}

void TListN16::Na(TRvDokDane& d, int grupa, int nr, int kolumna, int rg)
{
    // A field the form lacks is skipped before the column moves; the line spacing is done by the
    // caller and so stays the same.
    if (!FindElem(grupa, nr))
        return;
    IdzDoKolumny(kolumna);
    DrukujPole(&d, grupa, nr, rg);
}

void TListN16::DrukujNaFormularzu(TRodzajDruku sposob)
{
    DrukujNaArkuszu12(sposob, [this](TRvDokDane& d) { DrukujKopie(d); });
}

void TListN16::DrukujKopie(TRvDokDane& d)
{
    UstawGore(115);
    Odstep(1);
    // 1
    for (int n = 1; n <= 5; ++n) {
        Na(d, 2700, n, 7, 1);
        if (n == 2)
            Na(d, 2705, 1, 105, 7);
        if (n < 5)
            Odstep(2);
    }
    Odstep(3);
    // 2
    for (int n = 1; n <= 5; ++n) {
        Na(d, 2701, n, 7, 2);
        if (n < 5) {
            Na(d, 2706, n, 68, 5);
            Odstep(4);
        }
    }
    Odstep(5);
    // 3
    for (int n = 1; n <= 3; ++n) {
        Na(d, 2702, n, 7, 7);
        Na(d, 2707, n, 68, 7);
        if (n < 3)
            Odstep(6);
    }
    Odstep(7);
    // 4
    for (int n = 1; n <= 3; ++n) {
        Na(d, 2703, n, 7, 7);
        Na(d, 2708, n, 68, 7);
        // This spacing follows the third line too, because the right column has a fourth line that
        // the left one lacks.
        Odstep(8);
    }
    Na(d, 2708, 4, 68, 7);
    Odstep(9);
    // 5
    for (int n = 1; n <= 3; ++n) {
        Na(d, 2704, n, 7, 7);
        // The right column goes on where box 4 stopped, with elements 5 to 7 of the same group.
        Na(d, 2708, 4 + n, 68, 7);
        Odstep(10);
    }
    Odstep(11);
    // 6
    for (int n = 1; n <= 15; ++n) {
        Na(d, 2727, n, 7, 7);
        Na(d, 2728, n, 26, 7);
        Na(d, 2729, n, 42, 7);
        Na(d, 2730, n, 64, 7);
        Na(d, 2724, n, 84, 7);
        Na(d, 2725, n, 99, 7);
        Na(d, 2726, n, 115, 7);
        if (n < 15)
            Odstep(12);
    }
    Odstep(13);
    // 7
    Na(d, 2710, 1, 14, 7);
    Na(d, 2711, 1, 33, 7);
    Na(d, 2712, 1, 50, 7);
    Na(d, 2713, 1, 68, 7);
    // Element 16 of these three groups continues the fifteen rows above, on the line of box 7.
    Na(d, 2724, 16, 84, 7);
    Na(d, 2725, 16, 99, 7);
    Na(d, 2726, 16, 115, 7);
    Odstep(14);
    // 8
    for (int n = 1; n <= 10; ++n) {
        Na(d, 2715, n, 7, 7);
        if (n <= 5)
            Na(d, 2717, n, 68, 7);
        if (n < 10)
            Odstep(15);
    }
    Odstep(16);
    // 9
    for (int n = 1; n <= 3; ++n) {
        Na(d, 2716, n, 33, 7);
        if (n < 3)
            Odstep(17);
    }
    Odstep(18);
    // 10, 11
    Na(d, 2718, 1, 26, 7);
    Na(d, 2719, 1, 43, 7);
    Odstep(19);
    Na(d, 2720, 1, 7, 7);
    Na(d, 2721, 1, 68, 7);
    Odstep(20);
    // 12
    for (int n = 1; n <= 5; ++n) {
        Na(d, 2722, n, 7, 7);
        Na(d, 2723, n, 48, 7);
        if (n < 5)
            Odstep(21);
    }
    Odstep(22);
    // 13
    if (DrukujMargines()) {
        QString t = TekstMarginesu();
        if (WydrukiTestoweProgramu())
            LiniaInformacyjna(t);
        // On blank paper the text starts at the current position instead of column 30.
        if (RodzajWydruku() != raClean)
            IdzDoKolumny(30);
        Kolejka()->InsertPicaCondensed();
        DrukujLancuch(t);
        // Bit 1 of the print options suppresses the closing line feed.
        if (!(OpcjeWydruku().Flagi & 2))
            LF1();
    }
}

TPrnLN* TRvAppFormKreatorListCMR::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    IPtr<IRvDocumentPrintStructures> s = GenericDocumentPrintStructs(workbook->GetDokumentyId());
    return new TListN16(formKind != RvFormaNotatnik, std::move(workbook), s);
}
