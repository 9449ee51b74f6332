// The cached look-ups over the local dictionaries: the items valid on the
// day of loading, the later of two equal codes, silent and loud failures
// (a failed load tried again), the refresh group making them reload, the
// program's registrations, look-ups from several threads, and the
// consignor-statement placeholders.
#include "ProfileFolders.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/HbELPPKPCargo.Utils.h"
#include "enote/service/uELP.Dictionaries.h"
#include "enote/service/uELPCommonVM.Finders.h"
#include <QDir>
#include "framework/uCommonIntf.h"
#include "framework/data/HbDBUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Empty dates set no limit. codeCountry is filled in only where the country text test needs a code
// that differs from the item's own.
TELPDictionaryGeneralItem General(const char* code, const char* name, const char* begin = "", const char* end = "",
                                  const char* codeCountry = "")
{
    TELPDictionaryGeneralItem g;
    g.code = code;
    g.name = name;
    g.validityDateBegin = begin;
    g.validityDateEnd = end;
    g.codeCountry = codeCountry;
    return g;
}

// A fixed day, whatever the name says. It serves as the stamp of the updates. The test that checks
// validity to the day sets its finder's clock to the same date; the other tests use items without
// dates, or one that ended in 2000, so the day of the run does not change their results.
const TDateTime Today = EncodeDate(2024, 3, 7);


// A store over a temporary folder, shared with the finders through data, which owns it. The
// container is cleared after each test, including those that register nothing, so a registration
// cannot outlive the folder it points to.
class DictionaryFinders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = new THbELPDictionariesFolderData(dir.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs));
        data = IPtr<IELPDictionariesData>(store);
    }
    void TearDown() override { GlobalContainer().Clear(); }
    // The program's registrations over the test's folder.
    void RegisterProgram()
    {
        // Points the registered store at this test's folder. A test can then write through store
        // and read through the finders resolved from the container, as both use the same ELP
        // files.
        GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
        RegisterHbELPPKPCargoTypes();
    }
    // Declared first so that it is destroyed last, after the store that works in it.
    QTemporaryDir dir;
    THbELPDictionariesFolderData* store = nullptr;  // held by data
    IPtr<IELPDictionariesData> data;
};

} // namespace

TEST_F(DictionaryFinders, OnlyItemsValidOnTheDayOfLoadingAndTheLaterOfTwoCodes)
{
    // Both items coded CT are valid, so the choice between them rests on their order alone. PA, PL
    // and BX stand one day before, on and one day after the limit.
    store->GeneralUpdate(dgPackages,
                         {General("CT", "Karton stary"), General("CT", "Karton"),
                          General("PA", "Paczka", "2000-01-01", "2024-03-06"),
                          General("PL", "Paleta", "2000-01-01", "2024-03-07"),
                          General("BX", "Skrzynia", "2024-03-08", ""), General("BG", "Worek", "", "")},
                         Today);
    // The second argument tells whether a missing dictionary is passed over in silence; false
    // makes it throw.
    IPtr<THbELPDictionaryGeneralItemNameByCode> finder(new THbELPDictionaryGeneralItemNameByCode(data, false, dgPackages));
    // One minute before midnight on purpose. An item that ends on 7 March is still found and one
    // that begins on 8 March is not, so whole days are compared and the time of day plays no part.
    finder->SetClock([] { return EncodeDateTime(2024, 3, 7, 23, 59, 0, 0); });
    const struct {
        const char* code;
        bool found;
        const char* name;
    } cases[] = {
        {"CT", true, "Karton"},    // the later item of the code
        {"PA", false, ""},         // ended yesterday
        {"PL", true, "Paleta"},    // ends today
        {"BX", false, ""},         // begins tomorrow
        {"BG", true, "Worek"},     // no dates at all
        {"ct", false, ""},         // codes are compared exactly
        {"XX", false, ""},
    };
    for (const auto& c : cases) {
        // Filled with a value that no case expects, so a miss has to clear it to pass. The item
        // below starts as junk for the same reason.
        QString name = QStringLiteral("?");
        EXPECT_EQ(finder->FindNameByCode(QString::fromLatin1(c.code), name), c.found) << c.code;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.code;
        TELPDictionaryGeneralItem item = General("junk", "junk");
        EXPECT_EQ(finder->FindItemByCode(QString::fromLatin1(c.code), item), c.found) << c.code;
        // In the cases that miss, the item's name must be empty and not the junk it came in with.
        EXPECT_EQ(item.name, c.found ? RawUTF8(c.name) : RawUTF8()) << "a miss clears the item";
    }
}

TEST_F(DictionaryFinders, SilentOnAMissingFileLoudOnesTryAgainAfterAFailedLoad)
{
    // Being silent, it takes the missing file for an empty dictionary and gives the same answer as
    // for an unknown code.
    IPtr<THbELPDictionaryGeneralItemNameByCode> silent(new THbELPDictionaryGeneralItemNameByCode(data, true, dgCountries));
    QString name;
    EXPECT_FALSE(silent->FindNameByCode(QStringLiteral("PL"), name));
    EXPECT_TRUE(name.isEmpty());

    IPtr<THbELPDictionaryGeneralItemNameByCode> loud(new THbELPDictionaryGeneralItemNameByCode(data, false, dgCountries));
    try {
        loud->FindNameByCode(QStringLiteral("PL"), name);
        FAIL() << "a missing dictionary is an error of a loud finder";
    } catch (const EELPDictionaryNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pliku słownika ELP: Kraje"));
    }
    // the dictionary arrives: the next look-up loads it, no restart needed
    store->GeneralUpdate(dgCountries, {General("PL", "Polska (PL)")}, Today);
    // A failed load is not remembered as an empty result, so the same finder object reads the new
    // file here.
    EXPECT_TRUE(loud->FindNameByCode(QStringLiteral("PL"), name));
    EXPECT_EQ(name, QStringLiteral("Polska (PL)"));
    // the silent one keeps its empty answer until the dictionaries are refreshed
    EXPECT_FALSE(silent->FindNameByCode(QStringLiteral("PL"), name));
    // Refresh drops the remembered empty list and the next look-up reads the file. Without this
    // call a silent finder that came too early would go on answering that nothing was found.
    silent->Refresh();
    EXPECT_TRUE(silent->FindNameByCode(QStringLiteral("PL"), name));

    // the same for the siding and carrier finders; the RID finder is silent
    IPtr<ISidingDataFinder> sidings(new TSidingDataFinder(data));
    // The constructor takes no silent flag, and a missing file reaches the caller as an exception.
    EXPECT_THROW(sidings->FindNameByCode(QStringLiteral("B1"), name), EELPDictionaryNotFound);
    IPtr<IFrighterDataFinder> carriers(new TFrighterDataFinder(data));
    EXPECT_THROW(carriers->FindNameByCode(QStringLiteral("2151"), name), EELPDictionaryNotFound);
    IPtr<IRIDDataFinder> rid(new TRIDDataFinder(data, true));
    // False can mean an unknown id or, as here, no dictionary at all; a caller of a silent finder
    // cannot tell the two apart.
    EXPECT_FALSE(rid->FindCodeById(QStringLiteral("1978"), name));
}

TEST_F(DictionaryFinders, SidingRidAndCarrierLookUps)
{
    // The first siding has no dates and is valid on any day. The other ended in 2000, so the
    // result holds without setting a clock.
    TELPDictionarySidingItem valid, ended;
    valid.code = QStringLiteral("B00123");
    valid.name = QStringLiteral("Bocznica Żerań");
    ended.code = QStringLiteral("B00999");
    ended.name = QStringLiteral("Bocznica dawna");
    ended.dateTo = QStringLiteral("2000-12-31");
    store->SidingsUpdate({valid, ended}, Today);
    // The look-up goes from rid to ridId: 1978 gives 2F, while asking for 2F finds nothing.
    TELPDictionaryRIDCommodityItem propane;
    propane.rid = QStringLiteral("1978");
    propane.ridId = QStringLiteral("2F");
    propane.nhmName = QStringLiteral("Propan");
    store->RIDCommodityUpdate({propane}, Today);
    TELPDictionaryFrighterItem pkp;
    pkp.code = QStringLiteral("2151");
    pkp.name = QStringLiteral("PKP Cargo");
    store->FrightersUpdate({pkp}, Today);

    QString text;
    IPtr<ISidingDataFinder> sidings(new TSidingDataFinder(data));
    EXPECT_TRUE(sidings->FindNameByCode(QStringLiteral("B00123"), text));
    EXPECT_EQ(text, QStringLiteral("Bocznica Żerań"));
    EXPECT_FALSE(sidings->FindNameByCode(QStringLiteral("B00999"), text)) << "ended before today";
    // The text still held the first siding's name, so this shows that a miss clears it.
    EXPECT_TRUE(text.isEmpty());
    IPtr<IRIDDataFinder> rid(new TRIDDataFinder(data, true));
    EXPECT_TRUE(rid->FindCodeById(QStringLiteral("1978"), text));
    EXPECT_EQ(text, QStringLiteral("2F"));
    EXPECT_FALSE(rid->FindCodeById(QStringLiteral("2F"), text)) << "looked up by the id, not the code";
    IPtr<IFrighterDataFinder> carriers(new TFrighterDataFinder(data));
    EXPECT_TRUE(carriers->FindNameByCode(QStringLiteral("2151"), text));
    EXPECT_EQ(text, QStringLiteral("PKP Cargo"));
}

TEST_F(DictionaryFinders, CountryTextAndUtiCodes)
{
    // DE carries the country code D and PL carries none, which gives the two ways in which the
    // text preparator can match.
    store->GeneralUpdate(dgCountries, {General("PL", "Polska (PL)"), General("DE", "Niemcy (DE)", "", "", "D")}, Today);
    // Kinds 1, 2 and 1 in file order, so the codes of kind 1 are not next to each other and must
    // be gathered.
    TELPDictionaryUTILengthCodeItem a, b, c;
    a.code = QStringLiteral("10");
    a.kindUTIcode = QStringLiteral("1");
    b.code = QStringLiteral("20");
    b.kindUTIcode = QStringLiteral("2");
    c.code = QStringLiteral("30");
    c.kindUTIcode = QStringLiteral("1");
    store->UTILengthCodesUpdate({a, b, c}, Today);

    // Matches the country code where the item has one and its own code otherwise: "D" becomes "D -
    // Niemcy (DE)", while "DE" finds nothing. Text without a match, the empty one included, stays
    // as it came.
    IPtr<IHbELPCountryCodeTextPreparator> text(new THbELPCountryCodeTextPreparator(data, false));
    const struct {
        const char* in;
        const char* out;
    } texts[] = {{"PL", "PL - Polska (PL)"}, {"D", "D - Niemcy (DE)"}, {"DE", "DE"}, {"pl", "pl"}, {"", ""}};
    for (const auto& t : texts) {
        QString s = QString::fromLatin1(t.in);
        text->PrepareText(s);
        EXPECT_EQ(s, QString::fromUtf8(t.out)) << t.in;
    }
    // the name finder answers for the raw code
    IPtr<IHbELPFinderNameByCode> names(new THbELPDictionaryGeneralItemNameByCode(data, false, dgCountries));
    QString name;
    EXPECT_TRUE(names->FindNameByCode(QStringLiteral("DE"), name));
    EXPECT_FALSE(names->FindNameByCode(QStringLiteral("D"), name));

    IPtr<IHbELPUTICodesUtils> uti(new THbELPUTICodesUtils(data, false));
    // The kind is a number here and text in the dictionary, so 1 has to match "1". The codes come
    // back in file order, and an unknown kind gives an empty list.
    EXPECT_EQ(uti->KindLengthCodes(1), (QStringList{"10", "30"}));
    EXPECT_EQ(uti->KindLengthCodes(7), QStringList());
    // Spaces in the code do not matter: "9935 00 00" and "99350000" are both right for kind 3. The
    // same code can be right for one kind and wrong for another, as 99410000 is for kinds 1 and 3.
    // An unknown kind accepts nothing here.
    const struct {
        int kind;
        const char* nhm;
        bool correct;
    } nhm[] = {{3, "9935 00 00", true}, {3, "99350000", true}, {3, "9941 00 00", false}, {1, "99410000", true},
               {6, "99310000", true}, {4, "99230000", true}, {0, "", false}, {7, "99410000", false}};
    for (const auto& n : nhm)
        EXPECT_EQ(uti->KindNHMCodeCorrect(n.kind, QString::fromLatin1(n.nhm)), n.correct) << n.kind << " " << n.nhm;
    // Kind 0 has no default, so the caller gets an empty text and must be ready for it.
    EXPECT_EQ(uti->KindNHMCodeDefault(0), QString());
    EXPECT_EQ(uti->KindNHMCodeDefault(2), QStringLiteral("99430000"));
    EXPECT_EQ(uti->KindNHMCodes(3), (QStringList{"99430000", "99320000", "99350000"}));
}

// Through the program's registrations: a dictionary update and the refresh
// group make every cached reader load again, the UTI codes included.
TEST_F(DictionaryFinders, TheRefreshGroupMakesTheRegisteredFindersReload)
{
    // Must come before the first Resolve, as the container has nothing to build from until then.
    RegisterProgram();
    store->GeneralUpdate(dgCountries, {General("PL", "Polska")}, Today);
    store->GeneralUpdate(dgUTIKinds, {General("1", "Kontener")}, Today);
    TELPDictionaryUTILengthCodeItem a;
    a.code = QStringLiteral("10");
    a.kindUTIcode = QStringLiteral("1");
    store->UTILengthCodesUpdate({a}, Today);

    // Finders of one interface are told apart by the name they are registered under, so a mistyped
    // name shows at run time and not when compiling.
    IPtr<IHbELPFinderNameByCode> countries =
        GlobalContainer().Resolve<IHbELPFinderNameByCode>(QStringLiteral("IID_ELP_FINDER_COUNTRY_NAME"));
    IPtr<IHbELPFinderGeneralItemByCode> utiKinds =
        GlobalContainer().Resolve<IHbELPFinderGeneralItemByCode>(QStringLiteral("IID_ELP_FINDER_UTI_KIND"));
    IPtr<IHbELPUTICodesUtils> uti = GlobalContainer().Resolve<IHbELPUTICodesUtils>();
    QString name;
    // This look-up also fills the cache, and the stale answer checked further down depends on it:
    // a finder first asked after the update would read the new file at once. The UTI kinds and
    // codes are read here early too.
    ASSERT_TRUE(countries->FindNameByCode(QStringLiteral("PL"), name));
    EXPECT_EQ(name, QStringLiteral("Polska"));
    TELPDictionaryGeneralItem item;
    EXPECT_TRUE(utiKinds->FindItemByCode(QStringLiteral("1"), item));
    EXPECT_EQ(item.name, RawUTF8("Kontener"));
    EXPECT_EQ(uti->KindLengthCodes(1), QStringList{"10"});

    // the update writes new files; the caches still answer from the old ones
    IPtr<IELPDictionariesDataUpdate> update = GlobalContainer().Resolve<IELPDictionariesDataUpdate>();
    update->GeneralUpdate(dgCountries, {General("PL", "Rzeczpospolita Polska")}, Today);
    a.code = QStringLiteral("11");
    // The codes object has already answered "10" for kind 1; the new file holds only "11", so the
    // two answers cannot be mixed up.
    update->UTILengthCodesUpdate({a}, Today);
    countries->FindNameByCode(QStringLiteral("PL"), name);
    EXPECT_EQ(name, QStringLiteral("Polska"));

    // One call reaches the cached finders through the group, although the test holds each of them
    // by a separate pointer. They read the new files at their next look-up.
    GlobalContainer().Resolve<IELPDictionariesDataRefreshProcess>()->Execute();
    countries->FindNameByCode(QStringLiteral("PL"), name);
    EXPECT_EQ(name, QStringLiteral("Rzeczpospolita Polska"));
    EXPECT_EQ(uti->KindLengthCodes(1), QStringList{"11"});

    // lifetimes: one siding finder for the program, a RID finder per user
    EXPECT_EQ(GlobalContainer().Resolve<ISidingDataFinder>().get(), GlobalContainer().Resolve<ISidingDataFinder>().get());
    // Both temporary pointers live until the end of the statement, so the two objects exist
    // together and cannot share an address by reuse.
    EXPECT_NE(GlobalContainer().Resolve<IRIDDataFinder>().get(), GlobalContainer().Resolve<IRIDDataFinder>().get());
    // a finder that dies leaves the group
    auto* group = dynamic_cast<THbELPDictionariesDataRefreshProcessGroup*>(
        GlobalContainer().Resolve<IELPDictionariesDataRefreshProcess>().get());
    // The group is used through a raw pointer after the resolved one is gone, which relies on the
    // container keeping the group alive.
    ASSERT_NE(group, nullptr);
    const int members = group->Count();
    // Drops the test's pointer to the finder. The count falls by one, so the group does not keep
    // its members alive, and a finder takes itself out when it is destroyed.
    countries.reset();
    EXPECT_EQ(group->Count(), members - 1);
}

// Look-ups from several threads while the data is dropped again and again:
// every answer is right and nothing waits for ever.
TEST_F(DictionaryFinders, ConcurrentLookUpsAndRefreshes)
{
    // Name and code share their number, so each thread can work out the right answer for any code
    // without shared data.
    QList<TELPDictionaryGeneralItem> items;
    for (int i = 0; i < 200; ++i)
        items << General(QByteArray::number(i).constData(), QByteArray("Kraj ").append(QByteArray::number(i)).constData());
    store->GeneralUpdate(dgCountries, items, Today);
    IPtr<THbELPDictionaryGeneralItemNameByCode> finder(new THbELPDictionaryGeneralItemNameByCode(data, false, dgCountries));
    // The threads only count their errors and the main thread checks the sum after they have been
    // joined. The counter and the stop flag are atomic because several threads use them at once.
    std::atomic<int> wrong{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // Gives each thread a different starting code: t = 2 and i = 30 make 212, so code
                // 12 and "Kraj 12". As 7 and 200 have no common divisor, 200 steps in a row reach
                // all the codes, and 300 steps more than cover them.
                const int code = (i * 7 + t) % 200;
                QString name;
                if (!finder->FindNameByCode(QString::number(code), name) ||
                    name != QStringLiteral("Kraj %1").arg(code))
                    ++wrong;
            }
        });
    // Drops the data as fast as it can, so look-ups often meet a load in progress or a cache just
    // emptied.
    std::thread refresher([&] {
        while (!stop)
            finder->Refresh();
    });
    // The readers are joined before stop is set, so refreshes go on for as long as anyone reads.
    // The other order would let the last look-ups run undisturbed. A deadlock would show as a test
    // that does not end.
    for (std::thread& r : readers)
        r.join();
    stop = true;
    refresher.join();
    EXPECT_EQ(wrong, 0);
}

TEST(StatementPlaceholders, PrepareRenumbersUnPrepareMakesATemplate)
{
    // Numbers with gaps are closed up, and a repeated placeholder keeps one number: in the third
    // row 2 becomes 1 and both 5s become 2. The kind selects the word to look for, which is Dane,
    // Daten or Данные, and the match is exact in case and takes a single digit.
    const struct {
        const char* text;
        TStatementDataKind kind;
        const char* prepared;
    } prepare[] = {
        {"Towar [Dane3] w ilości [Dane7]", sdkCountry, "Towar [Dane1] w ilości [Dane2]"},
        {"[Dane1] i [Dane2]", sdkCountry, "[Dane1] i [Dane2]"},
        {"[Dane2], [Dane5], znów [Dane5]", sdkCountry, "[Dane1], [Dane2], znów [Dane2]"},
        {"Ware [Daten4]", sdkCountry, "Ware [Daten4]"},  // the German ones are not looked for
        {"Ware [Daten4]", sdkCIM, "Ware [Daten1]"},
        {"Груз [Данные9]", sdkSMGS, "Груз [Данные1]"},
        {"[dane3] [Dane10]", sdkCountry, "[dane3] [Dane10]"},  // other case, number above nine
        {"bez danych", sdkCountry, "bez danych"},
    };
    for (const auto& p : prepare)
        EXPECT_EQ(QString::fromUtf8(TStatementData::Prepare(RawUTF8(p.text), p.kind)), QString::fromUtf8(p.prepared))
            << p.text;

    // The placeholder's number is the value's place in the list, not its place in the text: with
    // "sztuka" first and "1" second, "1 sztuka" becomes "[Dane2] [Dane1]". A skipped value still
    // uses up its number, so "B" after an empty value is [Dane2]. Letter case does not matter, as
    // "abc" replaces ABC. The tenth value is left in the text.
    const struct {
        const char* text;
        QStringList values;
        TStatementDataKind kind;
        const char* result;
    } unprepare[] = {
        {"Towar ABC w ilości 5", {"abc", "5"}, sdkCountry, "Towar [Dane1] w ilości [Dane2]"},
        {"5 i 5", {"5"}, sdkCountry, "[Dane1] i 5"},  // the first occurrence only
        {"Ilość sztuka", {"sztuka", "1"}, sdkCountry, "Ilość [Dane1]"},  // never inside [Dane1]
        {"Ilość 1 sztuka", {"sztuka", "1"}, sdkCountry, "Ilość [Dane2] [Dane1]"},
        {"A B", {"", "B"}, sdkCountry, "A [Dane2]"},  // an empty value is skipped
        {"Menge 7", {"7"}, sdkCIM, "Menge [Daten1]"},
        {"тест", {}, sdkSMGS, "тест"},
        {"a b c d e f g h i j", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, sdkCountry,
         "[Dane1] [Dane2] [Dane3] [Dane4] [Dane5] [Dane6] [Dane7] [Dane8] [Dane9] j"},  // nine at most
        {"krótki", {"dłuższy tekst niż krótki"}, sdkCountry, "krótki"},
    };
    for (const auto& u : unprepare)
        EXPECT_EQ(TStatementData::UnPrepare(QString::fromUtf8(u.text), u.values, u.kind), QString::fromUtf8(u.result))
            << u.text;
}

TEST(DictionaryUtilities, OneStandardControlerPerDataSet)
{
    TMemTable t;
    // A data set needs at least one field before it can be created; its contents play no part in
    // this test.
    t.FieldDefs().Add(QStringLiteral("Kod"), ftString, 4);
    t.CreateDataSet();
    // The first call attaches a controler to the data set and the second finds it there, so
    // callers may ask again without piling up controlers.
    THbStandardDataSetControler* first = DataSetStandardControler(&t);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DataSet(), &t);
    EXPECT_EQ(DataSetStandardControler(&t), first) << "the one attached is reused";
    // The comparison is exact in case, so "de" is not found in a list with "DE".
    EXPECT_TRUE(ArrayContainsStr({"PL", "DE"}, QStringLiteral("DE")));
    EXPECT_FALSE(ArrayContainsStr({"PL", "DE"}, QStringLiteral("de")));
}

// The print program's store lies in the profile's folder: a fresh profile
// gets its "ELP" subfolder at the first read, which finds no dictionary.
TEST_F(DictionaryFinders, TheProgramsStoreReadsTheProfilesFolder)
{
    QTemporaryDir fresh;
    // Does by hand what RegisterProgram does, but over the fresh folder, so files from the
    // fixture's store cannot answer here.
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(fresh.path())));
    RegisterHbELPPKPCargoTypes();
    IPtr<IELPDictionariesData> programs = GlobalContainer().Resolve<IELPDictionariesData>();
    // Fixes the class behind the interface, so a registration that swapped in another store would
    // be noticed.
    EXPECT_NE(dynamic_cast<TQDELPDictionariesData*>(programs.get()), nullptr);
    EXPECT_THROW(programs->GeneralData(dgCountries), EELPDictionaryNotFound);
    EXPECT_TRUE(QDir(fresh.path() + QStringLiteral("/ELP")).exists());
    // Written through the updating interface and checked on disk under the fresh profile, which
    // shows that reading and updating are registered over the same folder.
    GlobalContainer().Resolve<IELPDictionariesDataUpdate>()->GeneralUpdate(dgCountries, {General("PL", "Polska")}, Today);
    EXPECT_TRUE(QFile::exists(fresh.path() + QStringLiteral("/ELP/82.json")));
    // Resolved before the file existed and already failed once, the store still finds the
    // dictionary now: it looks at the disk again and does not remember the miss.
    EXPECT_EQ(programs->GeneralData(dgCountries).size(), 1);
}
