// The dictionary update against the fake carrier serving all 26 dictionaries:
// the process of each code, the whole dictionary asked for, a refused fetch
// leaving the local copy, one with warnings replacing it, the driver's
// statuses, and the developers' client writing the files.
#include "FakeCarrier.h"
#include "ProfileFolders.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.Update.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/uELPDictionaries.Update.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The same folder is handed to the fake carrier and read by FixtureItems, so what is served and
// what is expected come from one set of files.
QString AllDictionaries() { return TFakeCarrier::FixturesDir() + QStringLiteral("/dictionaries-all"); }

// A file that can't be opened or parsed gives an empty object. LastUpdateDate then reads as 0 and
// Values as an empty array, so the date comparison fails in the calling test.
QJsonObject ReadJson(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The fixture is a bare JSON array, while the local copy wraps its items in an object under
// Values; hence array() here and object() in ReadJson.
QJsonArray FixtureItems(const QString& code)
{
    QFile f(AllDictionaries() + QStringLiteral("/") + code + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(f.readAll()).array();
}

// Members are destroyed in reverse order of declaration: the connection and the store go first,
// then the folder, and the fake carrier last. Keep fake and dir above the objects that use them.
class DictionaryUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can take a
        // running server, a valid folder and a connection with a token for granted.
        ASSERT_TRUE(fake.Running());
        ASSERT_TRUE(dir.isValid());
        store = IPtr<IELPDictionariesDataUpdate>(
            new THbELPDictionariesFolderData(dir.path(), IPtr<IELPDictionariesIDs>(new TELPDictionariesIDs)));
        conn = TELPB2BConnectionFactory().Produce(fake.Url(), QStringLiteral("nadawca"), QStringLiteral("haslo"), edCLT,
                                                  20000, QString(), QString(), QString(), QString());
        // The login is settled before the reset below, so that the token request doesn't show
        // among the recorded requests; the driver test relies on requests[0] being its own first
        // call.
        ASSERT_FALSE(conn->CurrentToken().isEmpty());
        fake.Reset();
    }
    // Tests read the files by this path and not through the store, so the ELP folder and the file
    // name, with the leading zero of a code such as 02 kept, are part of what is checked.
    QString File(const QString& code) const { return dir.path() + QStringLiteral("/ELP/") + code + QStringLiteral(".json"); }

    TFakeCarrier fake{{QStringLiteral("--dictionaries"), AllDictionaries()}};
    QTemporaryDir dir;
    IPtr<IELPDictionariesDataUpdate> store;
    IPtr<IELPB2BConnection> conn;
};

} // namespace

TEST_F(DictionaryUpdate, EveryCodeHasItsProcessFoundExactly)
{
    TELPDictionaryUpdateProcesses processes(store);
    const QList<RawUTF8> codes{"02", "06", "07", "19", "21", "23", "49", "82", "93", "94", "96", "97", "98", "99",
                               "24", "100", "101", "102", "103", "104", "105", "106", "107", "108", "109", "116"};
    // 24 follows 99 because it has a process class of its own, checked below. The list holds 26
    // codes, the number of files the next test counts.
    EXPECT_EQ(processes.Codes(), codes) << "general dictionaries in enumeration order, then the others";
    IPtr<IELPDictionaryUpdateProcess> p;
    ASSERT_TRUE(processes.TryGetProcess("82", p));
    // Kind is read from the concrete class, so the interface has to be cast. It ties code 82 to
    // dgCountries, the pair by which a later test seeds 82.json through the store.
    auto* general = dynamic_cast<TELPDictionaryGeneralUpdateProcess*>(p.get());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->Kind(), dgCountries);
    ASSERT_TRUE(processes.TryGetProcess("24", p));
    EXPECT_NE(dynamic_cast<TELPDictionaryUTILengthCodesUpdateProcess*>(p.get()), nullptr);
    // Near misses of real codes: 025 extends 02, 2 is 02 without its zero and 1160 extends 116. A
    // lookup by prefix or by numeric value would wrongly find a process for them.
    for (const char* none : {"025", "AB", "", "2", "1160"}) {
        EXPECT_FALSE(processes.TryGetProcess(none, p)) << none;
        // On the first pass p still holds the process of 24, so this shows that a failed lookup
        // empties the output pointer instead of leaving the previous process in it.
        EXPECT_FALSE(p);
    }
}

// Each process fetches its own dictionary whole, whatever the from date, and
// its file holds what the carrier sent, dated with the update date.
TEST_F(DictionaryUpdate, EachProcessFetchesItsDictionaryWholeIntoItsFile)
{
    TELPDictionaryUpdateProcesses processes(store);
    const TDateTime updateDate = EncodeDate(2024, 3, 7);
    for (const RawUTF8& code : processes.Codes()) {
        IPtr<IELPDictionaryUpdateProcess> p;
        ASSERT_TRUE(processes.TryGetProcess(code, p));
        // The from date of 2 January 2024 is passed on purpose: the request checked below must
        // carry 1950-01-01 all the same.
        EXPECT_EQ(p->Execute(conn->Dictionaries(), EncodeDate(2024, 1, 2), updateDate), crsOk) << code.constData();
        const QString c = QString::fromUtf8(code);
        EXPECT_EQ(fake.LastRequest().value(QStringLiteral("target")).toString(),
                  QStringLiteral("/api/b2b/dictionary/%1?date=1950-01-01").arg(c));
        const QJsonObject file = ReadJson(File(c));
        // A date without a time is a whole number of days, so the doubles can be compared exactly
        // after their way through JSON.
        EXPECT_EQ(file.value(QStringLiteral("LastUpdateDate")).toDouble(), updateDate.Value) << code.constData();
        EXPECT_EQ(file.value(QStringLiteral("Values")).toArray(), FixtureItems(c)) << code.constData();
    }
    // One file per code: a process that wrote under another's name would lower the count, and a
    // leftover work file would raise it.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/ELP")).entryList(QDir::Files).size(), 26);
}

TEST_F(DictionaryUpdate, ARefusedFetchKeepsTheFileOneWithWarningsReplacesIt)
{
    TELPDictionaryGeneralItem old;
    old.code = "XX";
    old.name = "Stary kraj";
    // The old copy is made through the store, so it has the real file format and an older date;
    // its single item XX is easy to tell from anything the carrier sends.
    store->GeneralUpdate(dgCountries, {old}, EncodeDate(2020, 1, 1));
    QFile f(File(QStringLiteral("82")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // The file is closed before the update, which has to be free to replace it, and opened again
    // afterwards to read what is then on disk.
    f.close();

    TELPDictionaryUpdateProcesses processes(store);
    IPtr<IELPDictionaryUpdateProcess> p;
    ASSERT_TRUE(processes.TryGetProcess("82", p));
    // The HTTP status is 200 here, so the refusal has to be recognised from the errors list in the
    // body. Storing the empty items list would wipe out the local copy.
    fake.Answer(QStringLiteral("GET"), QStringLiteral("api/b2b/dictionary/82"), 200,
                R"j({"correlationId":"A","errors":[{"message":"Słownik niedostępny"}],"warnings":[],"items":[]})j");
    EXPECT_EQ(p->Execute(conn->Dictionaries(), ELPDictionaryBaseDate(), EncodeDate(2024, 3, 7)), crsError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    fake.Answer(QStringLiteral("GET"), QStringLiteral("api/b2b/dictionary/82"), 200,
                R"j({"correlationId":"B","errors":[],"warnings":[{"message":"Dane niepełne"}],)j"
                R"j("items":[{"code":"PL","name":"Polska (PL)"}]})j");
    EXPECT_EQ(p->Execute(conn->Dictionaries(), ELPDictionaryBaseDate(), EncodeDate(2024, 3, 7)), crsOkWithWarning);
    const QJsonObject file = ReadJson(File(QStringLiteral("82")));
    EXPECT_EQ(file.value(QStringLiteral("LastUpdateDate")).toDouble(), EncodeDate(2024, 3, 7).Value);
    const QJsonArray values = file.value(QStringLiteral("Values")).toArray();
    // One value, PL, means that the old XX was replaced and not merged with the new items. The
    // size is asserted first because the next line indexes the array.
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].toObject().value(QStringLiteral("code")).toString(), QStringLiteral("PL"));
}

namespace {

// Turns the driver's callbacks into lines of text in the order they arrive, so one list comparison
// checks codes, results, messages and their sequence together.
class TStatusLog : public TInterfacedObject, public virtual IELPDictionaryUpdateStatus {
public:
    // Both base classes bring these three methods; the overrides send calls through either of them
    // to the one reference count in TInterfacedObject.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const RawUTF8& code) override { Log << QStringLiteral("add ") + QString::fromUtf8(code); }
    void Status(const RawUTF8& code, TELPCallResultStatus result, const QString& message) override
    {
        // The result is logged as its enumeration number: in the lines expected below, 0 goes with
        // a finished update and 2 with a code that has no process.
        Log << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(code)).arg(int(result)).arg(message);
    }
    QStringList Log;
};

} // namespace

// The driver asks since the oldest copy (all: since 2000-01-01), runs the
// codes in the order received and goes on after a code it cannot update.
TEST_F(DictionaryUpdate, TheDriverReportsEveryCodeAndGoesOnAfterAFailure)
{
    IPtr<IELPDictionaryUpdateProcesses> processes(new TELPDictionaryUpdateProcesses(store));
    // The driver takes a function that yields the connection, not the connection itself; here it
    // hands over the one already logged in by SetUp.
    IPtr<TELPDictionariesUpdateProcess> driver(
        new TELPDictionariesUpdateProcess([this] { return conn; }, store, processes));
    // The clock is fixed at 15:30 so that a time left in the stored date would show: the file must
    // hold the bare day, 7 March 2024.
    driver->SetClock([] { return EncodeDateTime(2024, 3, 7, 15, 30, 0, 0); });
    IPtr<TStatusLog> log(new TStatusLog);
    // The interface pointer shares the object with log, so the test can still read the lines after
    // the driver has written them.
    driver->SetStatus(IPtr<IELPDictionaryUpdateStatus>(log.get()));

    // 125 has no process and is put first, so the lines for 82 and 101 prove that the driver goes
    // on. The prepared answer covers the list address alone; the dictionaries themselves still
    // come from the fixtures.
    fake.Answer(QStringLiteral("GET"), QStringLiteral("api/b2b/dictionary"), 200,
                R"j({"correlationId":"C","errors":[],"warnings":[],"codes":["125","82","101"]})j");
    driver->Execute(TELPDictionariesUpdateOptions{});
    EXPECT_EQ(log->Log, (QStringList{"add 125", "125 2 Nie znaleziono procesu odczytu danych słownika.", "add 82",
                                     "82 0 Ok.", "add 101", "101 0 Ok."}));
    const QJsonArray requests = fake.Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].toObject().value(QStringLiteral("target")).toString(),
              QStringLiteral("/api/b2b/dictionary?date=0001-01-01"))
        << "no local copy yet: everything changed since the earliest date";
    EXPECT_EQ(ReadJson(File(QStringLiteral("101"))).value(QStringLiteral("LastUpdateDate")).toDouble(),
              EncodeDate(2024, 3, 7).Value)
        << "dated the day of the update, without the time";

    // Both records are emptied, so that whatever they hold at the end belongs to the second run.
    log->Log.clear();
    fake.Reset();
    fake.Answer(QStringLiteral("GET"), QStringLiteral("api/b2b/dictionary"), 200,
                R"j({"correlationId":"D","errors":[{"message":"Brak uprawnień"}],"warnings":[],"codes":[]})j");
    try {
        driver->Execute(TELPDictionariesUpdateOptions{true});
        // FAIL returns from the test without throwing an HbException, so this handler sees the
        // driver's error and can't hide a missing one.
        FAIL() << "a refused list ends the update";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Podczas odczytu listy słowników zmodyfikowanych wystąpił błąd:\r\nBrak uprawnień"));
    }
    EXPECT_EQ(fake.LastRequest().value(QStringLiteral("target")).toString(),
              QStringLiteral("/api/b2b/dictionary?date=2000-01-01"));
    // The list is fetched before any code is announced, so a refused list leaves no add or status
    // line behind.
    EXPECT_TRUE(log->Log.isEmpty());
}

TEST_F(DictionaryUpdate, TheClientWritesTheDictionariesDatedToday)
{
    QProcess p;
    p.start(QStringLiteral(ELPCLIENT), {QStringLiteral("--server"), fake.Url(), QStringLiteral("--user"),
                                        QStringLiteral("nadawca"), QStringLiteral("update"), QStringLiteral("82"),
                                        QStringLiteral("101"), QStringLiteral("--profile"), dir.path()});
    // The password line is buffered until the process takes it, and the channel closes after it
    // has been written, so the client meets the end of input right after the password.
    p.write("haslo\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    // The results come in the order of the codes on the command line, and the exact match leaves
    // no room for a prompt or other text on standard output.
    EXPECT_EQ(out, QStringLiteral("82: ok\n101: ok\n"));
    const double today = QDateToDateTime(QDate::currentDate()).Value;
    for (const char* code : {"82", "101"}) {
        const QJsonObject file = ReadJson(File(QString::fromLatin1(code)));
        EXPECT_EQ(file.value(QStringLiteral("LastUpdateDate")).toDouble(), today) << code;
        EXPECT_EQ(file.value(QStringLiteral("Values")).toArray(), FixtureItems(QString::fromLatin1(code))) << code;
    }

    QProcess bad;
    // Neither a user nor a password is given: an unknown code ends with exit code 2 and a line in
    // the same form as the results above.
    bad.start(QStringLiteral(ELPCLIENT), {QStringLiteral("--server"), fake.Url(), QStringLiteral("update"),
                                          QStringLiteral("999"), QStringLiteral("--profile"), dir.path()});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(bad.readAllStandardOutput()), QStringLiteral("999: no such dictionary\n"));
}

namespace {

// The environment the command meets in the print program: the profile's
// folder and the connection settings of the options.

class TOptionsFactory : public TInterfacedObject, public virtual IELPSystemConnectionOptionsFactory {
public:
    explicit TOptionsFactory(const QString& server, const QString& password) : FServer(server), FPassword(password) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Builds fresh options at each call, with the same user, domain and timeout as the fixture's
    // connection, so that the password is what decides between a good and a refused login. The
    // returned pointer takes its own reference before the local one is released.
    IPtr<IELPSystemConnectionOptions> Produce() override
    {
        IPtr<TELPSystemConnectionOptionsData> o(new TELPSystemConnectionOptionsData);
        o->SetServerAddress(FServer);
        o->SetUserName(QStringLiteral("nadawca"));
        o->SetUserPassword(FPassword);
        o->SetUserDomain(edCLT);
        o->SetTimeOut(20000);
        return IPtr<IELPSystemConnectionOptions>(o.get());
    }

private:
    QString FServer, FPassword;
};

} // namespace

// The print program's command: the update through the program's
// registrations into the profile's folder, then the caches refreshed.
TEST_F(DictionaryUpdate, TheProgramsCommandUpdatesTheProfilesDictionaries)
{
    // The container is shared by the whole test program, so registrations left by an earlier test
    // are dropped first.
    GlobalContainer().Clear();
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(dir.path())));
    GlobalContainer().RegisterInstance<IELPSystemConnectionOptionsFactory>(
        IPtr<IELPSystemConnectionOptionsFactory>(new TOptionsFactory(fake.Url(), QStringLiteral("haslo"))));
    RegisterHbELPPKPCargoTypes();
    // The guard clears the container on every way out, including the early return of a failed
    // assertion. It is declared before the command pointers, so these are released first.
    struct TClear {
        ~TClear() { GlobalContainer().Clear(); }
    } clear;
    int refreshed = 0;
    // The count works only if the command refreshes through the very object resolved here.
    GlobalContainer().Resolve<IELPDictionariesDataRefreshProcess>()->AddProc([&] { ++refreshed; });

    fake.Answer(QStringLiteral("GET"), QStringLiteral("api/b2b/dictionary"), 200,
                R"j({"correlationId":"E","errors":[],"warnings":[],"codes":["82","104","999"]})j");
    // The command is resolved by its identifier, since IHbProcess alone doesn't say which process
    // is wanted.
    IPtr<IHbProcess> command = GlobalContainer().Resolve<IHbProcess>(SELPDictionariesUpdateProcessId);
    ASSERT_TRUE(command->Available());
    command->Execute();
    auto* action = dynamic_cast<TELPDictionariesUpdateActionProcess*>(command.get());
    ASSERT_NE(action, nullptr);
    // Known codes are reported by name, 82 as Kraje and 104 as Taryfy, while 999, for which there
    // is no process, keeps its code.
    EXPECT_EQ(action->LastReport(),
              (QStringList{"Kraje: Ok.", "Taryfy: Ok.", "999: Nie znaleziono procesu odczytu danych słownika."}));
    // One refresh serves the whole run: three codes were listed and one of them failed, yet the
    // count is 1.
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(ReadJson(File(QStringLiteral("104"))).value(QStringLiteral("Values")).toArray(),
              FixtureItems(QStringLiteral("104")));

    // a refused login ends the command with the system's words
    GlobalContainer().RegisterInstance<IELPSystemConnectionOptionsFactory>(
        IPtr<IELPSystemConnectionOptionsFactory>(new TOptionsFactory(fake.Url(), QStringLiteral("złe"))));
    // The command is resolved anew after the factory was registered a second time, so that it logs
    // in with the wrong password.
    IPtr<IHbProcess> again = GlobalContainer().Resolve<IHbProcess>(SELPDictionariesUpdateProcessId);
    try {
        again->Execute();
        FAIL() << "a refused login is an error";
    } catch (const HbException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas łączenia z systemem ELP wystąpił błąd: \r\n")))
            << e.Message().toStdString();
    }
}
