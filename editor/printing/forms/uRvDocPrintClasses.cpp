/*
 * Holds the helpers shared by the printed layouts: reading a field's text, turning text into
 * amounts and back, and laying out a table of positions. RvUlozPozycje expands each table row into
 * lines, skips those the document's structure lacks, and adds one print item per remaining line to
 * the engine. Missing data is tolerated throughout: an absent field reads as empty text and an
 * unreadable amount as a default Currency.
 */
#include "editor/printing/forms/uRvDocPrintClasses.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"
#include "platform/rtl/Format.h"

bool RvMaPole(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr)
{
    return ADane && ADane->StructInfo() && ADane->StructInfo()->FindElem(AGrupa, ANr);
}

QString RvTekstPola(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr)
{
    if (!RvMaPole(ADane, AGrupa, ANr))
        return QString();
    QString t = ADane->GetStr(AGrupa, ANr);
    // Zero characters become blanks before the trim, so those at the end of the text are cut off
    // as well.
    t.replace(QChar(0), u' ');
    return RvTrimRight(t);
}

Currency RvKwota(const QString& ATekst)
{
    QString t = ATekst.trimmed();
    // "12,50" reads as 12.5. Text with a thousands separator fails to parse, since "1,234.50"
    // turns into "1.234.50", and gives the default amount.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? Currency::FromDouble(v) : Currency();
}

QString RvWzorSumy(Currency AWartosc)
{
    int64_t r = AWartosc.Raw() % Currency::Scale;
    if (r == 0)
        return QStringLiteral(",0");
    // Trailing zeros of the four-digit fraction are dropped, but at least two places are kept:
    // 12.5 has the fraction 5000 and gets ",0.00", while 1.125 has 1250 and gets ",0.000". The
    // fraction is not zero here, so the loop ends.
    int miejsca = 4;
    while (r % 10 == 0) {
        r /= 10;
        --miejsca;
    }
    return QStringLiteral(",0.") + QString(std::max(2, miejsca), u'0');
}

QString RvTekstSumy(Currency AWartosc)
{
    return FormatCurr(RvWzorSumy(AWartosc), AWartosc);
}

void RvUlozPozycje(TRvDocPrintEngine& AEngine, std::span<const TRvPozycjaUkladu> AUklad, IPtr<IRvSheetPrinter> APrinter,
                   TRvDokDane* ADane, const TRvPozycjaSpecjalna& ASpecjalna, int32_t ADx, int32_t ADy)
{
    // The driver is asked at most once per call, and only if a present line uses
    // kUstawieniaECLub10; the answer then serves the remaining rows.
    bool ecZnany = false, ec = false;
    auto eliteCondensed = [&] {
        if (!ecZnany) {
            IPtr<IRvAppPrintDriverSupports> s = APrinter->GetPrintDriverSupport();
            ec = s && s->SupportsCodeSelectEliteCondensed();
            ecZnany = true;
        }
        return ec;
    };
    for (const TRvPozycjaUkladu& p : AUklad) {
        int k = 0;
        for (int linia = p.Od; linia <= p.Do; linia += std::max<int>(1, p.Co), ++k) {
            if (!RvMaPole(ADane, p.Grupa, linia))
                continue;
            const int32_t x = ADx + p.X + k * p.KrokX;
            const int32_t y = ADy + p.Y + k * p.KrokY;
            int32_t ust = p.Ustawienia;
            if (ust == kUstawieniaECLub10)
                ust = eliteCondensed() ? -4 : 10;
            IPtr<IRvSheetItemPrinter> item;
            switch (p.Rodzaj) {
            case TRvRodzajPozycji::Pole:
                item = IPtr<IRvSheetItemPrinter>(
                    new TRvDocSectionLinePrintItem(APrinter, ADane, p.Grupa, uint16_t(linia), ust, {poWithCR}));
                break;
            case TRvRodzajPozycji::PoleAuto:
                item = IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(APrinter, ADane, p.Grupa, uint16_t(linia),
                                                                                ust, {poWithCR, poEliteCondensedAuto}));
                break;
            case TRvRodzajPozycji::AutoBezCR:
                item = IPtr<IRvSheetItemPrinter>(
                    new TRvDocSectionLinePrintItem(APrinter, ADane, p.Grupa, uint16_t(linia), ust, {poEliteCondensedAuto}));
                break;
            case TRvRodzajPozycji::Odstepy:
                item = IPtr<IRvSheetItemPrinter>(
                    new TRvDocSectionLineSeparatedPrintItem(APrinter, ADane, p.Grupa, uint16_t(linia), ust, p.Odstep));
                break;
            case TRvRodzajPozycji::Specjalna:
                // Without a callback, or when it returns null, the line is left out of the print
                // list.
                if (ASpecjalna)
                    item = ASpecjalna(p, uint16_t(linia));
                break;
            }
            if (item)
                AEngine.PrintInfoList().Add(x, y, item);
        }
    }
}
