// Texts the converters make of commodity lines, packages, seals, technical
// protection and intermodal units.

#include "enote/sheets/uELPConverterData.h"
#include <gtest/gtest.h>

// Pins down, mostly with tables of inputs and expected results, the texts and grouping keys that
// the converters put on sheets. The cases go from small to large: joining a text with its foreign
// form, merging several descriptions, the keys of a commodity line, groups of lines and packages
// by those keys, then seals, technical protection and a whole intermodal unit. Exact blanks and
// separators matter throughout, as the results are compared character by character. The unit test
// uses two small finders in place of dictionaries.
TEST(ShtConverterTexts, FormatTextForeign)
{
    // Both parts are trimmed, and the slash depends on the foreign part alone: without one there
    // is no slash, while an empty text with a foreign part still gives a leading slash.
    struct Case {
        QString text, foreign, expected;
    } cases[] = {
        {QStringLiteral(" Koks "), QString(), QStringLiteral("Koks")},
        {QStringLiteral("Koks"), QStringLiteral("Koks DE"), QStringLiteral("Koks/Koks DE")},
        {QStringLiteral(" Koks "), QStringLiteral("Koks DE "), QStringLiteral("Koks/Koks DE")},
        {QString(), QStringLiteral("Koks DE"), QStringLiteral("/Koks DE")},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTextForeign(c.text, c.foreign), c.expected) << c.text.toStdString();
}

TEST(ShtConverterTexts, TowarOpisJoinWritesTheCommonWordsOnce)
{
    // The result reads as the first text, one blank, and then, for each later text, a blank and
    // what follows the common words, if that remainder is new. So a lone text ends in a blank, and
    // the first remainder comes after two. In the Rura case the common word is Rura: miedziana is
    // added, Stalowa too because it differs in case from stalowa, and the second miedziana is
    // dropped.
    struct Case {
        QStringList texts;
        QString expected;
    } cases[] = {
        {{}, QString()},
        {{QStringLiteral("Węgiel kamienny  ")}, QStringLiteral("Węgiel kamienny ")},
        {{QStringLiteral("Węgiel kamienny"), QStringLiteral("Węgiel brunatny")},
         QStringLiteral("Węgiel kamienny  brunatny")},
        {{QStringLiteral("Węgiel kamienny"), QStringLiteral("Węgiel kamienny")}, QStringLiteral("Węgiel kamienny ")},
        {{QStringLiteral("Koks"), QStringLiteral("Węgiel")}, QStringLiteral("Koks  Węgiel")},
        // the remainders once each, in order, case kept
        {{QStringLiteral("Rura stalowa"), QStringLiteral("Rura miedziana"), QStringLiteral("Rura Stalowa"),
          QStringLiteral("Rura miedziana")},
         QStringLiteral("Rura stalowa  miedziana Stalowa")},
        // a shorter text that the first starts with
        {{QStringLiteral("Rura stalowa gięta"), QStringLiteral("Rura stalowa")}, QStringLiteral("Rura stalowa gięta ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TowarOpisJoin(c.texts), c.expected) << c.texts.join(u'|').toStdString();
}

TEST(ShtConverterTexts, CommodityNamesAndKeys)
{
    TELPConverterCargoData nhm;
    nhm.NHMNazwa = QStringLiteral("Węgiel");
    nhm.NHMNazwaObcy = QStringLiteral("Kohle");
    nhm.NHMPozycja = QStringLiteral("27011210");
    nhm.InfoDodatkowe = QStringLiteral(" luzem ");
    // A copy that differs only in the dangerous-goods name, so the different answers below come
    // from that field alone.
    TELPConverterCargoData rid = nhm;
    rid.RIDNazwa = QStringLiteral("UN 1202 Olej napędowy");
    EXPECT_FALSE(nhm.RID());
    EXPECT_TRUE(rid.RID());
    // The dangerous-goods name goes before the commodity name when it is filled, although the
    // latter is still set.
    EXPECT_EQ(rid.TowarNazwa(), QStringLiteral("UN 1202 Olej napędowy"));
    // the foreign name falls back on its own emptiness
    EXPECT_EQ(rid.TowarNazwaObcy(), QStringLiteral("Kohle"));
    // Three views of one line: the grouping key joins name and foreign name with a blank, the
    // second key is the code alone, and the description uses a slash and adds the trimmed extra
    // information after a semicolon.
    EXPECT_EQ(TELPConverterCargoData::GroupByPozycja(nhm), QStringLiteral("Węgiel Kohle"));
    EXPECT_EQ(TELPConverterCargoData::GroupByPozycjaNHM(nhm), QStringLiteral("27011210"));
    EXPECT_EQ(TELPConverterCargoData::GroupByOpis(nhm, QString()), QStringLiteral("Węgiel/Kohle; luzem"));
    // A given package text goes in front; an empty one, as above, leaves no separator behind.
    EXPECT_EQ(TELPConverterCargoData::GroupByOpis(nhm, QStringLiteral("2x")), QStringLiteral("2x; Węgiel/Kohle; luzem"));
    EXPECT_EQ(nhm.TowarOpakowaniaOpisSuma(), QString());

    // Of the types shown, 02 adds the kind of scale and its foreign name to the key, trimmed and
    // in lower case, so spelling differences don't split a group. Type 01 leaves them out even
    // when they are filled, so such lines fall together whatever the scale. The type itself is put
    // in lower case too: AB gives ab.
    struct Case {
        QString typ, wagi, obcy, key;
    } weights[] = {
        {QStringLiteral("02"), QStringLiteral(" Wagowa "), QStringLiteral("Waage"), QStringLiteral("02|wagowa|waage")},
        {QStringLiteral("01"), QStringLiteral("Wagowa"), QStringLiteral("Waage"), QStringLiteral("01")},
        {QStringLiteral("AB"), QString(), QString(), QStringLiteral("ab")},
    };
    for (const Case& c : weights) {
        TELPConverterCargoData l;
        l.WazenieTyp = c.typ;
        l.WazenieTypWagi = c.wagi;
        l.WazenieTypWagiObcy = c.obcy;
        EXPECT_EQ(TELPConverterCargoData::GroupByWeightMethod(l), c.key);
    }
}

TEST(ShtConverterTexts, GroupsComeInTheOrderTheirKeysFirstOccur)
{
    // The types come as 03, 01, 03. Sorted groups would begin with 01; the expected order begins
    // with 03, which also takes in the third line.
    TELPConverterCargoData a, b, c;
    a.WazenieTyp = QStringLiteral("03");
    b.WazenieTyp = QStringLiteral("01");
    c.WazenieTyp = QStringLiteral("03");
    // The second package of this line shares code and names with the only package of line c, so
    // those two meet in one group though they belong to different lines.
    a.Opakowania = {{QStringLiteral("BX"), 2, QStringLiteral("Skrzynia"), QString()},
                    {QStringLiteral("PL"), 1, QStringLiteral("Paleta"), QString()}};
    c.Opakowania = {{QStringLiteral("PL"), 5, QStringLiteral("Paleta"), QString()}};
    // The groups hold pointers to the lines passed in and not copies, so the lines have to outlive
    // the result.
    const auto w = TELPConverterCargoData::TowaryWazenia({&a, &b, &c});
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].first, QStringLiteral("03"));
    EXPECT_EQ(w[0].second, (QList<const TELPConverterCargoData*>{&a, &c}));
    EXPECT_EQ(w[1].second, (QList<const TELPConverterCargoData*>{&b}));
    const auto p = TELPConverterCargoData::TowaryOpakowania({&a, &b, &c});
    ASSERT_EQ(p.size(), 2);
    // The key is code, name and foreign name; the last is empty here, which leaves the closing
    // bar.
    EXPECT_EQ(p[0].first, QStringLiteral("BX|Skrzynia|"));
    EXPECT_EQ(p[1].first, QStringLiteral("PL|Paleta|"));
    ASSERT_EQ(p[1].second.size(), 2);
    // Quantities are kept per package and not added up: the group holds a's package with 1 and
    // then c's with 5.
    EXPECT_EQ(p[1].second[1]->Ilosc, 5);
}

TEST(ShtConverterTexts, Seals)
{
    TELPConverterSealsData s;
    TELPSealsDictionary d;
    EXPECT_EQ(s.EnclosureText(d), QString());
    // Adding a mark again raises its count: AB gets 1 and later 2, which makes 3 in the text
    // below.
    TELPConverterSealsData::SealAdd(d, QStringLiteral("AB"), 1);
    TELPConverterSealsData::SealAdd(d, QStringLiteral("XY"), 2);
    TELPConverterSealsData::SealAdd(d, QStringLiteral("AB"), 2);
    EXPECT_EQ(s.EnclosureText(d), QStringLiteral("3szt.AB, 2szt.XY"));
    // Counts pieces, 3 + 2, and not the two different marks.
    EXPECT_EQ(TELPConverterSealsData::SealsCount(d), 5);
}

// Name, number and count are written in each case, even a count of 0, while mass and volume appear
// only when given.
TEST(ShtConverterTexts, TechnicalProtectionDescription)
{
    struct Case {
        int ilosc;
        double masa;
        QString pojemnosc;
        QString expected;
    } cases[] = {
        {0, 0, QString(), QStringLiteral("Kłonica, N1, szt./st.0")},
        {2, 12.5, QString(), QStringLiteral("Kłonica, N1, szt./st.2, 12,5[kg]")},
        {2, 12.345, QString(), QStringLiteral("Kłonica, N1, szt./st.2, 12,35[kg]")},
        {1, 0, QStringLiteral("1,5"), QStringLiteral("Kłonica, N1, szt./st.1, 1,5[m³]")},
        {1, 0, QStringLiteral("3,04"), QStringLiteral("Kłonica, N1, szt./st.1, 3[m³]")},
        {1, 0, QStringLiteral("ok. 3"), QStringLiteral("Kłonica, N1, szt./st.1, ok. 3[m³]")},
    };
    for (const Case& c : cases) {
        TELPConverterTechnicalProtectionData t;
        t.Nazwa = QStringLiteral("Kłonica");
        t.Numer = QStringLiteral("N1");
        t.Ilosc = c.ilosc;
        t.Masa = Currency::FromDouble(c.masa);
        t.Pojemnosc = c.pojemnosc;
        EXPECT_EQ(t.GenerujOpis(), c.expected);
    }
}

namespace {
// Knows the single code K and gives it a name in two languages, enough to check both halves of the
// unit's description.
class TKindFinder : public TInterfacedObject, public virtual IHbELPFinderGeneralItemByCode {
public:
    bool FindItemByCode(const QString& code, TELPDictionaryGeneralItem& item) override
    {
        // The item is emptied before the code is checked, so a miss can't leave the values of an
        // earlier hit with the caller.
        item = {};
        if (code != QStringLiteral("K"))
            return false;
        item.code = "K";
        item.name = "Kontener";
        item.nameDe = "Container";
        return true;
    }
};
// Knows the single length code 40; any other code is a miss that returns an emptied item.
class TLengthFinder : public TInterfacedObject, public virtual IHbELPFinderUTICodeLengthItemByCode {
public:
    bool FindItemByCode(const QString& code, TELPDictionaryUTILengthCodeItem& item) override
    {
        item = {};
        if (code != QStringLiteral("40"))
            return false;
        item.code = code;
        item.name = QStringLiteral("40 stóp");
        return true;
    }
};
} // namespace

TEST(ShtConverterTexts, IntermodalUnit)
{
    TELPConverterUTIData u(IPtr<IHbELPFinderUTICodeLengthItemByCode>(new TLengthFinder()),
                           IPtr<IHbELPFinderGeneralItemByCode>(new TKindFinder()));
    u.Rodzaj = QStringLiteral("K");
    u.KodDlugosci = QStringLiteral("40");
    u.NHM = QStringLiteral("99210000");
    // The weight of the unit itself, which must stay out of the net mass checked further down.
    u.Masa = 3800;
    EXPECT_EQ(u.GenerujOpis(), QStringLiteral("Kontener/Container, 40 stóp"));
    // A unit without cargo lines counts as empty even though it has a weight and a commodity code
    // of its own.
    EXPECT_FALSE(u.PredicateLadowny());

    // The unit takes over the line and hands back a plain pointer, through which the test goes on
    // filling it. That pointer has to stay good when a second line is added, as the list below
    // confirms.
    auto* first = u.AddCargo(std::make_unique<TELPConverterCargoData>());
    first->Masa = 12000;
    auto* second = u.AddCargo(std::make_unique<TELPConverterCargoData>());
    second->Masa = 500;
    second->RIDNazwa = QStringLiteral("UN 1202");
    // 12000 + 500, without the unit's own 3800.
    EXPECT_EQ(u.MasaNetto(), 12500);
    EXPECT_TRUE(u.PredicateLadowny());
    // One dangerous line out of two is enough.
    EXPECT_TRUE(u.PredicateLadunekRID());

    // The unit comes first, as a cargo line made from its own code and weight, followed by the
    // very objects added above and not copies of them.
    const auto all = u.CargoListWithUTI();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]->NHMPozycja, QStringLiteral("99210000"));
    EXPECT_EQ(all[0]->Masa, 3800);
    EXPECT_EQ(all[1], first);
    EXPECT_EQ(all[2], second);

    u.Rodzaj = QStringLiteral("X");
    u.KodDlugosci = QStringLiteral("20");
    // Neither code is known to the finders now, so the description is empty, with no stray slash
    // or comma.
    EXPECT_EQ(u.GenerujOpis(), QString());
}
