// The local dictionary store: file names and format, reads with predicates,
// whole updates, the last update date and the missing-file error.
#include "FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a store over a temporary folder of its own. Tests call the store through the raw
// pointer, because it offers both the reading and the updating methods, while holder owns it.
class DictionaryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = new THbELPDictionariesFolderData(dir.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs));
        holder = IPtr<IELPDictionariesData>(store);
    }
    // Builds the expected path by hand instead of asking the store, so a change in the store's
    // naming shows up as a failure.
    QString File(const QString& id) const { return dir.path() + QStringLiteral("/ELP/") + id + QStringLiteral(".json"); }
    // Plants a file behind the store's back, for content the store would not write itself. The
    // folder is made first, since the store may not have been used yet. A failed ASSERT leaves
    // only this helper, not the calling test. The file is flushed and closed when f goes out of
    // scope.
    void Write(const QString& id, const QByteArray& text)
    {
        QDir().mkpath(dir.path() + QStringLiteral("/ELP"));
        QFile f(File(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Validity dates are passed as text, the form in which the item carries them; an empty one
    // sets no limit on that side.
    static TELPDictionaryGeneralItem General(const char* code, const char* name, const char* begin = "",
                                             const char* end = "")
    {
        TELPDictionaryGeneralItem g;
        g.code = code;
        g.name = name;
        g.validityDateBegin = begin;
        g.validityDateEnd = end;
        return g;
    }

    // Declared before holder so that it is destroyed after it: the folder outlives the store that
    // works in it.
    QTemporaryDir dir;
    THbELPDictionariesFolderData* store = nullptr;  // kept alive by holder
    IPtr<IELPDictionariesData> holder;
};

} // namespace

TEST_F(DictionaryStore, UpdateWritesTheFileReadGivesItBack)
{
    // On 7 March 2024 the first item is valid and the second has been over since the end of 2020,
    // which the predicate below depends on.
    const QList<TELPDictionaryGeneralItem> items{General("PL", "Polska (PL)", "2000-01-01", "2999-12-31"),
                                                 General("DE", "Niemcy", "", "2020-12-31")};
    store->GeneralUpdate(dgCountries, items, EncodeDate(2024, 3, 7));
    QFile f(File("82"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    // The date is stored as a day number counted from 30 December 1899: 1 January 2024 is 45292,
    // and 66 days later, 7 March, is 45358. The check also fixes the date as the first member of
    // the file.
    EXPECT_TRUE(text.startsWith("{\"LastUpdateDate\":45358"));
    // an independent reader sees the two members and the item keys in order
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(o.value("LastUpdateDate").toDouble(), EncodeDate(2024, 3, 7).Value);
    const QJsonArray values = o.value("Values").toArray();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].toObject().value("name").toString(), QStringLiteral("Polska (PL)"));
    // Key order has to be checked on the raw bytes, because QJsonObject sorts its keys and would
    // hide the order in the file.
    EXPECT_LT(text.indexOf("\"code\""), text.indexOf("\"codeCIM\""));
    EXPECT_LT(text.indexOf("\"nameRu\""), text.indexOf("\"updateDate\""));

    const QList<TELPDictionaryGeneralItem> all = store->GeneralData(dgCountries);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].code, RawUTF8("DE"));
    EXPECT_EQ(store->GeneralDataByName("82").size(), 2);
    // The predicate filters while reading: PL runs from 2000 to 2999 and stays, DE ended in 2020
    // and falls out, so one of the two items is left.
    const auto valid = store->GeneralData(dgCountries, TELPDictionaryGeneralItem::PredicateForDate(EncodeDate(2024, 3, 7)));
    ASSERT_EQ(valid.size(), 1);
    EXPECT_EQ(valid[0].code, RawUTF8("PL"));
    EXPECT_TRUE(store->GeneralData(dgCountries, [](const TELPDictionaryGeneralItem&) { return false; }).isEmpty());

    // a whole replacement, and an empty one
    store->GeneralUpdate(dgCountries, {General("CZ", "Czechy")}, EncodeDate(2024, 3, 8));
    EXPECT_EQ(store->GeneralData(dgCountries).size(), 1);
    // An empty list still writes a file, with an empty Values array. That keeps "no items" apart
    // from a missing dictionary, which is an error.
    store->GeneralUpdate(dgCountries, {}, EncodeDate(2024, 3, 9));
    EXPECT_TRUE(store->GeneralData(dgCountries).isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson([&] {
                  QFile g(File("82"));
                  g.open(QIODevice::ReadOnly);
                  return g.readAll();
              }()).object().value("Values").toArray().size(),
              0);
    // This is the only dictionary in the folder, so its latest stamp is also the oldest one.
    EXPECT_EQ(store->LastUpdateDate(), EncodeDate(2024, 3, 9));
}

TEST_F(DictionaryStore, EveryDictionaryHasItsFile)
{
    // Twelve updates against twelve ids: if two dictionaries shared a file, one of the ids would
    // have none. One item each is enough, even with default fields, because the reads below count
    // it.
    const TDateTime d = EncodeDate(2024, 1, 1);
    TELPDictionarySidingItem siding;
    siding.administrationCode = 51;
    siding.name = QStringLiteral("Bocznica Łódź");
    store->SidingsUpdate({siding}, d);
    store->UTILengthCodesUpdate({TELPDictionaryUTILengthCodeItem{}}, d);
    store->RIDCommodityUpdate({TELPDictionaryRIDCommodityItem{}}, d);
    store->BorderPointsUpdate({TELPDictionaryBorderPointItem{}}, d);
    store->AdditionalChargesUpdate({TELPDictionaryAdditionalChargeItem{}}, d);
    store->TariffsUpdate({TELPDictionaryTariffItem{}}, d);
    store->FrightersUpdate({TELPDictionaryFrighterItem{}}, d);
    store->BorderPointsSMGSUpdate({TELPDictionarySMGSBorderPointItem{}}, d);
    store->WagonOwnersUpdate({TELPDictionaryWagonOwnerItem{}}, d);
    store->WagonAdministrationsUpdate({TELPDictionaryWagonAdministrationItem{}}, d);
    store->SMGSCommodityUpdate({TELPDictionarySMGSCommodityItem{}}, d);
    store->BorderStationsCIMSMGSUpdate({TELPDictionaryCIMSMGSBorderStationItem{}}, d);
    for (const char* id : {"101", "24", "100", "102", "103", "104", "105", "106", "107", "108", "109", "116"})
        EXPECT_TRUE(QFile::exists(File(id))) << id;
    // value(0) gives a default item when the list is empty, so a failed read ends as a mismatch
    // and not as an index out of range.
    EXPECT_EQ(store->SidingsData().value(0).name, QStringLiteral("Bocznica Łódź"));
    EXPECT_EQ(store->SidingsData().value(0).administrationCode, 51);
    EXPECT_EQ(store->UTILengthCodesData().size(), 1);
    EXPECT_EQ(store->RIDCommodityData().size(), 1);
    EXPECT_EQ(store->BorderPointsData().size(), 1);
    EXPECT_EQ(store->AdditionalChargesData().size(), 1);
    EXPECT_EQ(store->TariffsData().size(), 1);
    EXPECT_EQ(store->FrightersData().size(), 1);
    EXPECT_EQ(store->BorderPointsSMGSData().size(), 1);
    EXPECT_EQ(store->WagonOwnersData().size(), 1);
    EXPECT_EQ(store->WagonAdministrationsData().size(), 1);
    EXPECT_EQ(store->SMGSCommodityData().size(), 1);
    EXPECT_EQ(store->BorderStationsCIMSMGSData().size(), 1);
}

TEST_F(DictionaryStore, MissingFiles)
{
    // With no dictionary stored, the answer is 1 January of the year 1, so a caller sees a very
    // old date and no exception.
    EXPECT_EQ(store->LastUpdateDate(), EncodeDate(1, 1, 1));
    // The message names the dictionary when the id is known, as "Kraje" for 82, and otherwise
    // shows "kod: " followed by the id exactly as it was asked for.
    struct Case {
        const char* id;
        QString message;
    } cases[] = {
        {"201", QStringLiteral("Nie znaleziono pliku słownika ELP: kod: 201")},
        {"202", QStringLiteral("Nie znaleziono pliku słownika ELP: kod: 202")},
        {"82", QStringLiteral("Nie znaleziono pliku słownika ELP: Kraje")},
        {"116", QStringLiteral("Nie znaleziono pliku słownika ELP: Stacje graniczne CIM/SMGS")},
        // ids that are not digits never become file names
        {"../82", QStringLiteral("Nie znaleziono pliku słownika ELP: kod: ../82")},
        {"", QStringLiteral("Nie znaleziono pliku słownika ELP: kod: ")},
    };
    for (const auto& c : cases) {
        // Removed anew in each round, so the folder found at the end of the round was made by this
        // read and not by an earlier one.
        QDir(dir.path() + "/ELP").removeRecursively();
        try {
            store->GeneralDataByName(c.id);
            // Records the failure and goes on, so the remaining ids are still tried.
            ADD_FAILURE() << c.id;
        } catch (const EELPDictionaryNotFound& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // even a failed read leaves the folder
        EXPECT_TRUE(QFileInfo(dir.path() + "/ELP").isDir()) << c.id;
    }
    // With this file in place, "../ELP/82" would lead back to an existing dictionary if the id
    // were pasted into the path. The exception shows that the id is refused before that.
    Write("82", "{\"LastUpdateDate\":1,\"Values\":[]}");
    EXPECT_THROW(store->GeneralDataByName("../ELP/82"), EELPDictionaryNotFound);
}

TEST_F(DictionaryStore, LastUpdateDateIsTheOldest)
{
    // The updates are neither first nor last in date order, so the 1 February result comes from
    // comparing the stamps and not from the order of writing.
    store->GeneralUpdate(dgPackages, {}, EncodeDate(2024, 3, 7));
    store->TariffsUpdate({}, EncodeDate(2024, 2, 1));
    store->WagonOwnersUpdate({}, EncodeDate(2024, 5, 1));
    EXPECT_EQ(store->LastUpdateDate(), EncodeDate(2024, 2, 1));
    // files that do not parse, and "201"/"202", take no part
    Write("104", "{\"LastUpdateDate\":\"wczoraj\"}");
    // Day number 1 is far older than the other stamps and would win if this file counted. With 104
    // unreadable, the oldest of the rest is 7 March.
    Write("201", "{\"LastUpdateDate\":1,\"Values\":[]}");
    EXPECT_EQ(store->LastUpdateDate(), EncodeDate(2024, 3, 7));
    // an unparsable file reads as no items
    EXPECT_TRUE(store->TariffsData().isEmpty());
    // A list where the code should be text spoils the whole file: no item is read, and its day
    // number 2 does not become the oldest date.
    Write("105", "{\"LastUpdateDate\":2,\"Values\":[{\"code\":[\"x\"]}]}");
    EXPECT_TRUE(store->FrightersData().isEmpty());
    EXPECT_EQ(store->LastUpdateDate(), EncodeDate(2024, 3, 7));
}

TEST_F(DictionaryStore, FolderWithOrWithoutDelimiter)
{
    // The ids object may be null here, since building the name for an id made of digits does not
    // need it.
    TELPDictionaryFilesStore a(dir.path(), IPtr<IELPDictionariesIDs>());
    TELPDictionaryFilesStore b(dir.path() + u'/', IPtr<IELPDictionariesIDs>());
    EXPECT_EQ(a.FileName("82"), b.FileName("82"));
    EXPECT_EQ(a.FileName("82"), File("82"));
}

TEST(ELPDictionariesIDs, NamesAndGeneralCodes)
{
    IPtr<IELPDictionariesIDs> ids(new TELPDictionariesIDs);
    QString name;
    EXPECT_TRUE(ids->IdToName("116", name));
    EXPECT_EQ(name, QStringLiteral("Stacje graniczne CIM/SMGS"));
    EXPECT_TRUE(ids->IdToName("49", name));
    EXPECT_EQ(name, QStringLiteral("Cechy własności plomb"));
    // A miss clears the name, which still held the answer for 49.
    EXPECT_FALSE(ids->IdToName("201", name));
    EXPECT_TRUE(name.isEmpty());
    // Starts from another value, so the check for dgCountries proves that the call assigned it.
    TELPDictionaryGeneral g = dgPackages;
    EXPECT_TRUE(ids->GeneralIdToEnum("82", g));
    EXPECT_EQ(g, dgCountries);
    EXPECT_TRUE(ids->GeneralIdToEnum("99", g));
    EXPECT_EQ(g, dgUTISizesAndTypes);
    // 24 has a typed dictionary of its own and is not a general one. The next check shows that ids
    // are compared as text, so "082" is not 82.
    EXPECT_FALSE(ids->GeneralIdToEnum("24", g));
    EXPECT_FALSE(ids->GeneralIdToEnum("082", g));
}

TEST(ELPDictionariesFromTheCarrier, FetchedAndStored)
{
    TFakeCarrier fake;
    ASSERT_TRUE(fake.Running());
    TELPB2BConnectionFactory factory;
    IPtr<IELPB2BConnection> conn = factory.Produce(fake.Url(), QStringLiteral("nadawca"), QStringLiteral("haslo"),
                                                   edCLT, 10000, QString(), QString(), QString(), QString());
    QList<TELPDictionaryGeneralItem> items;
    ASSERT_EQ(conn->Dictionaries()->DictionaryData(ELPDictionaryBaseDate(), dgCountries, items), crsOk);
    QTemporaryDir dir;
    // Held this time through the updating interface; the raw pointer reaches the reading methods
    // of the same object.
    auto* store = new THbELPDictionariesFolderData(dir.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs));
    IPtr<IELPDictionariesDataUpdate> holder(store);
    store->GeneralUpdate(dgCountries, items, EncodeDate(2024, 3, 7));
    const auto back = store->GeneralData(dgCountries);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0].nameRu, QStringLiteral("Польша").toUtf8());
    // Text that is no date comes back unchanged, so storing does not parse or drop it.
    EXPECT_EQ(back[2].validityDateEnd, QStringLiteral("zła data"));
    // the stored file carries the same values the carrier sent
    QFile f(dir.path() + "/ELP/82.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile sent(TFakeCarrier::FixturesDir() + "/dictionaries/82.json");
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    // The store wraps the items in an object with a Values member, while the carrier's file is a
    // bare array.
    const QJsonArray stored = QJsonDocument::fromJson(f.readAll()).object().value("Values").toArray();
    const QJsonArray original = QJsonDocument::fromJson(sent.readAll()).array();
    // Must stop the test on a difference, because the loop indexes both arrays by the same i.
    ASSERT_EQ(stored.size(), original.size());
    // Walks the keys the carrier sent, so further keys in the stored file are allowed but a lost
    // or changed value is not.
    for (int i = 0; i < stored.size(); ++i)
        for (const QString& key : original[i].toObject().keys())
            EXPECT_EQ(stored[i].toObject().value(key), original[i].toObject().value(key)) << key.toStdString();
}
