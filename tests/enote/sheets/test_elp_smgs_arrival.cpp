// An SMGS arrival record as the SMGS 2015 letter and its annex.

#include "enote/sheets/uELPConverterSMGSArrival.h"
#include <gtest/gtest.h>

namespace {

template <class TConverter>
struct TArrivalRun {
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen)};
    // Takes utils and collector from the members above, so those must stay declared before it. The
    // collector is also kept for the tests, which read the supplementary text from it directly.
    IPtr<TConverter> conv{new TConverter(utils, collector)};
    typename TConverter::TSheet sheet;

    explicit TArrivalRun(const THbELPPrzybycieSMGSDane& AData)
    {
        TMemoryStream m;
        conv->Execute(AData, m);
        sheet = conv->ShtBinding()->GetSheet();
    }
    // Flattens each warning to "section:text" so that a whole list can be compared at once. The
    // text is filled in last, so a "%" inside it is not taken for a place.
    QStringList Warnings() const
    {
        QStringList r;
        for (const TELPConverterWarning& w : conv->GetWarnings())
            r << QStringLiteral("%1:%2").arg(w.Section).arg(w.Text);
        return r;
    }
};
using TLetterRun = TArrivalRun<TELPConverterSMGSArrival>;
using TAnnexRun = TArrivalRun<TELPConverterSMGSArrivalEnclosure>;

// Pieces and mass are passed as text, which lets a test give an empty or non-numeric value.
THbELPPrzybycieSMGSTowar Goods(const QString& AOpis, const QString& APieces, const QString& AMass)
{
    THbELPPrzybycieSMGSTowar t;
    t.Opis = AOpis;
    t.IloscSztuk = APieces;
    t.Netto = AMass;
    return t;
}

} // namespace

TEST(ELPSMGSArrivalLetter, CarriersBeyondTheTableGoUnderBox22)
{
    THbELPPrzybycieSMGSDane d;
    // Each carrier gets its own station codes, s*10 for the start and s*10+1 for the end, so a
    // value in the wrong row is easy to trace: carrier 6 has 60 and 61.
    for (int s = 1; s <= 7; ++s)
        d.List.Odcinki << THbELPPrzybycieSMGSOdcinek{QStringLiteral("Przewoźnik %1").arg(s), QStringLiteral("Od %1").arg(s),
                                                     QStringLiteral("%1").arg(s * 10), QStringLiteral("Do %1").arg(s),
                                                     QStringLiteral("%1").arg(s * 10 + 1)};
    const TLetterRun r(d);
    // A carrier takes two rows, so the sixth starts at 2*6-1 = 11. Its end station and that
    // station's code stand on the second row, 12.
    EXPECT_EQ(r.sheet->GetPrzewoznicyNazwa()->GetItems(11), QStringLiteral("Przewoźnik 6"));
    EXPECT_EQ(r.sheet->GetPrzewoznicyOdcinki()->GetItems(12), QStringLiteral("Do 6"));
    EXPECT_EQ(r.sheet->GetPrzewoznicyStacje()->GetItems(12), QStringLiteral("61"));
    const QString supplementary = r.collector->Text();
    // The seventh carrier has no rows left and is written out in full, name, section and codes
    // together. The check uses contains because a heading may stand before it.
    EXPECT_TRUE(supplementary.contains(QStringLiteral("Перевозчики/Przewoźnicy: Przewoźnik 7\r\n"
                                                      "Участки от/до / Odcinki od/do: Od 7/Do 7\r\n"
                                                      "Коды станций/Kody stacji: 70/71")))
        << supplementary.toStdString();
    EXPECT_FALSE(supplementary.contains(QStringLiteral("Przewoźnik 6")));
    EXPECT_EQ(r.sheet->GetArkuszDodatkowy()->GetText(), supplementary);
}

TEST(ELPSMGSArrivalLetter, GoodsRowStepsAndGoodsBeyondTheMassRows)
{
    THbELPPrzybycieSMGSDane d;
    // Sixteen entries of one line each. The last has a row for its description but none for its
    // mass, so its figures must go to the supplementary sheet.
    for (int g = 1; g <= 16; ++g)
        d.List.Towary << Goods(QStringLiteral("Towar %1").arg(g), g == 16 ? QStringLiteral("7") : QString(),
                               QString::number(g * 100));
    d.List.Towary[14].IloscSztuk.clear();
    {
        const TLetterRun r(d);
        EXPECT_EQ(r.sheet->GetTowarMasa()->GetItems(15), QStringLiteral("      1500"));
        EXPECT_EQ(r.sheet->GetTowar()->GetItems(16), QStringLiteral("Towar 16"));
        const QString supplementary = r.collector->Text();
        EXPECT_TRUE(supplementary.contains(QStringLiteral("17")) && supplementary.contains(QStringLiteral("1600")))
            << supplementary.toStdString();
        EXPECT_TRUE(supplementary.contains(QStringLiteral("7")));
    }
    // three description lines each: pieces and mass on each entry's first row
    THbELPPrzybycieSMGSDane e;
    // The words have 60, 60 and 10 letters, so the text breaks at its spaces into three lines.
    // Entry g then starts at row 3(g-1)+1, that is 1, 4 and 7.
    const QString three = QString(u'x').repeated(60) + u' ' + QString(u'y').repeated(60) + u' ' + QString(u'z').repeated(10);
    for (int g = 1; g <= 3; ++g)
        e.List.Towary << Goods(three, QString::number(g), QString::number(g * 1000));
    const TLetterRun s(e);
    EXPECT_EQ(s.sheet->GetTowar()->GetItems(4), QString(u'x').repeated(60));
    EXPECT_EQ(s.sheet->GetTowarIloscSztuk()->GetItems(1).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(s.sheet->GetTowarIloscSztuk()->GetItems(4).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(s.sheet->GetTowarMasa()->GetItems(7).trimmed(), QStringLiteral("3000"));
    // The rows that carry on a description have no mass, so a figure is not printed twice for one
    // entry.
    EXPECT_EQ(s.sheet->GetTowarMasa()->GetItems(2), QString());
}

TEST(ELPSMGSArrivalLetter, WagonRowsStationsAndWagonsBeyondTheBox)
{
    THbELPPrzybycieSMGSDane d;
    // Only the digits of a station number reach the sheet, so spaces and hyphens in the record do
    // not matter: "51 080-7" becomes 510807.
    d.List.StacjaNadaniaNr = QStringLiteral("51 080-7");
    d.List.StacjaPrzeznaczeniaNr = QStringLiteral("70 0001");
    THbELPPrzybycieSMGSWagon bare, described;
    bare.Numer = QStringLiteral("A");
    described.Numer = QStringLiteral("B");
    // The supplier's 44 characters need two rows of their own. The wagons then start at 1, at 1+2
    // = 3 and at 3+3 = 6.
    described.DostawcaOpis = QString(u'd').repeated(44);
    described.Kolej = QStringLiteral("PKP");
    d.List.Wagony << bare << described << bare;
    {
        const TLetterRun r(d);
        EXPECT_EQ(r.sheet->GetStacjaNadaniaNumer()->GetItems(1), QStringLiteral("510807"));
        EXPECT_EQ(r.sheet->GetStacjaPrzeznaczenia()->GetItems(1), QStringLiteral("700001"));
        EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(1), QStringLiteral("A"));
        EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(3), QStringLiteral("B")) << "a bare wagon takes two rows";
        EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(6), QStringLiteral("A")) << "two description rows: three rows";
        // The format stays 1 with three wagons, because this letter lists them in its own box,
        // where the shipment letter refers to the annex.
        EXPECT_EQ(r.sheet->GetWagonyFormat()->GetItems(1), QStringLiteral("1"));
        EXPECT_TRUE(r.Warnings().isEmpty());
    }
    d.List.Wagony << bare << bare;  // the fifth wagon would start on row 10 of 8
    const TLetterRun r(d);
    // The fourth wagon starts at 6+2 = 8, the last row, and is still written.
    EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(8), QStringLiteral("A"));
    // The warning gives the count of the record first, then the four wagons that found a row.
    EXPECT_EQ(r.Warnings(), QStringList{QStringLiteral("0:Ilość wagonów 5 na liście przekracza dopuszczalną ilość: 4")});
}

TEST(ELPSMGSArrivalAnnex, WagonsWithAndWithoutGoods)
{
    THbELPPrzybycieSMGSDane d;
    // The consignment number comes from the letter's part of the record, while the wagons below
    // come from the annex part.
    d.List.IdentyfikacjaNumerNadania = QStringLiteral("40321");
    THbELPPrzybycieSMGSWagon loaded, empty;
    loaded.Numer = QStringLiteral("335144101234");
    loaded.DostawcaOpis = QStringLiteral("P/П");
    loaded.Kolej = QStringLiteral("PKP");
    // Goods of one wagon are summed into a single row: 25000 + 5000 = 30000 for the mass, and 12
    // pieces, since "x" is no number and adds nothing.
    loaded.Towary << Goods(QStringLiteral("Mocznik"), QStringLiteral("12"), QStringLiteral("25000"))
                  << Goods(QStringLiteral("Saletra"), QStringLiteral("x"), QStringLiteral("5000"));
    empty.Numer = QStringLiteral("335144105678");
    empty.Kolej = QStringLiteral("RZD");
    d.Zalacznik.Wagony << loaded << empty;
    const TAnnexRun r(d);
    EXPECT_EQ(r.sheet->GetPrzesylkaNr()->GetItems(1), QStringLiteral("40321"));
    EXPECT_EQ(r.sheet->GetWagonNumer()->GetItems(1), QStringLiteral("335144101234"));
    EXPECT_EQ(r.sheet->GetWagonLadunekIlosc()->GetItems(1), QStringLiteral("      12"));
    EXPECT_EQ(r.sheet->GetWagonLadunekMasa()->GetItems(1), QStringLiteral("   30000"));
    EXPECT_EQ(r.sheet->GetWagonOpis()->GetItems(1), QStringLiteral("P/П PKP Mocznik Saletra"));
    // A wagon without goods gets printed zeros, where the shipment annex leaves these fields out.
    EXPECT_EQ(r.sheet->GetWagonLadunekIlosc()->GetItems(2), QStringLiteral("       0"));
    EXPECT_EQ(r.sheet->GetWagonLadunekMasa()->GetItems(2), QStringLiteral("       0"));
    // Supplier, railway and goods are joined by spaces even when a part is empty, so both
    // separators remain around "RZD".
    EXPECT_EQ(r.sheet->GetWagonOpis()->GetItems(2), QStringLiteral(" RZD "));
}
