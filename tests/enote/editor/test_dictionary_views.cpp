// The carrier dictionaries as the editors' data sets: the program's named
// factories over a fixture store, each view's filter and converters, a bad
// row left out, and the refresh after an update.
#include "../service/ProfileFolders.h"
#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/data/HbDataSetPersistent.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Only the code, the Polish name and the dates are set. The codes per form and the German and
// Russian names stay empty, so each test fills in just what its view selects or shows.
TELPDictionaryGeneralItem General(const char* code, const char* name, const char* begin = "2000-01-01",
                                  const char* end = "2999-12-31")
{
    TELPDictionaryGeneralItem g;
    g.code = code;
    g.name = name;
    g.validityDateBegin = begin;
    g.validityDateEnd = end;
    return g;
}

class DictionaryViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GlobalContainer().RegisterInstance<ICommonParametryPliki>(
            IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
        store = GlobalContainer().Resolve<IELPDictionariesDataUpdate>();
    }
    void TearDown() override
    {
        // The data sets go first, while the services behind them are still registered.
        owned.clear();
        GlobalContainer().Clear();
    }
    // Makes a new data set at each call, so a view opened after an update shows it without a
    // refresh. It gets no owner, so owned must hold it; the returned pointer stays good as the
    // vector grows, because only the unique_ptr moves.
    TDataSet* Open(const char* view)
    {
        auto factory = GlobalContainer().Resolve<IHbDataSetFactory>(QString::fromLatin1(view));
        owned.emplace_back(factory->CreateDataSet(nullptr));
        TDataSet* ds = owned.back().get();
        EXPECT_FALSE(ds->Active());
        ds->Open();
        return ds;
    }
    // Every row as its fields joined with "|".
    static QStringList Rows(TDataSet* ds)
    {
        QStringList rows;
        // Walks the cursor to the end, so the record the data set stood on is lost. A field
        // without a value gives an empty part, as in "BG|Worek|".
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList row;
            for (TField* f : ds->FieldList())
                row << f->AsString();
            rows << row.join(u'|');
        }
        return rows;
    }
    QStringList View(const char* view) { return Rows(Open(view)); }

    QTemporaryDir dir;
    IPtr<IELPDictionariesDataUpdate> store;
    std::vector<std::unique_ptr<TDataSet>> owned;
};

TEST_F(DictionaryViews, StatementsByTheCodeOfTheirFormWithPlaceholdersRenumbered)
{
    // Each item carries the code of one form only, so it must show in that form's view and in
    // neither of the others. Placeholders are renumbered from 1 in order of appearance, each
    // language for itself: [Dane3] and [Dane7] become [Dane1] and [Dane2], while [Daten4] becomes
    // [Daten1].
    auto domestic = General("1", "Towar [Dane3] w ilości [Dane7]");
    domestic.codeCountry = "K1";
    domestic.nameDe = "Ware [Daten2]";
    auto foreignOnly = General("2", "Tylko CIM [Dane2]");
    foreignOnly.codeCIM = "C2";
    foreignOnly.nameDe = "Nur CIM [Daten4]";
    auto russian = General("3", "Tylko SMGS");
    russian.codeSMGS = "S3";
    russian.nameRu = "Только [Данные5]";
    store->GeneralUpdate(dgStatements, {domestic, foreignOnly, russian}, Date());

    EXPECT_EQ(View("DSF_ELP_COUNTRY_STATEMENTS"), QStringList({"K1|Towar [Dane1] w ilości [Dane2]"}));
    EXPECT_EQ(View("DSF_ELP_CIM_STATEMENTS"), QStringList({"2|Tylko CIM [Dane1]|Nur CIM [Daten1]|C2"}));
    EXPECT_EQ(View("DSF_ELP_SMGM_STATEMENTS"), QStringList({"S3|Tylko SMGS|Только [Данные1]"}));
}

TEST_F(DictionaryViews, GeneralViewsFilterAndForm)
{
    auto box = General("CT", "Karton");
    box.nameDe = "Karton DE";
    box.nameRu = "Картон";
    // No Polish name: the item stays out of all three views, though it has German and Russian
    // ones.
    auto foreignOnly = General("BX", "");
    foreignOnly.nameDe = "Kiste";
    foreignOnly.nameRu = "Ящик";
    auto ended = General("PA", "Paczka", "2000-01-01", "2001-01-01");
    // An empty end counts as open here, so the item shows; its missing translations give a blank
    // last column.
    auto openEnd = General("BG", "Worek", "2000-01-01", "");
    store->GeneralUpdate(dgPackages, {box, foreignOnly, ended, openEnd}, Date());

    const struct {
        const char* view;
        QStringList rows;
    } cases[] = {
        {"DSF_ELP_COUNTRY_PACKAGES", {"CT|Karton", "BG|Worek"}},
        {"DSF_ELP_CIM_PACKAGES", {"CT|Karton|Karton DE", "BG|Worek|"}},
        {"DSF_ELP_SMGS_PACKAGES", {"CT|Karton|Картон", "BG|Worek|"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(View(c.view), c.rows) << c.view;
}

TEST_F(DictionaryViews, AnItemWithABadStrictDateIsLeftOutTheOthersShow)
{
    auto good = General("1", "Dobre");
    good.codeCountry = "1";
    auto emptyEnd = General("2", "Bez końca", "2000-01-01", "");
    emptyEnd.codeCountry = "2";
    auto garbled = General("3", "Zła data", "20x0-01-01");
    garbled.codeCountry = "3";
    // Statements need both dates to parse: the empty end that passes for packages drops the item
    // here. It is stored first, so the good one showing after it proves that a bad row does not
    // stop the rest.
    store->GeneralUpdate(dgStatements, {emptyEnd, good, garbled}, Date());
    EXPECT_EQ(View("DSF_ELP_COUNTRY_STATEMENTS"), QStringList({"1|Dobre"}));

    TELPDictionarySidingItem siding, noDates;
    siding.administrationCode = 51;
    siding.stationCode = "012345";
    siding.code = "B1";
    siding.name = "Bocznica";
    siding.dateFrom = "2000-01-01";
    siding.dateTo = "2999-12-31";
    // Differs from siding in code and end date only, so the cleared date alone explains why B2 is
    // missing.
    noDates = siding;
    noDates.code = "B2";
    noDates.dateTo.clear();
    store->SidingsUpdate({noDates, siding}, Date());
    EXPECT_EQ(View("DSF_ELP_COUNTRY_SIDING_CODES"), QStringList({"51|012345|B1|Bocznica"}));
}

TEST_F(DictionaryViews, CIMBorderPointsNumberedFromBothAdministrationsAndSorted)
{
    auto point = [](int out, const char* code, int in, const char* name) {
        TELPDictionaryBorderPointItem p;
        p.administrationOut = out;
        p.code = code;
        p.administrationIn = in;
        p.name = name;
        return p;
    };
    const QList<TELPDictionaryBorderPointItem> items = {point(54, "9", 51, "Zebrzydowice"),
                                                        point(51, "P-12", 54, "Medyka"),
                                                        point(51, "9-99", 54, "Dorohusk"),
                                                        point(51, "3", 54, "Chałupki")};
    // The conversion keeps the order of its input; the sorting shows only in the view.
    const auto converted = DictionaryCIMBorderPointsData(items);
    ASSERT_EQ(converted.size(), 4);
    // The id joins the entry administration, the digits of the code and the other administration:
    // 51, 12 from P-12, and 54 give 511254. The entry number in codeIn comes from the field
    // administrationOut, and codeOut from administrationIn.
    EXPECT_EQ(converted[1].Id, 511254);
    EXPECT_EQ(converted[1].codeIn, "51");
    EXPECT_EQ(converted[1].codeOut, "54");
    // digits beyond the integer range
    EXPECT_EQ(DictionaryCIMBorderPointsData({point(51, "123456789", 54, "x")}).at(0).Id, 0);

    store->BorderPointsUpdate(items, Date());
    // Sorted by entry administration and then by name: Chałupki, Dorohusk, Medyka, and last
    // Zebrzydowice with 54. The ids 51354, 5199954, 511254 are not ascending, so they do not set
    // the order.
    EXPECT_EQ(View("DSF_ELP_CIM_BORDER_POINTS"),
              QStringList({"51354|51|3|54|Chałupki", "5199954|51|9-99|54|Dorohusk", "511254|51|P-12|54|Medyka",
                           "54951|54|9|51|Zebrzydowice"}));
}

TEST_F(DictionaryViews, SMGSBorderPointsPairTheTwoSidesOfACrossing)
{
    auto side = [](int out, int in, const char* crossing, const char* station, const char* name) {
        TELPDictionarySMGSBorderPointItem p;
        p.administrationOut = out;
        p.administrationIn = in;
        p.borderPointCode = crossing;
        p.stationCode = station;
        p.name = name;
        return p;
    };
    // The first two sides share crossing K1 with their administrations exchanged, so each supplies
    // the other's entry station. The id is the entry number followed by the side's own station:
    // 222222 and 111111 make 222222111111; K9 has no partner and gives K9333333.
    const auto points = DictionarySMGSBorderPointsData(
        {side(51, 21, "K1", "111111", "Terespol"), side(21, 51, "K1", "222222", "Brześć"),
         side(51, 22, "K9", "333333", "Dorohusk")});
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0].stationNumIn, "222222");
    EXPECT_EQ(points[0].stationNameIn, "Brześć");
    EXPECT_EQ(points[0].Id, "222222111111");
    EXPECT_EQ(points[1].stationNumIn, "111111");
    EXPECT_EQ(points[1].stationNameIn, "Terespol");
    // no partner: the crossing code stays, no entry name
    EXPECT_EQ(points[2].stationNumIn, "K9");
    EXPECT_EQ(points[2].stationNameIn, "");
    EXPECT_EQ(points[2].Id, "K9333333");
}

TEST_F(DictionaryViews, CountriesWithTheirLetterCodes)
{
    // XK has no letters in brackets: it keeps a blank column in the full view and is missing from
    // the lettered one.
    store->GeneralUpdate(dgCountries, {General("PL", "Polska (PL)"), General("XK", "Kosowo")}, Date());
    EXPECT_EQ(View("DSF_ELP_COUNTRIES"), QStringList({"PL|Polska|PL", "XK|Kosowo|"}));
    EXPECT_EQ(View("DSF_ELP_COUNTRIES_LETTERS"), QStringList({"PL|Polska"}));
}

TEST_F(DictionaryViews, FixedIncotermsTrimmedCarriersAndTheProgramsOwnDictionaries)
{
    // Nothing was stored for this view: its eight rows are fixed.
    const QStringList incoterms = View("DSF_ELP_CIM_INCOTERMS");
    ASSERT_EQ(incoterms.size(), 8);
    EXPECT_EQ(incoterms.first(), "CIP|nadawca dostarcza towar do miejsca przeznaczenia + odprawa celna + ubezpieczenie");

    TELPDictionaryFrighterItem carrier;
    carrier.code = "2151";
    carrier.name = "  PKP Cargo  ";
    carrier.nameRu = "ПКП";
    store->FrightersUpdate({carrier}, Date());
    EXPECT_EQ(View("DSF_ELP_CIM_FRIGHTERS"), QStringList({"2151|PKP Cargo"}));
    EXPECT_EQ(View("DSF_ELP_SMGS_FRIGHTERS"), QStringList({"2151|PKP Cargo|ПКП"}));
    EXPECT_EQ(Open("DSF_ELP_CIM_FRIGHTERS")->FieldByName("Nazwa")->DisplayWidth(), 300);

    // the MRN types and currencies come with the program: written when absent
    EXPECT_EQ(View("DSF_ELP_CURRENCIES").first(), "PLN|złoty polski|Polnischer Zloty");
    EXPECT_EQ(View("DSF_ELP_CIM_MRN_TYPES").size(), 3);
    // Reading the currencies view above has already made this file. Replacing its content with a
    // single currency shows that reopening the view does not put the program's list back over it.
    // The file is closed before the view opens so that all of it is written out.
    const QString currencies = dir.filePath(QStringLiteral("ELP/202.json"));
    QFile own(currencies);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write(R"({"LastUpdateDate": 45658, "Values": [{"code": "XXX", "name": "własna", "validityDateBegin": "2000-01-01"}]})");
    own.close();
    EXPECT_EQ(View("DSF_ELP_CURRENCIES"), QStringList({"XXX|własna|"})) << "never over a file";

    EXPECT_EQ(ELPDictionaryViewNames().size(), 34);
    for (const QString& name : ELPDictionaryViewNames())
        EXPECT_TRUE(GlobalContainer().TryResolve<IHbDataSetFactory>(name)) << name.toStdString();
    EXPECT_FALSE(GlobalContainer().TryResolve<IHbDataSetFactory>(QStringLiteral("DSF_ELP_SMGS_COMMODITY")));
}

// A grid's link to its data source.
class TVisualLink : public TDataLink {
public:
    // A refresh reopens the data set that such a visual link watches; the unlinked one in the next
    // test is just closed.
    bool IsVisualControl() const override { return true; }
};

TEST_F(DictionaryViews, AnUpdateReloadsAShownViewOnItsRecordAndLeavesAHiddenOneClosed)
{
    store->GeneralUpdate(dgCountries, {General("CZ", "Czechy (CZ)"), General("PL", "Polska (PL)")}, Date());
    TDataSet* shown = Open("DSF_ELP_COUNTRIES");
    TDataSet* hidden = Open("DSF_ELP_COUNTRIES");
    TDataSource source;
    source.SetDataSet(shown);
    TVisualLink grid;
    grid.SetDataSource(&source);
    // Moves off the first record. The update then puts AT in front, so PL goes from second to
    // third place; returning to the old position would land on CZ.
    ASSERT_TRUE(shown->Locate(QStringLiteral("Kod"), Variant(QStringLiteral("PL"))));

    store->GeneralUpdate(dgCountries, {General("AT", "Austria (AT)"), General("CZ", "Czechy (CZ)"),
                                       General("PL", "Polska (PL)")}, Date());
    GlobalContainer().Resolve<IELPDictionariesDataRefreshProcess>()->Execute();

    ASSERT_TRUE(shown->Active());
    EXPECT_EQ(shown->FieldByName(QStringLiteral("Kod"))->AsString(), "PL");
    EXPECT_FALSE(hidden->Active());
    hidden->Open();
    EXPECT_EQ(Rows(hidden).size(), 3);
    EXPECT_EQ(Rows(shown).size(), 3);

    // a freed data set leaves the group: the next update does not reach it
    grid.SetDataSource(nullptr);
    // Frees the data sets while the container and the refresh group live on, so the next Execute
    // would meet a dangling entry if freeing did not take them out.
    owned.clear();
    GlobalContainer().Resolve<IELPDictionariesDataRefreshProcess>()->Execute();
}

} // namespace

namespace {

TEST_F(DictionaryViews, PayerCodesInTheirOrder)
{
    // the print program's memory tables, as its factories register them
    THbFDDefaultMemoryDataSetCreator::Register(GlobalContainer());
    // codes is held to the end of the test, so the last comparison sets two live objects side by
    // side and cannot meet a reused address.
    auto codes = GlobalContainer().Resolve<IHbDbEnumerationNames<int>>(QStringLiteral("ELP_KRAJ_PLATNIK_KODY"));
    // No Open() here: the enumeration's data set is walked as it is handed over, and having no
    // owner it is freed by the unique_ptr.
    std::unique_ptr<TDataSet> ds(codes->CreateDataSet(nullptr));
    QStringList rows;
    for (ds->First(); !ds->Eof(); ds->Next())
        rows << ds->FieldByName(QStringLiteral("IdValue"))->AsString() + u'|' +
                    ds->FieldByName(QStringLiteral("Name"))->AsString();
    EXPECT_EQ(rows, QStringList({"11|nadawca (11)", "12|nadawca wg umowy rozliczeniowej (12)",
                                 "13|płatnik w imieniu nadawcy wg umowy handlowej (13)", "21|odbiorca (21)",
                                 "22|odbiorca wg umowy rozliczeniowej (22)",
                                 "23|płatnik w imieniu odbiorcy wg umowy handlowej (23)", "31|płatnik wg umowy (31)"}));
    // each resolve makes its own list
    EXPECT_NE(codes.get(),
              GlobalContainer().Resolve<IHbDbEnumerationNames<int>>(QStringLiteral("ELP_KRAJ_PLATNIK_KODY")).get());
}

} // namespace
