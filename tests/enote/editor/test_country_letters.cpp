// The countries of the carrier's general dictionary with their letter codes
// (name and code split from "Polska (PL)"), as the letter-code finder the
// program registers answers them.
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/model/uELPTextUtils.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An empty end date means no end, so a country made without one passes the validity predicate.
TELPDictionaryGeneralItem Country(const char* code, const char* name, const char* end = "")
{
    TELPDictionaryGeneralItem g;
    g.code = code;
    g.name = name;
    g.validityDateEnd = end;
    return g;
}

class CountryLetters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The raw pointer gives the update methods; the interface reference taken on the next line
        // owns the object, so store is usable only while data holds it.
        store = new THbELPDictionariesFolderData(dir.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs));
        data = IPtr<IELPDictionariesData>(store);
        // Covers a name without letters, one padded with spaces, a country ended in 1993 and empty
        // brackets.
        store->GeneralUpdate(dgCountries,
                             {Country("616", "Polska (PL)"), Country("900", "Kosowo"),
                              Country("276", " Niemcy (DE) "), Country("200", "Czechosłowacja (CS)", "1993-01-01"),
                              Country("001", "()")},
                             EncodeDate(2024, 3, 7));
    }
    void TearDown() override { GlobalContainer().Clear(); }
    QTemporaryDir dir;
    THbELPDictionariesFolderData* store = nullptr;  // held by data
    IPtr<IELPDictionariesData> data;
};

TEST_F(CountryLetters, NamesSplitFromTheirLetterCodesInDictionaryOrder)
{
    const auto valid = TELPDictionaryGeneralItem::PredicateForDate(EncodeDate(2024, 3, 7));
    // Without brackets there are no letters, so 900 drops out when only lettered countries are
    // asked for. Empty brackets count as letters: 001 stays in, with name and symbol both blank.
    // Padding is trimmed, giving 276|Niemcy|DE, and 200 is dropped by the predicate in both cases.
    const struct {
        bool onlyWithLetters;
        QStringList expected;  // code|name|symbol
    } cases[] = {
        {true, {"616|Polska|PL", "276|Niemcy|DE", "001||"}},
        {false, {"616|Polska|PL", "900|Kosowo|", "276|Niemcy|DE", "001||"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const auto& country : CountriesFromDictionary(data, valid, c.onlyWithLetters))
            got << country.code + u'|' + country.name + u'|' + country.symbol;
        EXPECT_EQ(got, c.expected) << c.onlyWithLetters;
    }
    // no predicate: the ended country is there too
    EXPECT_EQ(CountriesFromDictionary(data, {}, true).size(), 4);
    // The update replaces all five countries with one that has no letters, which leaves nothing to
    // list.
    store->GeneralUpdate(dgCountries, {Country("900", "Kosowo")}, EncodeDate(2024, 3, 7));
    EXPECT_TRUE(CountriesFromDictionary(data, valid, true).isEmpty());
}

TEST_F(CountryLetters, TheProgramsLetterCodeFinder)
{
    // The container's services look in the same folder the fixture's store wrote to, which is how
    // the finder sees these countries.
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(
        IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
    RegisterHbELPPKPCargoTypes();
    RegisterHbELPPKPCargoUITypes();
    auto finder = GlobalContainer().Resolve<IHbELPFinderNameByCode>(QStringLiteral("ELP_FINDER_COUNTRIES_SYMBOL"));
    const struct {
        const char* code;
        bool found;
        const char* symbol;
    } cases[] = {
        {"616", true, "PL"},
        {"276", true, "DE"},
        {"900", false, ""},  // no letter code: not among the letter countries
        {"200", false, ""},  // no longer valid
        {"PL", false, ""},   // keyed by the dictionary code, not by the letters
    };
    for (const auto& c : cases) {
        // Starts as "?" to show that a failed lookup sets the result to an empty string and does
        // not just leave it alone.
        QString symbol = QStringLiteral("?");
        EXPECT_EQ(finder->FindNameByCode(QString::fromLatin1(c.code), symbol), c.found) << c.code;
        EXPECT_EQ(symbol, QString::fromLatin1(c.symbol)) << c.code;
    }
    // an update reaches the finder through the program's refresh group
    store->GeneralUpdate(dgCountries, {Country("900", "Kosowo (XK)")}, EncodeDate(2024, 3, 7));
    // The finder resolved earlier is asked again, not a new one: 900 had no letters at the first
    // lookup and answers XK after the refresh.
    GlobalContainer().Resolve<IELPDictionariesDataRefreshProcess>()->Execute();
    QString symbol;
    EXPECT_TRUE(finder->FindNameByCode(QStringLiteral("900"), symbol));
    EXPECT_EQ(symbol, QStringLiteral("XK"));
}

TEST_F(CountryLetters, AMissingCountriesDictionaryIsReportedByTheLetterFinder)
{
    // SetUp has already written this folder, so it must go before the finder looks. The missing
    // dictionary raises an exception at the lookup, unlike an unknown code, which only returns
    // false.
    ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/ELP")).removeRecursively());
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(
        IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
    RegisterHbELPPKPCargoTypes();
    RegisterHbELPPKPCargoUITypes();
    auto finder = GlobalContainer().Resolve<IHbELPFinderNameByCode>(QStringLiteral("ELP_FINDER_COUNTRIES_SYMBOL"));
    QString symbol;
    EXPECT_THROW(finder->FindNameByCode(QStringLiteral("616"), symbol), EELPDictionaryNotFound);
}

} // namespace
