// A CIM arrival record as the CIM 2006 letter and its wagon list.

#include "enote/sheets/uELPConverterCIMArrival.h"
#include <gtest/gtest.h>

namespace {

// One run of a converter, for the letter or for the wagon list, whose sheet and warnings are then
// examined. The order of the members matters: they are initialised as declared, and conv is built
// from utils and collector.
template <class TConverter>
struct TArrivalRun {
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPForeignRubricTemplate, kSupplementarySheetLineLen)};
    IPtr<TConverter> conv{new TConverter(utils, collector)};
    typename TConverter::TSheet sheet;

    // The stream that Execute writes to is dropped at the end of the constructor. The checks read
    // the sheet taken from the binding, which is fetched after Execute has run.
    explicit TArrivalRun(const THbELPPrzybycieCIMDane& AData)
    {
        TMemoryStream m;
        conv->Execute(AData, m);
        sheet = conv->ShtBinding()->GetSheet();
    }
    // The section number comes before the text, so one comparison of lists covers the number of
    // warnings, their order and their content.
    QStringList Warnings() const
    {
        QStringList r;
        for (const TELPConverterWarning& w : conv->GetWarnings())
            r << QStringLiteral("%1:%2").arg(w.Section).arg(w.Text);
        return r;
    }
};
using TLetterRun = TArrivalRun<TELPConverterCIMArrival>;
using TListRun = TArrivalRun<TELPConverterCIMArrivalEnclosure>;

// The goods are numbered from 1 and weigh 1000 times their number, so a name or a mass found on a
// row tells which of them landed there. The wagon's own Netto stays unset.
THbELPPrzybycieCIMZalacznikWagon Wagon(const QString& ANumer, int AGoods = 0, const QString& AOpis = QString())
{
    THbELPPrzybycieCIMZalacznikWagon w;
    w.Numer = ANumer;
    w.Opis = AOpis;
    w.Osie = QStringLiteral("4");
    for (int g = 0; g < AGoods; ++g)
        w.Towary << THbELPPrzybycieCIMZalacznikTowar{QStringLiteral("Towar %1").arg(g + 1), QString(), false,
                                                      QString::number(1000 * (g + 1))};
    return w;
}

// Empty wagons of one row each, so that the next wagon starts at ARow.
THbELPPrzybycieCIMDane StartingAt(int ARow)
{
    // Makes ARow - 1 wagons: StartingAt(40) gives W1 to W39 on rows 1 to 39.
    THbELPPrzybycieCIMDane d;
    d.ZalacznikObecny = true;
    for (int i = 1; i < ARow; ++i)
        d.Zalacznik.Wagony << Wagon(QStringLiteral("W%1").arg(i));
    return d;
}

// Rows count from 1, which leaves 0 free to mean that the wagon is not on the list.
int RowOf(const TListRun& ARun, const QString& ANumer)
{
    const auto s = ARun.sheet->GetWagonyNumer();
    for (int j = 1; j <= s->MaxCount(); ++j)
        if (s->GetItems(j) == ANumer)
            return j;
    return 0;
}

} // namespace

TEST(ELPCIMArrivalList, AWagonBlockNeverStraddlesAPage)
{
    // A page holds 45 rows, so row 46 opens the second one. A block is the wagon's row plus one
    // row for each of its goods. From row 37 ten rows would end on 46, so the whole block moves;
    // from row 36 they end on 45 and it stays.
    const struct {
        int start, goods;
        const char* opis;
        int row;
    } cases[] = {
        {40, 9, "Opis", 46},  // ten lines from row 40 end on row 49: the next page
        {36, 9, "Opis", 36},  // ten lines from row 36 end on row 45: they stay
        {36, 9, "", 36},      // no description: the wagon's row and nine goods rows
        {37, 9, "", 46},
        {45, 0, "", 45},
    };
    for (const auto& c : cases) {
        THbELPPrzybycieCIMDane d = StartingAt(c.start);
        d.Zalacznik.Wagony << Wagon(QStringLiteral("BLOCK"), c.goods, QString::fromUtf8(c.opis));
        d.Zalacznik.Wagony << Wagon(QStringLiteral("NEXT"));
        const TListRun r(d);
        EXPECT_EQ(RowOf(r, QStringLiteral("BLOCK")), c.row) << c.start << " " << c.opis;
        // The description shares the wagon's row and adds none of its own. A block moved to row 46
        // with nine goods puts the next wagon on row 56.
        EXPECT_EQ(RowOf(r, QStringLiteral("NEXT")), c.row + 1 + c.goods) << c.start;
        EXPECT_TRUE(r.Warnings().isEmpty());
    }
}

TEST(ELPCIMArrivalList, AWagonBeyondTheLastRowIsNamedInOneWarning)
{
    // The list ends at row 180, which is four pages of 45. W180 takes the last row and W181 is
    // left out.
    THbELPPrzybycieCIMDane d = StartingAt(182);  // wagons W1 .. W181
    const TListRun r(d);
    EXPECT_EQ(r.sheet->GetWagonyNumer()->GetItems(180), QStringLiteral("W180"));
    EXPECT_EQ(RowOf(r, QStringLiteral("W181")), 0);
    EXPECT_EQ(r.Warnings(), QStringList{QStringLiteral("0:Przekroczono maksymalną ilość linii wykazu wagonów CIM.")});
    // a wagon longer than the pages left: no row beyond the list, named once
    THbELPPrzybycieCIMDane e = StartingAt(91);
    // With its 100 goods the wagon needs 101 rows and fits no page. It is still moved once, from
    // row 91 to the top of the last page at row 136; goods n then stands on row 136 + n, so Towar
    // 44 is on row 180 and the rest is dropped.
    e.Zalacznik.Wagony << Wagon(QStringLiteral("LAST"), 100);
    const TListRun s(e);
    EXPECT_EQ(RowOf(s, QStringLiteral("LAST")), 136);
    EXPECT_EQ(s.sheet->GetWagonyTowarOpis()->GetItems(180), QStringLiteral("Towar 44"));
    EXPECT_FALSE(s.sheet->GetSheetData()->ContainsKey(QStringLiteral("NAZWA____181")));
    EXPECT_EQ(s.Warnings(), QStringList{QStringLiteral("0:Przekroczono maksymalną ilość linii wykazu wagonów CIM.")});
}

TEST(ELPCIMArrivalList, AxlesMassesGoodsAndTheirCodes)
{
    THbELPPrzybycieCIMDane d;
    d.ZalacznikObecny = true;
    // This wagon takes rows 1 to 3: its own with the description, then one for each of the two
    // goods.
    THbELPPrzybycieCIMZalacznikWagon loaded = Wagon(QStringLiteral("L"), 2, QStringLiteral("Blachy"));
    loaded.Netto = QStringLiteral("3000");
    loaded.NHM = QStringLiteral("720851");
    loaded.Towary[1].RID = true;
    loaded.Towary[1].NHM = QStringLiteral("720825");
    loaded.Towary[1].Nazwa.clear();  // a code without a text still ends its first row
    d.Zalacznik.Wagony << loaded << Wagon(QStringLiteral("E"));
    const TListRun r(d);
    const auto opis = r.sheet->GetWagonyTowarOpis();
    EXPECT_EQ(r.sheet->GetWagonyOsie()->GetItems(1), QStringLiteral("4"));
    // Masses are right-aligned in seven characters.
    EXPECT_EQ(r.sheet->GetWagonyMasaLadunku()->GetItems(1), QStringLiteral("   3000"));
    // The code begins after 74 characters, so the text in front is filled up with blanks. Row 3
    // keeps the same place for its code with no text at all, while row 2 has no code and gets no
    // filling.
    EXPECT_EQ(opis->GetItems(1), QStringLiteral("Blachy").leftJustified(74, u' ') + QStringLiteral("720851"));
    EXPECT_EQ(opis->GetItems(2), QStringLiteral("Towar 1"));
    EXPECT_EQ(r.sheet->GetWagonyMasaLadunku()->GetItems(2), QStringLiteral("   1000"));
    EXPECT_EQ(opis->GetItems(3), QString(74, u' ') + QStringLiteral("720825"));
    EXPECT_EQ(r.sheet->GetWagonyMasaLadunku()->GetItems(3), QStringLiteral("   2000"));
    EXPECT_EQ(r.sheet->GetWagonyTowarRID()->GetItems(3), QStringLiteral("X"));
    EXPECT_EQ(r.sheet->GetWagonyTowarRID()->GetItems(2), QString());
    EXPECT_EQ(RowOf(r, QStringLiteral("E")), 4);
    EXPECT_EQ(r.sheet->GetWagonyOsie()->GetItems(4), QStringLiteral(" 4")) << "an empty wagon's axles after a blank";
}

TEST(ELPCIMArrivalList, HeadingBoxes)
{
    THbELPPrzybycieCIMDane d;
    d.ZalacznikObecny = true;
    d.List.PrzyjecieMiesiac = QStringLiteral("3");
    d.List.PrzyjecieDzien = QStringLiteral("15");
    d.List.PrzyjecieGodzina = QStringLiteral("10:40");
    d.Zalacznik.DrogiPrzewozu << THbELPPrzybycieCIMDrogaOdcinek{QStringLiteral("PL"), QStringLiteral("Kunowice")}
                              << THbELPPrzybycieCIMDrogaOdcinek{QStringLiteral("DE"), QStringLiteral("Oderbrücke")};
    d.Zalacznik.WystawieniePrzewoznikKod = QStringLiteral("2151");
    d.Zalacznik.WystawieniePrzewoznikNazwa = QStringLiteral("PKP CARGO");
    const TListRun r(d);
    // A month of one digit gets a blank in front, not a zero.
    EXPECT_EQ(r.sheet->GetPrzesylkaPrzyjecieData()->GetItems(1), QStringLiteral(" 3-15 10:40"));
    // Each leg fills 40 characters, which puts the next one at a fixed place. The semicolon
    // follows a leg that has another after it and counts among the 40.
    const QString route = r.sheet->GetDrogaPrzewozu()->GetItems(1);
    EXPECT_EQ(route, QStringLiteral("PL - Kunowice;").leftJustified(40, u' ') +
                         QStringLiteral("DE - Oderbrücke").leftJustified(40, u' '));
    EXPECT_EQ(r.sheet->GetWystawienieMiejsceData()->GetItems(3), QStringLiteral("2151 PKP CARGO"));
}

TEST(ELPCIMArrivalLetter, TheWagonBox)
{
    // The wagon box is free text. Its number is what stands before the first blank, so "wg wykazu
    // wagonowego" leaves "wg". Tare and axles are taken only from behind their labels: 23800 after
    // TARA: is a tare, the bare 23800 in the last row is not.
    const struct {
        const char* value;
        const char* dane;
        const char* tara;
        const char* osie;
    } cases[] = {
        {"315154520123", "315154520123", "", ""},
        {"wg wykazu wagonowego", "wg", "", ""},
        {"315154520123 TARA:23800;oś:4 gr:C4", "315154520123", "23800", "4"},
        {"315154520123 23800 oś:4", "315154520123", "", "4"},
    };
    for (const auto& c : cases) {
        THbELPPrzybycieCIMDane d;
        d.List.WagonNumer = QString::fromUtf8(c.value);
        const TLetterRun r(d);
        EXPECT_EQ(r.sheet->GetWagonDane()->GetItems(1), QString::fromUtf8(c.dane)) << c.value;
        EXPECT_EQ(r.sheet->GetWagonTara()->GetItems(1), QString::fromUtf8(c.tara)) << c.value;
        EXPECT_EQ(r.sheet->GetWagonOsie()->GetItems(1), QString::fromUtf8(c.osie)) << c.value;
    }
}

TEST(ELPCIMArrivalLetter, CodesMarksAndTheSupplementarySheet)
{
    THbELPPrzybycieCIMDane d;
    d.List.ListCUV = true;
    d.List.Rub14_1 = QStringLiteral("3");
    d.List.Rub14_2 = QStringLiteral("DBC 80");
    d.List.KodFrankowania[0] = QStringLiteral("1");
    d.List.KodFrankowania[1] = QStringLiteral("12");
    d.List.KodFrankowaniaPrzezKraj = QStringLiteral("8");
    d.List.KodFrankowaniaPrzezPrzejscie = QStringLiteral("Oderbrücke");
    d.List.MiejsceWydaniaStacjaKrajNr = QStringLiteral("8");
    d.List.MiejsceWydaniaStacjaNr = QStringLiteral("123456");
    {
        const TLetterRun r(d);
        EXPECT_EQ(r.sheet->GetCUV()->GetItems(1), QStringLiteral("X"));
        EXPECT_EQ(r.sheet->GetCIM()->GetItems(1), QString());
        // Code and text are joined again with the three blanks that the reader of box 14 splits
        // at.
        EXPECT_EQ(r.sheet->GetWarunkiHandloweNumer()->GetItems(1), QStringLiteral("3   DBC 80"));
        // Codes are right-aligned in two characters and joined without a separator: "1" and "12"
        // give " 112". The country numbers in the next two checks are padded in the same way.
        EXPECT_EQ(r.sheet->GetFrankowanieKody()->GetItems(2), QStringLiteral(" 112"));
        EXPECT_EQ(r.sheet->GetFrankowanieKody()->GetItems(3), QStringLiteral(" 8Oderbrücke"));
        EXPECT_EQ(r.sheet->GetStacjaPrzeznaczeniaNr()->GetItems(1), QStringLiteral(" 8123456"));
        EXPECT_EQ(r.sheet->GetArkuszUzupelniajacy()->GetText(), QString());
    }
    // Nine characters are replaced by nine, so the text keeps its length of 2000 but gains blanks
    // between words. It is too long for its box, and the remainder goes to the supplementary
    // sheet.
    d.List.TowarOpis = QString(2000, u'x').replace(QStringLiteral("xxxxxxxxx"), QStringLiteral("towar xxx"));
    const TLetterRun r(d);
    const QString supplementary = r.collector->Text();
    // The goods text has no digits, so the 21 is added to it on the way to the collector.
    EXPECT_TRUE(supplementary.contains(QStringLiteral("21"))) << supplementary.toStdString();
    // The box on the letter must carry exactly what the collector gathered; in the short record
    // above it was empty.
    EXPECT_EQ(r.sheet->GetArkuszUzupelniajacy()->GetText(), supplementary);
}
