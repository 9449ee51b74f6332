#include "editor/printing/forms/uRvDocWykazR2xPrintBD.h"

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole;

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

struct TKolumna {
    uint16_t Grupa;
    int16_t X, DY, Ustawienia;
};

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

QString TRvDocPrintWykazR27BellerFactory::TekstIlosci(TRvDokDane* ADane)
{
    QString t;
    if (FOptions->SumaWagonow())
        t += QString::number(Liczba(ADane, 369)) + u'/';
    if (FOptions->SumaWagonowProznych())
        t += QString::number(Liczba(ADane, 370)) + u'/';
    if (FOptions->SumaWagonowLadownych())
        t += QString::number(Liczba(ADane, 431));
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
    if (FOptions->ObslugiRozszerzone()) {
        RvUlozPozycje(*engine, kObslugiRozszerzone, printer, ADane);
    } else {
        RvUlozPozycje(*engine, kObslugi, printer, ADane);
        static const char* const rzymskie[] = {"V", "VI", "VII", "VIII"};
        static const int32_t miejsca[][2] = {{60, 475}, {60, 510}, {340, 475}, {340, 510}};
        for (int32_t n = 5; n <= 8; ++n) {
            if (!RvMaPole(ADane, 362, n) || RvTekstPola(ADane, 362, n).isEmpty())
                continue;
            const int32_t x = miejsca[n - 5][0], y = miejsca[n - 5][1];
            lista.Add(x, y, Tekst(printer, QStringLiteral("%1.g.").arg(QLatin1String(rzymskie[n - 5])), 9));
            lista.Add(x + 100, y, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(printer, ADane, 362, uint16_t(n), 1, {poWithCR})));
        }
    }
    for (int32_t n = 1; n <= Wagonow; ++n)
        for (const TKolumna& k : kWiersz)
            if (RvMaPole(ADane, k.Grupa, n))
                lista.Add(k.X, WierszY(n) + k.DY, IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(
                                                      printer, ADane, k.Grupa, uint16_t(n), k.Ustawienia, {poWithCR})));
    lista.Add(510, 2750, Tekst(printer, TekstIlosci(ADane), 9));
    RvUlozPozycje(*engine, kStopka, printer, ADane);
    auto* info = dynamic_cast<IRvDocPrintOptionsInfoLegacy*>(FDocOptions.get());
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        lista.Add(70, 2980, Tekst(printer, margines, 9));
    return IPtr<IRvSheetPrintEngine>(engine.get());
}
