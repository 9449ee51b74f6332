/*
 * Runs the text helpers over tables of input and expected output, both read as UTF-8 so that
 * Polish letters compare correctly. The country lookup works on a fake dictionary, which notes the
 * index it was asked for and applies the caller's predicate itself. The test can then tell rows
 * dropped by the predicate from rows dropped by the lookup.
 */
#include "enote/model/uELPTextUtils.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

struct TCase {
    const char* input;
    const char* expected;
};

TEST(ELPTextUtils, ShipmentIdFormat)
{
    const TCase cases[] = {
        {"", ""},
        {"12-345678 9012/34-56-7890", "12-345678-9012-34-56-7890"},  // 20 digits among other characters
        {"12345678", "12-345678-"},                                 // first two groups and the dash after them
        {"123456789012345678901", "12-345678-9012-34-56-78901"},     // the 21st digit appended
        {"abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShipmentIdFormat(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(ELPTextUtils, TextRemoveParenthesized)
{
    // Blanks are tidied along with the brackets: "  a  (b)  c  " gives "a c", trimmed at both ends
    // and with single blanks inside.
    const TCase cases[] = {
        {"Towar (uwaga), (druga) dalej", "Towar dalej"},  // joined brackets and the comma between them
        {"Oświadczenie (uwaga).", "Oświadczenie."},      // remark and blank before the full stop
        {"Tekst (bez końca", "Tekst (bez końca"},        // no ")" after the "("
        {"(a)(b) tekst", "tekst"},
        {"raz (x) dwa (y) trzy", "raz dwa trzy"},
        {"  a  (b)  c  ", "a c"},
        {"bez nawiasów", "bez nawiasów"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextRemoveParenthesized(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

struct TGeneralItem {
    QString code;
    QString name;
};
struct TCountryItem {
    QString code;
    QString name;
    QString symbol;
};
struct TFakeDictionaries {
    QList<TGeneralItem> items;
    // Starts at -1, so the check for index 7 can pass only if the lookup really asked.
    int askedIndex = -1;
    QList<TGeneralItem> GeneralData(int AIndex, const std::function<bool(const TGeneralItem&)>& APredicate)
    {
        askedIndex = AIndex;
        QList<TGeneralItem> r;
        for (const auto& i : items)
            if (APredicate(i))
                r.append(i);
        return r;
    }
};

TEST(ELPTextUtils, CountriesFromDictionary)
{
    TFakeDictionaries d;
    d.items = {{"616", " Polska (PL) "}, {"276", "Niemcy"}, {"000", "()"}, {"999", "Stary (XX)"}, {"1", "(AB)"}};
    auto notOld = [](const TGeneralItem& i) { return i.code != QLatin1String("999"); };

    // Of the five rows the predicate drops 999, and the true flag drops "Niemcy", which has no
    // brackets; 616, 000 and 1 remain, in dictionary order.
    auto withCodes = CountriesFromDictionary<TCountryItem>(d, std::function<bool(const TGeneralItem&)>(notOld), true);
    EXPECT_EQ(d.askedIndex, 7);
    ASSERT_EQ(withCodes.size(), 3);
    EXPECT_EQ(withCodes[0].code, "616");
    EXPECT_EQ(withCodes[0].name, "Polska");
    EXPECT_EQ(withCodes[0].symbol, "PL");
    EXPECT_EQ(withCodes[1].name, "");  // "()" alone: empty name, empty code
    EXPECT_EQ(withCodes[1].symbol, "");
    EXPECT_EQ(withCodes[2].name, "");  // one bracketed word: its inside is the code
    EXPECT_EQ(withCodes[2].symbol, "AB");

    // With false, names without brackets stay too, with an empty symbol, so four rows pass.
    auto all = CountriesFromDictionary<TCountryItem>(d, std::function<bool(const TGeneralItem&)>(notOld), false);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[1].name, "Niemcy");
    EXPECT_EQ(all[1].symbol, "");

    d.items = {{"276", "Niemcy"}};
    EXPECT_TRUE((CountriesFromDictionary<TCountryItem>(d, std::function<bool(const TGeneralItem&)>(notOld), true)).isEmpty());
}

} // namespace
