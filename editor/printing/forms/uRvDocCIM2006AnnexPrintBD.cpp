/*
 * Builds the print engine for one page of the wagon list: the header from a table of positions,
 * then the page's share of the wagon lines, then a summary. The page info decides whether a page
 * has anything to print, and the engine factory derives the lines per page from its page count. As
 * a page is laid out, its lines are added to sums that the factory keeps between pages, and the
 * ordinal numbers and the summary are read back from them. Engines therefore have to be created in
 * page order, starting with index 0, which resets the totals.
 */
#include "editor/printing/forms/uRvDocCIM2006AnnexPrintBD.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole, S = R::Odstepy;

// Group, lines, item, row group, X, Y, step down, gap.
constexpr TRvPozycjaUkladu kNaglowek[] = {
    {1484, 1, 1, S, 8, 1480, 70, 0, 15},
    {1485, 1, 1, S, 8, 1825, 70, 0, 15},
    {1486, 1, 1, S, 8, 1480, 120, 0, 15},
    {1487, 1, 1, S, 8, 1825, 120, 0, 15},
    {1488, 1, 1, P, 10, 240, 170},
    {1489, 1, 1, P, 10, 740, 170},
    {1482, 1, 1, P, 10, 1460, 170},
    {1403, 1, 3, P, 3, 130, 230, 40},
    {1404, 1, 3, P, 4, 1200, 230, 40},
    {1400, 1, 2, P, 1, 200, 380, 40},
    {1401, 1, 2, P, 2, 1280, 380, 40},
    {1402, 1, 2, P, 7, 200, 480, 40},
    {1453, 1, 3, P, 7, 1170, 480, 40},
    {1490, 1, 1, P, 7, 1900, 480},
    {1490, 2, 3, P, 7, 1610, 520, 40},
    {1455, 1, 2, P, 7, 165, 620, 40},
    {1405, 1, 2, P, 5, 620, 620, 40},
    {1456, 1, 2, P, 10, 1370, 630, 32},
    {1457, 1, 2, P, 7, 640, 740, 40},
    {1458, 1, 2, P, 7, 1050, 740, 40},
    {1459, 1, 2, P, 7, 640, 840, 40},
};

struct TKolumna {
    uint16_t Grupa;
    int16_t X;
    int16_t Ustawienia;
};

// The wagon number by the appearance's format: parts 2-2-7-1, 4-3-4-1, whole.
constexpr TKolumna kNumer0[] = {{1471, 65, 8}, {1472, 125, 8}, {1473, 190, 8}, {1474, 380, 8}};
constexpr TKolumna kNumer1[] = {{1475, 65, 8}, {1477, 180, 8}, {1478, 270, 8}, {1479, 380, 8}};
constexpr TKolumna kNumer2[] = {{1460, 65, 6}};
// Columns drawn on a line after those of the wagon number, whatever its format.
constexpr TKolumna kWiersz[] = {{1461, 410, 9},  {1407, 465, 10},  {1462, 1525, 8}, {1463, 1550, 10},
                                {1464, 1670, 10}, {1465, 1790, 10}, {1483, 1910, 10},     {1466, 2000, 10}};

int32_t LiniiGrupy(TRvDokDane* ADane, int32_t AGrupa)
{
    return ADane && ADane->StructInfo() ? ADane->StructInfo()->GetGroupCount(AGrupa) : 0;
}

IPtr<IRvSheetItemPrinter> Tekst(IPtr<IRvSheetPrinter> APrinter, const QString& ATekst)
{
    return IPtr<IRvSheetItemPrinter>(new TRvTextPrintItem(std::move(APrinter), ATekst, 10, {poWithCR}));
}

}  // namespace

bool TRvSheetPrintPageInfoListCIM2006Annex::PrintPage(TRvDokDane* ADocument, int32_t APageIndex)
{
    const int32_t c = LiniiGrupy(ADocument, 1406) / 3;
    for (int32_t i = (APageIndex - 1) * c + 1; i <= APageIndex * c; ++i)
        if (!RvTekstPola(ADocument, 1406, i).trimmed().isEmpty())
            return true;
    return false;
}

bool RvCIM2006AnnexLiniaWagonu(TRvDokDane* ADane, int32_t AIndex)
{
    const QString t = RvTekstPola(ADane, 1460, AIndex);
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

void TRVDocPrintCIM2006AnnexSums::Update(TRvDokDane* ADane, int32_t AIndex)
{
    auto liczba = [&](int32_t g) {
        // Text that is not a whole number counts as 0, so an empty cell leaves the sum as it was.
        bool ok = false;
        const int v = RvTekstPola(ADane, g, AIndex).trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    // A line without a digit in its number adds no wagon, but its axles and masses below are still
    // summed.
    if (RvCIM2006AnnexLiniaWagonu(ADane, AIndex))
        Add(pcasNrWagonu, 1);
    const Currency netto = RvKwota(RvTekstPola(ADane, 1463, AIndex));
    Add(pcasNetto, netto);
    const int osie = liczba(1461);
    Add(pcasOsie, osie);
    // The net mass decides the side: 4 axles with a net mass of 25000 add 4 to pcasOsie and
    // pcasOsieLadowne, with a net mass of 0 they add 4 to pcasOsie and pcasOsieProzne.
    Add(netto > Currency() ? pcasOsieLadowne : pcasOsieProzne, osie);
    Add(pcasTara, liczba(1464));
    Add(pcasBrutto, RvKwota(RvTekstPola(ADane, 1465, AIndex)));
}

TRvDocPrintCIM2006AnnexBellerFactory::TRvDocPrintCIM2006AnnexBellerFactory(
    IPtr<IRvSheetPrinter> APrinter, IPtr<IRvCIM2006AnnexBellerPrintOptions> AOptions, IPtr<IRvSheetPrintPageInfo> APagesInfo,
    IPtr<IRvDocPrintOptionsInfo> ADocOptions)
    : TRvSheetPrintFactoryBase(std::move(APrinter), std::move(ADocOptions)), FOptions(std::move(AOptions)),
      FPagesInfo(std::move(APagesInfo))
{
    // Made in the body because FSums is declared before FPagesInfo and would be initialised before
    // it; APagesInfo is already moved from by now.
    FSums = IPtr<IRvDocPrintSums<TRvDocPrintCIM2006AnnexSum>>(new TRVDocPrintCIM2006AnnexSums(FPagesInfo, 13));
}

IPtr<IRvCIM2006AnnexBellerPrintOptions> TRvDocPrintCIM2006AnnexBellerFactory::Options()
{
    if (!FOptions)
        FOptions = ServiceLocator::GetService<IRvCIM2006AnnexBellerPrintOptions>();
    return FOptions;
}

IPtr<IRvSheetPrintEngine> TRvDocPrintCIM2006AnnexBellerFactory::CreateEngine(TRvDokDane* ADane,
                                                                             IPtr<IRvPrintQueue> APrintQueue,
                                                                             int32_t APageIndex)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(-55);
    engine->SetOffsetY(0);
    TRvPrintInfoList& lista = engine->PrintInfoList();
    IPtr<IRvSheetPrinter> printer = FPrinter;
    if (APageIndex == 0) {
        FSums->Clear();
        // Reset together with the sums: an old, higher value would hold back the ordinal numbers
        // until the new count passed it.
        FWagonNo = 0;
    }
    RvUlozPozycje(*engine, kNaglowek, printer, ADane);
    // wagon lines
    const int32_t n = LiniiGrupy(ADane, 1406) / std::max(1, FPagesInfo->GetMaxPagesCount());
    std::span<const TKolumna> numer;
    switch (Options()->GetWagonNrFormat()) {
    case 0: numer = kNumer0; break;
    case 1: numer = kNumer1; break;
    default: numer = kNumer2; break;
    }
    int32_t y = 930;
    for (int32_t i = APageIndex * n + 1; i <= APageIndex * n + n; ++i) {
        FSums->Update(ADane, i);
        // Raw() holds the value times Currency::Scale, so the division gives the plain count of
        // wagons so far. The count grows only on a line with a wagon number, so other lines get no
        // ordinal.
        const int32_t h = int32_t(FSums->Value(pcasNrWagonu).Raw() / Currency::Scale);
        if (Options()->GetDrukujLiczbyPorzadkowe() && FWagonNo < h) {
            FWagonNo = h;
            lista.Add(5, y, Tekst(printer, QString::number(h).rightJustified(3, u' ')));
        }
        for (std::span<const TKolumna> kolumny : {numer, std::span<const TKolumna>(kWiersz)})
            for (const TKolumna& k : kolumny)
                if (RvMaPole(ADane, k.Grupa, i))
                    lista.Add(k.X, y, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                                          printer, ADane, k.Grupa, uint16_t(i), k.Ustawienia, {poWithCR})));
        // Three steps of 41 and one of 42 make 165 for four lines, an average of 41.25 that a
        // single whole step could not give. The first lines stand at 930, 971, 1012, 1053 and
        // 1095.
        y += i % 4 == 0 ? 42 : 41;
    }
    if (Options()->GetDrukujPodsumowanie()) {
        const QString prefiks = FSums->PagePrefix(ADane, APageIndex);
        auto osie = [&](TRvDocPrintCIM2006AnnexSum s) { return FormatCurr(QStringLiteral(",0"), FSums->Value(s)); };
        // Padding on the left makes the labels of a column end at the same character: "ładownych:"
        // has 10 characters and gets 5 spaces.
        const struct {
            int32_t Y;
            QString Opis, Osie, OpisMasy, Masa;
        } wiersze[] = {
            {2790, Format(QStringLiteral("%s osi:"), {prefiks}).rightJustified(15, u' '), osie(pcasOsie),
             Format(QStringLiteral("%s netto:"), {prefiks}).rightJustified(18, u' '), FSums->ValueText(pcasNetto, 0)},
            {2840, QStringLiteral("ładownych:").rightJustified(15, u' '), osie(pcasOsieLadowne),
             QStringLiteral("tara:").rightJustified(18, u' '), FSums->ValueText(pcasTara, 0)},
            {2890, QStringLiteral("próżnych:").rightJustified(15, u' '), osie(pcasOsieProzne),
             QStringLiteral("brutto:").rightJustified(18, u' '), FSums->ValueText(pcasBrutto, 0)},
        };
        for (const auto& w : wiersze) {
            lista.Add(130, w.Y, Tekst(printer, w.Opis));
            lista.Add(400, w.Y, Tekst(printer, w.Osie));
            lista.Add(1220, w.Y, Tekst(printer, w.OpisMasy));
            lista.Add(1515, w.Y, Tekst(printer, w.Masa));
        }
    }
    // Options that do not offer this interface give an empty text, and then no margin note is
    // added.
    auto* info = dynamic_cast<IRvDocPrintOptionsInfoLegacy*>(FDocOptions.get());
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        lista.Add(30, 2940, Tekst(printer, margines));
    // A second counted reference to the same object, which keeps the engine alive when the local
    // one is released.
    return IPtr<IRvSheetPrintEngine>(engine.get());
}
