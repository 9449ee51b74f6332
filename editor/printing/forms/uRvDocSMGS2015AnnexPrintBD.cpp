/*
 * Lays out one page of the wagon annex as a list of items at fixed places and gives the margin
 * text and copy number printed with it. CreateEngine walks the page's wagon lines, places their
 * fields from the kWiersz table and adds up pieces and masses as it goes. The totals are
 * recomputed from the first wagon line for each page, so pages can be made in any order. Numbers
 * are read through RvSMGS2015ZalLiczba, which turns missing or unreadable fields into 0.
 */
#include "editor/printing/forms/uRvDocSMGS2015AnnexPrintBD.h"

#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "framework/HbTrainUtils.h"

#include <array>

namespace {

// A column of the wagon line: CreateEngine places it at X on the first print line, or 40 units
// lower when Druga is set.
struct TKolumna {
    uint16_t Grupa;
    int16_t X;
    bool Druga;  // on the second print line
};

// The wagon line's fields after its number.
constexpr TKolumna kWiersz[] = {
    {1378, 605, false},  {1322, 690, false},  {1323, 795, false},  {1324, 870, false},  {1380, 1020, false},
    {1346, 1140, false}, {1347, 1280, false}, {2325, 1430, false}, {2326, 1570, false}, {2327, 1710, false},
    {1333, 1850, false}, {1334, 1960, false}, {2317, 2325, false}, {2328, 190, true},   {2334, 1140, true},
    {2335, 1280, true},  {2329, 1850, true},  {2330, 1960, true},  {2331, 2325, true},
};

IPtr<IRvSheetItemPrinter> Tekst(IPtr<IRvSheetPrinter> APrinter, const QString& ATekst)
{
    return IPtr<IRvSheetItemPrinter>(new TRvTextPrintItem(std::move(APrinter), ATekst, 3, {poWithCR}));
}

}  // namespace

// "1 234", with an ordinary or a no-break space, gives 1234; "12,5" gives 0 because decimals are
// not read.
int64_t RvSMGS2015ZalLiczba(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr)
{
    QString t = RvTekstPola(ADane, AGrupa, ANr);
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? v : 0;
}

// The order decides: switched-off margins give no text, a test print shows the information line
// whatever its sheet kind, and otherwise the raBD kind alone gets the appearance's text.
QString TRvDocSMGS2015ZalOptionsInfo::MarginesUwaga()
{
    if (!FList->DrukujMargines())
        return QString();
    if (FList->WydrukiTestoweProgramu()) {
        QString t;
        FList->LiniaInformacyjna(t);
        return t;
    }
    return FList->RodzajWydruku() == raBD ? Zezwolenie() : QString();
}

QString TRvDocSMGS2015ZalOptionsInfo::Zezwolenie()
{
    // Backs the view when there are no program parameters, so the text can be read the same way in
    // both cases.
    static std::array<uint8_t, TWidokSMGS2015Annex::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvPrintParametryProgramu());
    const TWidokSMGS2015Annex w =
        p ? p->Widok<TWidokSMGS2015Annex>(bdWidokSMGS2015Annex) : TWidokSMGS2015Annex(std::span<uint8_t>(pusty));
    return w.Tekst(TWidokSMGS2015Annex::Zezwolenie1);
}

// The third of five documents gives 3 and 5. Without a list the answer is 1 of 1; a document not
// found in the list also gets number 1.
void TRvDocSMGS2015ZalOptionsInfo::NumerDokumentu(TRvDokDane* ADane, int32_t& ANumer, int32_t& AIle)
{
    TAbstractDocumentsList* lista = FList->Documents();
    AIle = lista ? lista->GetCount() : 1;
    ANumer = 1;
    for (int i = 0; lista && i < lista->GetCount(); ++i)
        if (lista->GetItems(i) == ADane)
            ANumer = i + 1;
}

// A missing or unreadable (1391, 1) counts as 0 and so leaves the number as typed.
void TRvDocSMGS2015ZalNrWagonuPrintItem::Print()
{
    if (RvSMGS2015ZalLiczba(FItem, 1391, 1) <= 0) {
        FPrinter->WstawRubryke(FItem, FNrGr, FNrWGr, FUstawienia, true, 0, 0, false);
        return;
    }
    FPrinter->WstawLancuch(FormatTruckNum(RvTekstPola(FItem, FNrGr, FNrWGr), nkPKP), FUstawienia, true);
}

IPtr<IRvSheetPrintEngine> TRvDocPrintSMGS2015AnnexBellerFactory::CreateEngine(TRvDokDane* ADane,
                                                                              IPtr<IRvPrintQueue> APrintQueue,
                                                                              int32_t APageIndex)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(-50);
    engine->SetOffsetY(0);
    TRvPrintInfoList& lista = engine->PrintInfoList();
    IPtr<IRvSheetPrinter> printer = FPrinter;
    // Skips a field the document's structure lacks, so the same layout serves structures with
    // fewer groups or lines.
    auto pole = [&](int32_t x, int32_t y, int32_t g, int32_t n) {
        if (RvMaPole(ADane, g, n))
            lista.Add(x, y, IPtr<IRvSheetItemPrinter>(
                                new TRvDocSectionLinePrintItem(printer, ADane, uint16_t(g), uint16_t(n), 3, {poWithCR})));
    };
    // Another kind of options info leaves this null, and the page then has neither copy number nor
    // margin text.
    auto* info = dynamic_cast<TRvDocSMGS2015ZalOptionsInfo*>(FDocOptions.get());
    if (info && info->GetDrukujNumeryEgzemplarzy()) {
        int32_t nr = 1, ile = 1;
        info->NumerDokumentu(ADane, nr, ile);
        lista.Add(1000, 40, Tekst(printer, QStringLiteral("%1/%2").arg(nr).arg(ile)));
    }
    pole(2325, 20, 1359, 1);
    pole(2325, 60, 1359, 2);
    // the totals run from the list's first line
    int64_t sztuki = 0, masa = 0, masa2 = 0;
    const int32_t od = WierszyNaStrone * APageIndex;
    for (int32_t k = 1; k <= od; ++k) {
        sztuki += RvSMGS2015ZalLiczba(ADane, 1346, k);
        masa += RvSMGS2015ZalLiczba(ADane, 1347, k);
        masa2 += RvSMGS2015ZalLiczba(ADane, 2335, k);
    }
    for (int32_t j = 1; j <= WierszyNaStrone; ++j) {
        const int32_t k = od + j;
        const int32_t y1 = 90 * j + 110, y2 = 90 * j + 150;
        // The ordinal is printed for empty lines too and runs on across pages: page index 1 begins
        // with 17.
        lista.Add(120, y1, Tekst(printer, QString::number(k).rightJustified(2, u' ')));
        if (RvMaPole(ADane, 1321, k))
            lista.Add(190, y1, IPtr<IRvSheetItemPrinter>(new TRvDocSMGS2015ZalNrWagonuPrintItem(printer, ADane, 1321, uint16_t(k), 2)));
        for (const TKolumna& c : kWiersz)
            pole(c.X, c.Druga ? y2 : y1, c.Grupa, k);
        sztuki += RvSMGS2015ZalLiczba(ADane, 1346, k);
        masa += RvSMGS2015ZalLiczba(ADane, 1347, k);
        masa2 += RvSMGS2015ZalLiczba(ADane, 2335, k);
    }
    auto suma = [](int64_t v) { return QString::number(v).rightJustified(8, u' '); };
    lista.Add(1140, 1640, Tekst(printer, suma(sztuki)));
    lista.Add(1280, 1640, Tekst(printer, suma(masa)));
    // The second mass gets its row when above 0, and the grand total also needs (2336, 1) above 0:
    // masses 1200 and 300 then print 1200, 300 and 1500 below one another.
    if (masa2 > 0) {
        lista.Add(1280, 1705, Tekst(printer, suma(masa2)));
        if (RvSMGS2015ZalLiczba(ADane, 2336, 1) > 0)
            lista.Add(1280, 1740, Tekst(printer, suma(masa + masa2)));
    }
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        lista.Add(120, 1780, Tekst(printer, margines));
    return IPtr<IRvSheetPrintEngine>(engine.get());
}
