// The CIM dictionaries of the data folder: keys, languages, and what a
// missing file answers.

#include "CimRun.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include <gtest/gtest.h>

// The numeric code is turned into a four-digit key before the search, so 51 becomes "0051" and
// reaches the first row. The row keyed "51" is bait: if the number were ever looked up unpadded,
// the name would come back as "never found".
TEST(ELPCIMDictionaries, RICSCarriersAreLookedUpByFourDigits)
{
    QTemporaryDir dir;
    TRvRICSCariersData rics(DictionaryFactory(WriteDictionary(dir, "uic.xml", "Kod;Kraj;Nazwa;Symbol",
                                                              {"0051;PL;PKP S.A.;PKP", "2151;PL;PKP CARGO S.A.;PKPC",
                                                               "51;XX;never found;X"})));
    EXPECT_EQ(TRvRICSCariersData::Key(51), "0051");
    EXPECT_EQ(rics.ShortName(51), "PKP");
    EXPECT_EQ(rics.CountrySymbol(51), "PL");
    EXPECT_EQ(rics.Name(2151), "PKP CARGO S.A.");
    EXPECT_EQ(rics.ShortName(2151), "PKPC");
    // A negative code and a code without a row both answer with an empty string, so callers can
    // print the result without checking it first.
    EXPECT_EQ(rics.ShortName(-1), "") << "an unreadable code";
    EXPECT_EQ(rics.ShortName(80), "");
}

// The three-letter language picks the name column and its case does not matter: "51" with "Ger"
// reads nazwa_de and gives "Polen". An unknown country, an unsupported language such as "fra" and
// an empty language all give an empty name instead of falling back to another column.
TEST(ELPCIMDictionaries, CountriesByLanguage)
{
    QTemporaryDir dir;
    TELPCIMCountriesData countries(DictionaryFactory(WriteDictionary(
        dir, "kraje.xml", "SYMBOL_CYFR;nazwa_pl;nazwa_de;nazwa_en", {"51;Polska;Polen;Poland", "80;Niemcy;Deutschland;Germany"})));
    struct Case {
        const char* code;
        const char* language;
        const char* name;
    } cases[] = {
        {"80", "eng", "Germany"}, {"80", "ENG", "Germany"}, {"51", "pol", "Polska"}, {"51", "Ger", "Polen"},
        {"54", "eng", ""},        {"51", "fra", ""},        {"51", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countries.Name(c.code, c.language), QString::fromUtf8(c.name)) << c.code << " " << c.language;
}

// One border point code has a different name for each entry administration: 358010 is "Kunowice"
// under 51 and "Frankfurt (Oder)" under 80. Matching on the code alone would print the name from
// the wrong side of the border.
TEST(ELPCIMDictionaries, BorderPointsNeedBothKeys)
{
    QTemporaryDir dir;
    IPtr<IELPCIMBorderPointsData> points = TestBorderPoints(dir);
    EXPECT_EQ(points->Nazwa("358010", "51"), "Kunowice");
    EXPECT_EQ(points->Nazwa("358010", "80"), "Frankfurt (Oder)");
    EXPECT_EQ(points->Nazwa("358010", "54"), "") << "known under other entry administrations only";
    EXPECT_EQ(points->Nazwa("358011", "51"), "");
    // Repeats the first query after two that found nothing, so a range or position left over from
    // a failed search would show up here.
    EXPECT_EQ(points->Nazwa("358010", "51"), "Kunowice") << "the last range does not stick";
}

TEST(ELPCIMDictionaries, AMissingFileKnowsNothing)
{
    QTemporaryDir dir;
    // The temporary directory is new and empty, so this path cannot exist when the four
    // dictionaries are built.
    const QString missing = dir.filePath("none.xml");
    TELPCIMBorderPointsData points(DictionaryFactory(missing));
    TELPCIMCarriersData carriers(DictionaryFactory(missing));
    TELPCIMCountriesData countries(DictionaryFactory(missing));
    TRvRICSCariersData rics(DictionaryFactory(missing));
    EXPECT_EQ(points.Nazwa("358010", "51"), "");
    EXPECT_EQ(carriers.Name("2151"), "");
    EXPECT_EQ(countries.Name("51", "eng"), "");
    EXPECT_EQ(rics.ShortName(2151), "");
    // Checked after the look-ups, so a file created either on construction or on the first query
    // would be caught.
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a look-up never makes the file";
}

// The shipped starter sets as the data folder holds them.
TEST(ELPCIMDictionaries, TheShippedFilesAnswer)
{
    // Reads the real data files under the build directory, so the Dane folder must be there before
    // the test runs, and a change to the rows queried below has to be matched here.
    const QDir dane(QStringLiteral(CARV_BINARY_DIR "/Dane"));
    TRvRICSCariersData rics(DictionaryFactory(dane.filePath("UIC_Przewoznicy.xml")));
    EXPECT_EQ(rics.ShortName(2151), "PKPC");
    TELPCIMCountriesData countries(DictionaryFactory(dane.filePath("ELPCIM_Kraje.xml")));
    EXPECT_EQ(countries.Name("80", "ger"), "Deutschland");
    TELPCIMBorderPointsData points(DictionaryFactory(dane.filePath("ELPCIM_PunktyGraniczne.xml")));
    EXPECT_EQ(points.Nazwa("358010", "51"), "Kunowice");
    TELPCIMCarriersData carriers(DictionaryFactory(dane.filePath("ELPCIM_Przewoznicy.xml")));
    EXPECT_EQ(carriers.Name("2151"), "PKP CARGO S.A.");
}

// The CIM code of a consignor statement comes from the item's codeCIM of
// the carrier's general dictionary of statements.
TEST(ELPCIMDictionaries, StatementCimCodeFromTheCarriersDictionary)
{
    QTemporaryDir dir;
    // The raw pointer is kept for GeneralUpdate, which is called on the folder store itself, while
    // the finder gets the same object through its interface.
    auto* store = new THbELPDictionariesFolderData(dir.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs));
    IPtr<IELPDictionariesData> data(store);
    TELPDictionaryGeneralItem s1, s2;
    s1.code = "S1";
    s1.codeCIM = "CIM-7";
    s1.name = "Plomby";
    s2.code = "S2";
    s2.name = "Bez kodu CIM";
    store->GeneralUpdate(dgStatements, {s1, s2}, EncodeDate(2026, 12, 1));
    IPtr<TELPCIMStatementCIMCodeFinder> finder(new TELPCIMStatementCIMCodeFinder(data));
    // A fixed clock, later than the dictionary's date of 1 December 2026, keeps the result
    // independent of the day the test runs.
    finder->SetClock([] { return EncodeDate(2026, 12, 28); });
    QString code;
    EXPECT_TRUE(finder->FindNameByCode("S1", code));
    EXPECT_EQ(code, "CIM-7");
    // S2 exists but has no codeCIM: the answer is true with an empty code. The variable still held
    // "CIM-7" from S1, so this also proves that the output is overwritten. Callers must not take
    // an empty code for a missing statement.
    EXPECT_TRUE(finder->FindNameByCode("S2", code));
    EXPECT_EQ(code, "");
    EXPECT_FALSE(finder->FindNameByCode("S3", code));
    // silent: a store without the dictionary finds nothing and raises nothing
    QTemporaryDir empty;
    IPtr<TELPCIMStatementCIMCodeFinder> none(new TELPCIMStatementCIMCodeFinder(IPtr<IELPDictionariesData>(
        new THbELPDictionariesFolderData(empty.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs)))));
    EXPECT_FALSE(none->FindNameByCode("S1", code));
}
