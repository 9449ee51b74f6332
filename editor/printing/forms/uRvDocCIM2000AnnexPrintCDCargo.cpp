/*
 * Lays out one page of the CIM 2000 wagon list as positioned print items. CreateEngine places the
 * header, the wagon lines, the continuation notes, the footer, the page counter and the margin
 * text in one engine, and the items write through a shared sheet printer when they are printed.
 * The page info decides both the continuation note and the total in the counter. The two info
 * factories supply the font and length settings of selected groups.
 */
#include "editor/printing/forms/uRvDocCIM2000AnnexPrintCDCargo.h"

#include "editor/printing/forms/uRvDocCIM2000PrintClasses.h"

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole;

// Group, lines, item, row group, X, Y, step down.
constexpr TRvPozycjaUkladu kNaglowek[] = {
    {1400, 1, 2, P, 1, 180, 330, 40},
    {1401, 1, 2, P, 2, 180, 430, 40},
    {1402, 1, 2, P, 10, 330, 530, 40},
    {1403, 1, 3, P, 3, 230, 625, 32},
    {1404, 1, 3, P, 4, 830, 625, 32},
    {1453, 1, 3, P, 7, 1500, 625, 32},
    {1454, 1, 3, P, 10, 1800, 625, 32},
    {1482, 1, 1, P, 7, 1250, 580},
    {1455, 1, 2, P, 7, 290, 740, 35},
    {1405, 1, 2, P, 7, 750, 740, 35},
    {1456, 1, 1, P, 10, 1360, 780},
    {1457, 1, 2, P, 10, 800, 840, 40},
    {1458, 1, 2, P, 10, 1080, 840, 40},
    {1459, 1, 2, P, 10, 930, 930, 32},
};

constexpr TRvPozycjaUkladu kStopka[] = {
    {1490, 1, 2, P, 10, 1450, 2760, 35},
};

// One column of a wagon line: the group, its X and its print settings. The settings are signed
// because group 1465 uses -5.
struct TKolumna {
    uint16_t Grupa;
    int16_t X;
    int16_t Ustawienia;
};

constexpr TKolumna kWiersz[] = {
    {1471, 180, 6},  {1472, 250, 6},  {1473, 310, 6},  {1474, 500, 6},   {1461, 650, 10},  {1480, 705, 10},
    {1407, 760, 10}, {1462, 1535, 8}, {1463, 1575, 10}, {1464, 1675, 10}, {1465, 1775, -5}, {1466, 1880, 10},
};

// Counts digits only, so separators do not matter: "12-34 567" has 7 digits and fails the test for
// more than 7 in Liczy.
int Cyfr(const QString& ATekst)
{
    return int(std::count_if(ATekst.begin(), ATekst.end(), [](QChar c) { return c.isDigit(); }));
}

IPtr<IRvSheetItemPrinter> Tekst(IPtr<IRvSheetPrinter> APrinter, const QString& ATekst)
{
    return IPtr<IRvSheetItemPrinter>(new TRvTextPrintItem(std::move(APrinter), ATekst, 10, {poWithCR}));
}

}  // namespace

bool TRvDocPrintWagonNumber::Liczy(TRvDokDane* AItem, int32_t ALinia)
{
    return Cyfr(RvTekstPola(AItem, 1460, ALinia)) > 7;
}

void TRvDocPrintWagonNumber::Print()
{
    if (!Liczy(FItem, FNrWGr))
        return;
    int32_t n = 0;
    for (int32_t i = 1; i <= FNrWGr; ++i)
        if (Liczy(FItem, i))
            ++n;
    FPrinter->WstawLancuch(QString::number(n), FUstawienia, true);
}

void TRvDocPrintPageCountInfo::Print()
{
    // The total is asked for at print time, while the page number was fixed when the item was
    // made.
    FPrinter->WstawLancuch(
        QStringLiteral("Page %1/%2").arg(FPageNumber).arg(FSheetPrintPageInfo->LastPrintedPage(FItem)), FUstawienia, true);
}

IPtr<IRvSheetPrintEngine> TRvSheetPrintCIM2000AnnexCDCargoFactory::CreateEngine(TRvDokDane* ADane,
                                                                                IPtr<IRvPrintQueue> APrintQueue,
                                                                                int32_t APageIndex)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(-55);
    engine->SetOffsetY(-80);
    TRvPrintInfoList& lista = engine->PrintInfoList();
    IPtr<IRvSheetPrinter> printer = FPrinter;
    RvUlozPozycje(*engine, kNaglowek, printer, ADane);
    int32_t y = 1010;
    if (APageIndex > 0) {
        // The note takes the place of the first line, so the wagon lines of a later page start at
        // 1042 instead of 1010.
        lista.Add(760, 1010, Tekst(printer, QStringLiteral("...CONTINUING FROM THE PREVIOUS PAGE")));
        y += 32;
    }
    const int32_t od = APageIndex * TRvCIM2000SheetPrintPageInfo::WierszyNaStrone + 1;
    // y advances even when a line places no items, which keeps each line at its fixed height. The
    // last line lies at 2638 on the first page and 2670 on a later one, above the note at 2710.
    for (int32_t i = od; i < od + TRvCIM2000SheetPrintPageInfo::WierszyNaStrone; ++i, y += 37) {
        if (RvMaPole(ADane, 1460, i))
            lista.Add(100, y, IPtr<IRvSheetItemPrinter>(new TRvDocPrintWagonNumber(printer, ADane, uint16_t(i), 8)));
        for (const TKolumna& k : kWiersz)
            if (RvMaPole(ADane, k.Grupa, i))
                lista.Add(k.X, y, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                                      printer, ADane, k.Grupa, uint16_t(i), k.Ustawienia, {poWithCR})));
    }
    // APageIndex + 1 is the page number counted from 1, the form in which the last printed page is
    // compared.
    if (APageIndex + 1 < FSheetPrintPageInfo->LastPrintedPage(ADane))
        lista.Add(760, 2710, Tekst(printer, QStringLiteral("CONTINUING ON THE NEXT PAGE...")));
    RvUlozPozycje(*engine, kStopka, printer, ADane);
    lista.Add(1050, 2930, IPtr<IRvSheetItemPrinter>(
                              new TRvDocPrintPageCountInfo(printer, ADane, APageIndex + 1, FSheetPrintPageInfo, 8)));
    // Options without this interface give a null pointer, and the margin text is then empty.
    auto* info = dynamic_cast<IRvDocPrintOptionsInfoLegacy*>(FDocOptions.get());
    lista.Add(30, 3010, Tekst(printer, info ? info->MarginesUwaga() : QString()));
    return IPtr<IRvSheetPrintEngine>(engine.get());
}

IPtr<IRvSectionsFontInfo> TRvCIM2000AnnexCDCargoSectionsFontInfoFactory::CreateInfo()
{
    IPtr<TRvSectionsFontInfo> f(new TRvSectionsFontInfo(7, false));
    // The third values repeat the settings these groups have in the layout tables: 1 to 4 in
    // kNaglowek and -5 in kWiersz. A change in one place does not reach the other.
    f->Add(1400, 0, 1, false);
    f->Add(1401, 0, 2, false);
    f->Add(1403, 0, 3, false);
    f->Add(1404, 0, 4, false);
    f->Add(1465, 0, -5, false);
    return IPtr<IRvSectionsFontInfo>(f.get());
}

IPtr<IRvSectionsLengthInfo> TRvCIM2000AnnexCDCargoSectionsLengthInfoFactory::CreateInfo()
{
    IPtr<TRvSectionsLengthInfo> l(new TRvSectionsLengthInfo);
    // Of the wagon line columns only 1465 gets a length here; the other entries belong to the
    // header.
    for (const TRvSectionLengthInfo& w : {TRvSectionLengthInfo{1400, 0, 600}, {1401, 0, 600}, {1403, 0, 525},
                                          {1404, 0, 525}, {1453, 0, 160}, {1482, 0, 340}, {1465, 0, 90}})
        l->Add(w);
    return IPtr<IRvSectionsLengthInfo>(l.get());
}
