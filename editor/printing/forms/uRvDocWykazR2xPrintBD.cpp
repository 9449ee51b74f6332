/*
 * Lays out the wagon lists R27 and R28 on their pre-printed sheets. For both, CreateEngine fills
 * the engine's list in the same order: heading, planned handling, wagon rows, the line of totals,
 * footer and margin remark, with the places kept in tables. R27 puts its rows on one page, while
 * R28 spreads them over forms: PrintPage says whether a form is wanted and CreateEngine picks the
 * rows of that form. The two lists differ in groups, settings and places, so a change to one table
 * does not reach the other list.
 */
#include "editor/printing/forms/uRvDocWykazR2xPrintBD.h"

#include <algorithm>

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole;

// Each entry is one line of a group, without a step, because the lines are not evenly spaced: from
// 250 to 300 it is 50, after that 42.
constexpr TRvPozycjaUkladu kNaglowek[] = {
    {360, 1, 1, P, 6, 490, 160},  {434, 1, 1, P, 7, 1300, 160}, {435, 1, 1, P, 9, 350, 250},
    {361, 1, 1, P, 8, 70, 285},   {361, 2, 2, P, 8, 70, 320},
    // the table's columns A, B, C, lines 1-5 at Y 250, 300, 342, 384, 426
    {364, 1, 1, P, 2, 890, 250},  {364, 2, 2, P, 2, 890, 300},  {364, 3, 3, P, 2, 890, 342},
    {364, 4, 4, P, 2, 890, 384},  {364, 5, 5, P, 2, 890, 426},  {365, 1, 1, P, 2, 1155, 250},
    {365, 2, 2, P, 2, 1155, 300}, {365, 3, 3, P, 2, 1155, 342}, {365, 4, 4, P, 2, 1155, 384},
    {365, 5, 5, P, 2, 1155, 426}, {363, 1, 1, P, 5, 1290, 250}, {363, 2, 2, P, 5, 1290, 300},
    {363, 3, 3, P, 5, 1290, 342}, {363, 4, 4, P, 5, 1290, 384}, {363, 5, 5, P, 5, 1290, 426},
};

// The box of planned handling with extended handling: odd lines left, even right.
constexpr TRvPozycjaUkladu kObslugiRozszerzone[] = {
    {362, 1, 1, P, 1, 160, 400}, {362, 3, 3, P, 1, 160, 440}, {362, 5, 5, P, 1, 160, 475}, {362, 7, 7, P, 1, 160, 510},
    {362, 2, 2, P, 1, 440, 400}, {362, 4, 4, P, 1, 440, 440}, {362, 6, 6, P, 1, 440, 475}, {362, 8, 8, P, 1, 440, 510},
};
constexpr TRvPozycjaUkladu kObslugi[] = {
    {362, 1, 1, P, 1, 160, 400}, {362, 2, 2, P, 1, 160, 440}, {362, 3, 3, P, 1, 440, 400}, {362, 4, 4, P, 1, 440, 440},
};

// A column of the wagon rows: line n of Grupa goes to row n at X, moved by DY from the row's own
// Y. One table entry thus serves all rows.
struct TKolumna {
    uint16_t Grupa;
    int16_t X, DY, Ustawienia;
};

// 384 and 433 share X 1780 and stand one above the other in the same row, 15 above and 18 below
// its Y.
constexpr TKolumna kWiersz[] = {
    {421, 70, 0, 4},  {422, 160, 0, 4}, {423, 245, 0, 4},  {424, 440, 0, 4},  {373, 485, 0, 3},
    {374, 610, 0, 9}, {375, 700, 0, 3}, {376, 755, 0, 3},  {377, 815, 0, 3},  {378, 880, 0, 9},
    {379, 970, 0, 9}, {380, 1060, 0, 9}, {383, 1335, 0, 9}, {384, 1780, -15, 9}, {433, 1780, 18, 9},
};

constexpr TRvPozycjaUkladu kStopka[] = {
    {426, 1, 1, P, 9, 1600, 2790}, {364, 6, 6, P, 2, 150, 2815}, {365, 6, 6, P, 2, 550, 2815}, {363, 6, 6, P, 9, 440, 2870},
};

IPtr<IRvSheetItemPrinter> Tekst(IPtr<IRvSheetPrinter> APrinter, const QString& ATekst, int32_t AUstawienia)
{
    return IPtr<IRvSheetItemPrinter>(new TRvTextPrintItem(std::move(APrinter), ATekst, AUstawienia, {poWithCR}));
}

int32_t Liczba(TRvDokDane* ADane, int32_t AGrupa)
{
    bool ok = false;
    const int32_t v = RvTekstPola(ADane, AGrupa, 1).trimmed().toInt(&ok);
    return ok ? v : 0;
}

}  // namespace

// The totals chosen in the options, parted by slashes. With 30, 10 and 20, all three give
// 30/10/20, and the first and third 30/20, so the place of a number does not tell which total it
// is.
QString TRvDocPrintWykazR27BellerFactory::TekstIlosci(TRvDokDane* ADane)
{
    QString t;
    if (FOptions->SumaWagonow())
        t += QString::number(Liczba(ADane, 369)) + u'/';
    if (FOptions->SumaWagonowProznych())
        t += QString::number(Liczba(ADane, 370)) + u'/';
    if (FOptions->SumaWagonowLadownych())
        t += QString::number(Liczba(ADane, 431));
    // The first two totals bring their slash with them; without the third, one is left at the end
    // (30/10/) and is cut here. With no total chosen the text is empty.
    while (t.endsWith(u'/'))
        t.chop(1);
    return t;
}

IPtr<IRvSheetPrintEngine> TRvDocPrintWykazR27BellerFactory::CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                                                         int32_t)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(-55);
    engine->SetOffsetY(-80);
    TRvPrintInfoList& lista = engine->PrintInfoList();
    IPtr<IRvSheetPrinter> printer = FPrinter;
    if (FOptions->NadrukRejestrBDO())
        lista.Add(150, 250, Tekst(printer, QStringLiteral("Rejestr BDO:"), 9));
    RvUlozPozycje(*engine, kNaglowek, printer, ADane);
    // The two ways exclude each other: both fill the same box from group 362, with the lines in a
    // different order.
    if (FOptions->ObslugiRozszerzone()) {
        RvUlozPozycje(*engine, kObslugiRozszerzone, printer, ADane);
    } else {
        RvUlozPozycje(*engine, kObslugi, printer, ADane);
        static const char* const rzymskie[] = {"V", "VI", "VII", "VIII"};
        static const int32_t miejsca[][2] = {{60, 475}, {60, 510}, {340, 475}, {340, 510}};
        for (int32_t n = 5; n <= 8; ++n) {
            // An empty line is skipped whole, or its label would stand alone on the sheet.
            if (!RvMaPole(ADane, 362, n) || RvTekstPola(ADane, 362, n).isEmpty())
                continue;
            const int32_t x = miejsca[n - 5][0], y = miejsca[n - 5][1];
            lista.Add(x, y, Tekst(printer, QStringLiteral("%1.g.").arg(QLatin1String(rzymskie[n - 5])), 9));
            lista.Add(x + 100, y, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(printer, ADane, 362, uint16_t(n), 1, {poWithCR})));
        }
    }
    // Each field is checked by itself, so a structure with fewer lines in one group still prints
    // the other columns of that row.
    for (int32_t n = 1; n <= Wagonow; ++n)
        for (const TKolumna& k : kWiersz)
            if (RvMaPole(ADane, k.Grupa, n))
                lista.Add(k.X, WierszY(n) + k.DY, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                                                      printer, ADane, k.Grupa, uint16_t(n), k.Ustawienia, {poWithCR})));
    lista.Add(510, 2750, Tekst(printer, TekstIlosci(ADane), 9));
    RvUlozPozycje(*engine, kStopka, printer, ADane);
    // Null when the options are of another kind; the list then prints without a margin remark.
    auto* info = dynamic_cast<IRvDocPrintOptionsInfoLegacy*>(FDocOptions.get());
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        lista.Add(70, 2980, Tekst(printer, margines, 9));
    return IPtr<IRvSheetPrintEngine>(engine.get());
}

// ---------------------------------------------------------------- R28

namespace {

// The same grid of five unevenly spaced lines as for R27, with the columns 353, 354 and 355 and a
// single setting for all three.
constexpr TRvPozycjaUkladu kNaglowekR28[] = {
    {350, 1, 1, P, 7, 490, 160},  {474, 1, 1, P, 7, 1300, 160}, {435, 1, 1, P, 10, 350, 250},
    {351, 1, 1, P, 7, 70, 285},   {351, 2, 2, P, 7, 70, 320},
    {353, 1, 1, P, 2, 870, 250},  {353, 2, 2, P, 2, 870, 300},  {353, 3, 3, P, 2, 870, 342},
    {353, 4, 4, P, 2, 870, 384},  {353, 5, 5, P, 2, 870, 426},  {354, 1, 1, P, 2, 1140, 250},
    {354, 2, 2, P, 2, 1140, 300}, {354, 3, 3, P, 2, 1140, 342}, {354, 4, 4, P, 2, 1140, 384},
    {354, 5, 5, P, 2, 1140, 426}, {355, 1, 1, P, 2, 1270, 250}, {355, 2, 2, P, 2, 1270, 300},
    {355, 3, 3, P, 2, 1270, 342}, {355, 4, 4, P, 2, 1270, 384}, {355, 5, 5, P, 2, 1270, 426},
};

constexpr TRvPozycjaUkladu kObslugiRozszerzoneR28[] = {
    {352, 1, 1, P, 1, 170, 400}, {352, 3, 3, P, 1, 170, 440}, {352, 5, 5, P, 1, 170, 475}, {352, 7, 7, P, 1, 170, 510},
    {352, 2, 2, P, 1, 430, 400}, {352, 4, 4, P, 1, 430, 440}, {352, 6, 6, P, 1, 430, 475}, {352, 8, 8, P, 1, 430, 510},
};
constexpr TRvPozycjaUkladu kObslugiR28[] = {
    {352, 1, 1, P, 1, 170, 400}, {352, 2, 2, P, 1, 170, 440}, {352, 3, 3, P, 1, 430, 400}, {352, 4, 4, P, 1, 430, 440},
};

// 462 and 473 share X 1710, one above the other. The wagon number's group 450 is not among the
// columns, so code that goes through this table has to look at it separately.
constexpr TKolumna kWierszR28[] = {
    {463, 80, 0, 5},   {464, 170, 0, 5},  {465, 250, 0, 5},  {466, 450, 0, 5},   {451, 495, 0, 10},
    {452, 570, 0, 10}, {453, 655, 0, 10}, {454, 715, 0, 10}, {455, 765, 0, 10},  {456, 820, 0, 10},
    {457, 910, 0, 10}, {458, 995, 0, 10}, {461, 1265, 0, 10}, {462, 1710, -15, 10}, {473, 1710, 18, 10},
};

constexpr TRvPozycjaUkladu kStopkaR28[] = {
    {471, 1, 1, P, 10, 1600, 1250}, {353, 6, 6, P, 2, 150, 1285}, {354, 6, 6, P, 2, 550, 1285}, {355, 6, 6, P, 10, 425, 1345},
};

}  // namespace

// True when anything but spaces stands in the row. Group 450 also marks how far the structure
// goes: without its line the row does not exist, whatever the other groups hold.
bool TRvDocPrintWykazR28BellerFactory::WierszWypelniony(TRvDokDane* ADane, int32_t ANumer)
{
    if (!RvMaPole(ADane, 450, ANumer))
        return false;
    for (const TKolumna& k : kWierszR28)
        if (RvMaPole(ADane, k.Grupa, ANumer) && !RvTekstPola(ADane, k.Grupa, ANumer).trimmed().isEmpty())
            return true;
    return !RvTekstPola(ADane, 450, ANumer).trimmed().isEmpty();
}

bool TRvSheetPrintPageInfoR28::PrintPage(TRvDokDane* AItem, int32_t APage)
{
    // The first form prints even when the list is empty.
    if (APage <= 1)
        return true;
    // APage counts from 1 here, while CreateEngine's page index counts from 0. With seven rows a
    // form, page 2 starts its search at row 8. If only row 16 is filled, pages 2 and 3 both print,
    // though page 2 has no wagon, and page 4 does not.
    const int32_t n = TRvDocPrintWykazR28BellerFactory::WierszyNaStronie;
    // a form prints while it or a later one holds a row: the printer stops at
    // the first form that does not print
    for (int32_t i = (APage - 1) * n + 1; RvMaPole(AItem, 450, i); ++i)
        if (TRvDocPrintWykazR28BellerFactory::WierszWypelniony(AItem, i))
            return true;
    return false;
}

// Put together as for R27, from the totals in 469, 470 and 472.
QString TRvDocPrintWykazR28BellerFactory::TekstIlosci(TRvDokDane* ADane)
{
    QString t;
    if (FOptions->SumaWagonow())
        t += QString::number(Liczba(ADane, 469)) + u'/';
    if (FOptions->SumaWagonowProznych())
        t += QString::number(Liczba(ADane, 470)) + u'/';
    if (FOptions->SumaWagonowLadownych())
        t += QString::number(Liczba(ADane, 472));
    // Cuts the slash left over when the last total is switched off.
    while (t.endsWith(u'/'))
        t.chop(1);
    return t;
}

IPtr<IRvSheetPrintEngine> TRvDocPrintWykazR28BellerFactory::CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                                                         int32_t APageIndex)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(-55);
    engine->SetOffsetY(-80);
    TRvPrintInfoList& lista = engine->PrintInfoList();
    IPtr<IRvSheetPrinter> printer = FPrinter;
    if (FOptions->NadrukRejestrBDO())
        lista.Add(150, 250, Tekst(printer, QStringLiteral("Rejestr BDO:"), 10));
    RvUlozPozycje(*engine, kNaglowekR28, printer, ADane);
    if (FOptions->ObslugiRozszerzone()) {
        RvUlozPozycje(*engine, kObslugiRozszerzoneR28, printer, ADane);
    } else {
        RvUlozPozycje(*engine, kObslugiR28, printer, ADane);
        static const char* const rzymskie[] = {"V", "VI", "VII", "VIII"};
        // Adding 100 to these X gives 170 and 430, the columns of kObslugiR28; moving one means
        // moving the other.
        static const int32_t miejsca[][2] = {{70, 475}, {70, 510}, {330, 475}, {330, 510}};
        for (int32_t n = 5; n <= 8; ++n) {
            if (!RvMaPole(ADane, 352, n) || RvTekstPola(ADane, 352, n).isEmpty())
                continue;
            const int32_t x = miejsca[n - 5][0], y = miejsca[n - 5][1];
            lista.Add(x, y, Tekst(printer, QStringLiteral("%1.g.").arg(QLatin1String(rzymskie[n - 5])), 10));
            lista.Add(x + 100, y, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(printer, ADane, 352, uint16_t(n), 1, {poWithCR})));
        }
    }
    // this form's seven rows, as far as the structure gives the wagon number
    const int32_t pierwszy = std::max(APageIndex, 0) * WierszyNaStronie;
    // The place on the sheet comes from i, the field from pierwszy + i: on page index 1, row 8 of
    // the list prints in the first place and row 14 in the seventh. The loop ends at the first row
    // without a line of 450, so a last form may hold fewer rows.
    for (int32_t i = 1; i <= WierszyNaStronie && RvMaPole(ADane, 450, pierwszy + i); ++i)
        for (const TKolumna& k : kWierszR28)
            if (RvMaPole(ADane, k.Grupa, pierwszy + i))
                lista.Add(k.X, WierszY(i) + k.DY,
                          IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                              printer, ADane, k.Grupa, uint16_t(pierwszy + i), k.Ustawienia, {poWithCR})));
    // Added on each form, and the totals are those of the whole list, not of the rows on this
    // form.
    lista.Add(480, 1220, Tekst(printer, TekstIlosci(ADane), 10));
    RvUlozPozycje(*engine, kStopkaR28, printer, ADane);
    auto* info = dynamic_cast<IRvDocPrintOptionsInfoLegacy*>(FDocOptions.get());
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        lista.Add(70, 1480, Tekst(printer, margines, 10));
    return IPtr<IRvSheetPrintEngine>(engine.get());
}
