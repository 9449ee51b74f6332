// A domestic arrival record as the LP letter and its wagon enclosure.

#include "enote/sheets/uELPConverterCountryArrival.h"
#include <gtest/gtest.h>

namespace {

// Runs one domestic arrival record through two converters: the letter, with four wagon rows, and
// the wagon enclosure, with seventy. TArrivalRun converts in its constructor and keeps the filled
// sheet, so a test builds a record, creates a run and compares boxes, collected overflow text and
// warnings. Tests change the same record between runs, and a new run starts with its own converter
// and collector. The letter takes its wagons from Wagony and the enclosure from ZalacznikWagony.
template <class TConverter>
struct TArrivalRun {
    IPtr<IShtBindingDocumentSectionUtils> utils{new TShtBindingDocumentSectionStdUtils()};
    IPtr<IRvSupplementarySheetData> collector{
        new TRvSupplementarySheetData(kELPCountryRubricTemplate, kSupplementarySheetLineLen)};
    // Built from utils and collector, so it has to be declared after both.
    IPtr<TConverter> conv{new TConverter(utils, collector)};
    typename TConverter::TSheet sheet;

    explicit TArrivalRun(const THbELPPrzybycieListKrajDane& AData)
    {
        // Execute needs a stream to write to, but the tests ignore its contents and take the sheet
        // from the converter's binding once Execute has returned.
        TMemoryStream m;
        conv->Execute(AData, m);
        sheet = conv->ShtBinding()->GetSheet();
    }
    QStringList Warnings() const
    {
        QStringList r;
        // The text is inserted last, so a percent sign inside a warning cannot be taken for a
        // placeholder. A result looks like "12:Ilość wagonów...".
        for (const TELPConverterWarning& w : conv->GetWarnings())
            r << QStringLiteral("%1:%2").arg(w.Section).arg(w.Text);
        return r;
    }
    QString Field(const QString& AName) const { return sheet->GetSheetData()->Value(AName); }
};
using TLetterRun = TArrivalRun<TELPConverterCountryArrival>;
using TEnclosureRun = TArrivalRun<TELPConverterCountryArrivalEnclosure>;

// The values are picked to show conversion: the tare has a letter prefix, the load limit a decimal
// comma, and the axle count and mass are shorter than their boxes.
THbELPPrzybycieListKrajWagonDane Wagon(const QString& ANumer)
{
    THbELPPrzybycieListKrajWagonDane w;
    w.Numer = ANumer;
    w.Tara = QStringLiteral("S-12345");
    w.GranicaObc = QStringLiteral("64,5");
    w.LiczbaOsi = QStringLiteral("4");
    w.TowarMasaNadawcy = QStringLiteral("59200");
    return w;
}

} // namespace

TEST(ELPCountryArrivalLetter, WagonsAndTheirMarks)
{
    THbELPPrzybycieListKrajDane d;
    d.Wagony << Wagon(QStringLiteral("335154520123")) << Wagon(QStringLiteral("335154520786"));
    d.WagonyTaraSprawdzona = true;
    {
        const TLetterRun r(d);
        EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(1), QStringLiteral("335154520123"));
        // "S-12345" loses its prefix and is right-aligned to six characters. In the same way the
        // axle count is padded to two and the consignor's mass to seven.
        EXPECT_EQ(r.sheet->GetWagonMasa()->GetItems(1), QStringLiteral(" 12345"));
        // The limit is written in tenths without a separator, so "64,5" becomes "645".
        EXPECT_EQ(r.sheet->GetWagonGranicaObciazenia()->GetItems(1), QStringLiteral("645"));
        EXPECT_EQ(r.sheet->GetWagonOsie()->GetItems(2), QStringLiteral(" 4"));
        EXPECT_EQ(r.sheet->GetTowarMasaNadawcy()->GetItems(2), QStringLiteral("  59200"));
        // A checked tare puts the crosses in one box and leaves the other empty. Clearing the flag
        // swaps them, as the next run shows.
        EXPECT_EQ(r.sheet->GetWagonTaraZBelki()->GetItems(1), QStringLiteral("XXXX"));
        EXPECT_EQ(r.sheet->GetWagonTaraSprawdzona()->GetItems(1), QString());
        // The record built here does not set this code, yet the letter prints it.
        EXPECT_EQ(r.sheet->GetKodBDO()->GetItems(1), QStringLiteral("000000758"));
        EXPECT_EQ(r.sheet->GetArkuszUzupelniajacy()->GetText(), QString());
        EXPECT_TRUE(r.Warnings().isEmpty());
    }
    d.WagonyTaraSprawdzona = false;
    {
        const TLetterRun r(d);
        EXPECT_EQ(r.sheet->GetWagonTaraZBelki()->GetItems(1), QString());
        EXPECT_EQ(r.sheet->GetWagonTaraSprawdzona()->GetItems(1), QStringLiteral("XXXX"));
    }
    d.Zalacznik = true;
    const TLetterRun r(d);
    // The reference runs across two boxes: its first 12 characters fill the wagon number and the
    // final "a" lands in the mass box. Row 2 still shows the second wagon.
    EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(1), QStringLiteral("wg załącznik"));
    EXPECT_EQ(r.sheet->GetWagonMasa()->GetItems(1), QStringLiteral("a"));
    EXPECT_EQ(r.sheet->GetWagonyLiczbaLiniiPelnych()->GetItems(1), QStringLiteral("4"));
    EXPECT_EQ(r.sheet->GetWagonyLiczbaLiniiUTI()->GetItems(1), QStringLiteral("0"));
    EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(2), QStringLiteral("335154520786"));
    // Joining the two texts checks in one comparison that both boxes are empty.
    EXPECT_EQ(r.sheet->GetWagonTaraZBelki()->GetItems(1) + r.sheet->GetWagonTaraSprawdzona()->GetItems(1), QString());
}

TEST(ELPCountryArrivalLetter, MoreWagonsThanTheFormHasRowsAreNamedNotWritten)
{
    THbELPPrzybycieListKrajDane d;
    for (int i = 1; i <= 5; ++i)
        d.Wagony << Wagon(QStringLiteral("W%1").arg(i));
    const TLetterRun r(d);
    EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(4), QStringLiteral("W4"));
    // Asks the raw data for the name a fifth row would have, to prove that no such field was
    // created.
    EXPECT_FALSE(r.sheet->GetSheetData()->ContainsKey(QStringLiteral("NUM_WAGONU5")));
    // 12 is the section number; the text gives the total of 5 wagons and the limit of 4.
    EXPECT_EQ(r.Warnings(), QStringList{QStringLiteral("12:Ilość wagonów 5 na liście przekracza dopuszczalną ilość: 4")});
}

TEST(ELPCountryArrivalLetter, StationsPartiesAndWhatOverflows)
{
    THbELPPrzybycieListKrajDane d;
    d.StacjaNadaniaNumer = QStringLiteral("51 123456");
    d.StacjaNadaniaNazwa = QStringLiteral("Sosnowiec");
    d.NumerNadania = QStringLiteral("40123");
    QString party;
    // Nine pieces of 41 characters make 369, enough to overflow both the consignee's and the
    // consignor's box.
    for (int i = 1; i <= 9; ++i)
        party += QStringLiteral("Wiersz numer %1 adresu odbiorcy przesyłki ").arg(i);
    d.OdbiorcaDane = party;
    d.NadawcaDane = party;
    d.NadawcaRegon = QStringLiteral("276543210");
    d.OplatyPlatnik = QStringLiteral("XX dodatkowy płatnik");
    d.OplatyNadawca = QStringLiteral("X");
    const TLetterRun r(d);
    EXPECT_EQ(r.sheet->GetStacjaNadania()->GetItems(1), QStringLiteral("51 123456"));
    // The station name is padded to 30 characters and the sending number to 15, so the number
    // starts at a fixed column.
    EXPECT_EQ(r.sheet->GetStacjaNadania()->GetItems(2),
              QStringLiteral("Sosnowiec").leftJustified(30, u' ') + QStringLiteral("40123").leftJustified(15, u' '));
    EXPECT_TRUE(r.sheet->GetOdbiorca()->GetItems(2).endsWith(kELPCountryRestOfTextSuffix))
        << r.sheet->GetOdbiorca()->GetItems(2).toStdString();
    EXPECT_EQ(r.sheet->GetNadawca()->GetItems(3), QStringLiteral("276543210"));
    // a one-character mark gets what fits; only its rest is collected
    EXPECT_EQ(r.sheet->GetPlatnosci()->GetItems(6), QStringLiteral("X"));
    EXPECT_EQ(r.sheet->GetPlatnosci()->GetItems(2), QStringLiteral("X"));
    const QString supplementary = r.collector->Text();
    EXPECT_TRUE(supplementary.contains(QStringLiteral("Rubryka nr 10: "))) << supplementary.toStdString();
    EXPECT_TRUE(supplementary.contains(QStringLiteral("Rubryka nr 9: "))) << "the consignor's rest is kept too";
    EXPECT_TRUE(supplementary.contains(QStringLiteral("Rubryka nr 17: ")));
    // The mark box keeps the first "X" of "XX dodatkowy płatnik" and the collector gets the
    // remainder. The check after this one makes sure that the first character is not repeated
    // there.
    EXPECT_TRUE(supplementary.contains(QStringLiteral("X dodatkowy płatnik")));
    EXPECT_FALSE(supplementary.contains(QStringLiteral("XX dodatkowy")));
    // The sheet's own supplementary box has to carry the whole collected text, with the rest from
    // all three rubrics.
    EXPECT_EQ(r.sheet->GetArkuszUzupelniajacy()->GetText(), supplementary);
}

TEST(ELPCountryArrivalEnclosure, LinesTaresAndTheHeading)
{
    THbELPPrzybycieListKrajDane d;
    d.Zalacznik = true;
    d.ZalacznikSymbol = QStringLiteral("51");
    d.ZalacznikStacjaNadaniaNumer = QStringLiteral("51 123-456");
    d.ZalacznikNumerNadania = QStringLiteral("x-123-4");
    // 71 lines are one more than the enclosure has rows, and only the first has a tare with a
    // letter prefix.
    for (int j = 1; j <= 71; ++j) {
        THbELPPrzybycieListKrajZalacznikWagon l;
        l.Wagon.Numer = QStringLiteral("W%1").arg(j);
        l.Wagon.Tara = j == 1 ? QStringLiteral("S-23800") : QStringLiteral("23800");
        l.Wagon.GranicaObc = QStringLiteral("C");
        l.TowarNazwa = QStringLiteral("Koks");
        d.ZalacznikWagony << l;
    }
    const TEnclosureRun r(d);
    // The part up to the first hyphen is dropped, so "x-123-4" gives "123-4". A number without a
    // hyphen gives an empty box, as the second run shows.
    EXPECT_EQ(r.sheet->GetListNadanieNr()->GetItems(1), QStringLiteral("123-4"));
    // The space and the hyphen are removed from "51 123-456".
    EXPECT_EQ(r.sheet->GetListStacjaNadaniaNr()->GetItems(1), QStringLiteral("51123456"));
    // The enclosure splits "S-23800" in two: the letter goes to the kind box and the digits,
    // aligned to six, to the mass box. A tare without a prefix leaves the kind box empty.
    EXPECT_EQ(r.sheet->GetWagonMasaRodzaj()->GetItems(1), QStringLiteral("S"));
    EXPECT_EQ(r.sheet->GetWagonMasa()->GetItems(1), QStringLiteral(" 23800"));
    EXPECT_EQ(r.sheet->GetWagonMasaRodzaj()->GetItems(2), QString());
    // A short limit is centred in six characters. The odd blank goes to the right: two before "C"
    // and three after.
    EXPECT_EQ(r.sheet->GetWagonGranicaObciazenia()->GetItems(1), QStringLiteral("  C   "));
    EXPECT_EQ(r.sheet->GetWagonNr()->GetItems(70), QStringLiteral("W70"));
    EXPECT_EQ(r.sheet->GetWagonOpis()->GetItems(70), QStringLiteral("Koks"));
    // The enclosure reports under section 2403, where the letter uses 12 for the same message.
    EXPECT_EQ(r.Warnings(),
              QStringList{QStringLiteral("2403:Ilość wagonów 71 na liście przekracza dopuszczalną ilość: 70")});
    d.ZalacznikNumerNadania = QStringLiteral("123");
    // With a single line left the row limit is not exceeded, so the second run must give no
    // warnings.
    d.ZalacznikWagony.resize(1);
    const TEnclosureRun s(d);
    EXPECT_EQ(s.sheet->GetListNadanieNr()->GetItems(1), QString());
    EXPECT_TRUE(s.Warnings().isEmpty());
}
