// REST error decoding, checked reads, transactions, the session registry,
// record bases, the critical section and the UTF-8 helpers.
#include "framework/HbSynCommons.h"
#include "framework/HbSyncObjs.h"
#include "framework/HbmORMotModel.h"
#include "framework/HbmORMotUtils.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The database error text service; its text is emptied after each test so
// other tests see no database text.
class TFakeDbLastException : public TInterfacedObject, public IHbSynDbLastExceptionInfo {
public:
    // Both base classes declare these three methods, so each is passed on explicitly to the
    // counting implementation of TInterfacedObject.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Clear() override { Text.clear(); }
    QString GetMessage() override { return Text; }
    void SetMessage(const QString& m) override { Text = m; }
    uintptr_t ThreadId() override { return 0; }
    QString Text;
};

// Registered afresh by each user (the latest registration wins), kept alive here.
TFakeDbLastException* DbInfo()
{
    static IPtr<IHbSynDbLastExceptionInfo> keep(new TFakeDbLastException);
    GlobalContainer().RegisterInstance<IHbSynDbLastExceptionInfo>(keep);
    // The cast is valid because the static pointer is only ever given a TFakeDbLastException. That
    // pointer also keeps the returned raw pointer usable until the program ends.
    return static_cast<TFakeDbLastException*>(keep.get());
}

// Sets the database text for one scope. The member initialiser fetches the service before the
// constructor body writes to it, and the destructor empties the text even when a failed assertion
// leaves the test early.
struct DbText {
    TFakeDbLastException* info = DbInfo();
    explicit DbText(const QString& t) { info->Text = t; }
    ~DbText() { info->Text.clear(); }
};

// A concrete record without fields of its own. Its class name shows up in expected texts, such as
// the session registry message and the index description, so renaming it changes those tests.
class TRow : public THbCustomSQLRecordTemporalUTItemBase {
    HB_CLASS(TRow, THbCustomSQLRecordTemporalUTItemBase)
public:
    TRow() = default;
};

// A client that records what it was asked and answers from a script.
class TFakeClient : public TSQLRestClientDB {
public:
    explicit TFakeClient(TSQLRestServer* server = nullptr) : TSQLRestClientDB(server) {}
    QStringList Calls;
    int FailCode = 0;
    bool RefuseBegin = false;

    bool TransactionBegin(TSQLRecordClass table, uint32_t session) override
    {
        Calls << QStringLiteral("begin %1").arg(session);
        // The call is logged before the refusal, so a refused start is still visible in Calls. The
        // error code set here is what the caller turns into an exception.
        if (RefuseBegin) {
            SetLastError(409, "busy");
            return false;
        }
        return TSQLRestClientDB::TransactionBegin(table, session);
    }
    void Commit(uint32_t session, bool raise) override
    {
        Calls << QStringLiteral("commit %1 %2").arg(session).arg(raise);
        TSQLRestClientDB::Commit(session, raise);
    }
    void RollBack(uint32_t session) override
    {
        Calls << QStringLiteral("rollback %1").arg(session);
        TSQLRestClientDB::RollBack(session);
    }
    bool OneFieldValue(TSQLRecordClass, const RawUTF8& field, const RawUTF8& where, int64_t& value) override
    {
        Calls << QString::fromUtf8(field + " | " + where);
        // A FailCode of 0 also wipes the error left by an earlier call, so one client can serve
        // failing and succeeding calls in turn.
        SetLastError(FailCode, FailCode ? RawUTF8("fail") : RawUTF8());
        value = 42;
        return FailCode == 0;
    }
    TSQLRecordList RetrieveList(TSQLRecordClass, const RawUTF8& where, const RawUTF8&) override
    {
        Calls << QString::fromUtf8(where);
        SetLastError(FailCode, FailCode ? RawUTF8("fail") : RawUTF8());
        TSQLRecordList l;
        // Two rows come back even when FailCode is set, so a checked read that raises must have
        // looked at the client's last error and not at an empty list. The rows carry ids 1 and 2
        // with MainId 101 and 102.
        for (int i = 1; i <= 2; ++i) {
            auto r = std::make_unique<TRow>();
            r->SetID(i);
            r->SetMainId(100 + i);
            l.push_back(std::move(r));
        }
        return l;
    }
};

// Stands for the separate store of a virtual table. Its own call log shows whether a transaction
// ran here or on the client.
class TFakeStore : public TSQLRest {
public:
    QStringList Calls;
    bool Refuse = false;
    bool TransactionBegin(TSQLRecordClass t, uint32_t s) override
    {
        Calls << QStringLiteral("begin %1").arg(s);
        // A refusal skips the base call, so no transaction state is left behind in the store.
        return !Refuse && TSQLRest::TransactionBegin(t, s);
    }
    void Commit(uint32_t s, bool raise) override
    {
        Calls << QStringLiteral("commit %1 %2").arg(s).arg(raise);
        TSQLRest::Commit(s, raise);
    }
    void RollBack(uint32_t s) override
    {
        Calls << QStringLiteral("rollback %1").arg(s);
        TSQLRest::RollBack(s);
    }
};

class TFakeServer : public TSQLRestServer {
public:
    TFakeStore Store;
    QString Index;
    // Only TRow lives in the separate store. For any other class the null result sends the
    // transaction to the client itself.
    TSQLRest* StaticVirtualTable(TSQLRecordClass t) override { return t == TRow::StaticClass() ? &Store : nullptr; }
    bool CreateSQLIndex(TSQLRecordClass t, const QList<RawUTF8>& fields, bool unique, const RawUTF8& name) override
    {
        // The first arg call fills three places in one pass, and the later ones fill %4 and %5.
        // The flag is written as 0 or 1, and a missing field would show as empty text because
        // value() does not go out of range.
        Index = QStringLiteral("%1(%2,%3) %4 %5")
                    .arg(t->Name(), QString::fromUtf8(fields.value(0)), QString::fromUtf8(fields.value(1)))
                    .arg(unique)
                    .arg(QString::fromUtf8(name));
        return true;
    }
};

} // namespace

TEST(CheckLastError, PassesSuccessCodes)
{
    TSQLRestClientURI c;
    // Code 0 means that no error was recorded; it passes like 200 and 201, and the message beside
    // it is ignored.
    for (int code : {0, 200, 201}) {
        c.SetLastError(code, "whatever");
        EXPECT_NO_THROW(CheckLastError(&c)) << code;
    }
    // a server-side exception class raises even with a success code
    c.SetLastError(200, "boom", [] { return std::make_shared<EHbRESTException>(); });
    EXPECT_THROW(CheckLastError(&c), EHbRESTException);
}

TEST(CheckLastError, RaisesWithCodeAndRawMessage)
{
    TSQLRestClientURI c;
    c.SetLastError(404, R"({"errorCode":404,"errorText":"Not Found"})");
    try {
        CheckLastError(&c);
        FAIL();
    } catch (const ERestClientException& e) {
        EXPECT_EQ(e.ErrorCode(), 404);
        // Without a database text the message is handed on as received, with no decoding of its
        // JSON.
        EXPECT_EQ(e.Message(), QStringLiteral(R"({"errorCode":404,"errorText":"Not Found"})"));
    }
}

TEST(CheckLastError, DatabaseTextMakesJson)
{
    // Must stay alive for the whole test, since both the loop and the last client rely on it. The
    // quotes in the text show that it is escaped when put into JSON.
    DbText db(QStringLiteral("violation of FOREIGN KEY \"FK_1\""));
    // Only errorText is taken over from the client's message. Plain text and an object without
    // that field are both dropped, and the result then holds just the code given to SetLastError
    // and the database text.
    struct Case {
        RawUTF8 clientMessage;
        QString expected;
    } cases[] = {
        {R"({"errorCode":400,"errorText":"Zły wiersz"})",
         QStringLiteral(R"({"errorCode":400,"errorText":"Zły wiersz","DBErrorText":"violation of FOREIGN KEY \"FK_1\""})")},
        {"plain text", QStringLiteral(R"({"errorCode":400,"DBErrorText":"violation of FOREIGN KEY \"FK_1\""})")},
        {R"({"other":1})", QStringLiteral(R"({"errorCode":400,"DBErrorText":"violation of FOREIGN KEY \"FK_1\""})")},
    };
    for (const auto& c : cases) {
        TSQLRestClientURI client;
        client.SetLastError(400, c.clientMessage);
        try {
            CheckLastError(&client);
            FAIL();
        } catch (const ERestClientException& e) {
            EXPECT_EQ(e.Message(), c.expected);
            EXPECT_EQ(e.ErrorCode(), 400);
        }
    }
    // the client's exception class gets the decoded message
    TSQLRestClientURI client;
    // This message has no errorCode of its own, so the 500 in the result comes from the client's
    // status.
    client.SetLastError(500, R"({"errorText":"x"})", [] { return std::make_shared<EHbRESTExceptionInfo>(); });
    try {
        CheckLastError(&client);
        FAIL();
    } catch (const EHbRESTExceptionInfo& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral(R"({"errorCode":500,"errorText":"x","DBErrorText":"violation of FOREIGN KEY \"FK_1\""})"));
    }
}

TEST(RestExceptions, JsonRoundTripOnlyForRegisteredClasses)
{
    // Reading back looks the class up by the name in the JSON, so the exception types have to be
    // registered before ExceptionFromJSON is called.
    RegisterHbmORMotUtilsTypes();
    EHbRESTExceptionInfo e(QStringLiteral("Brak wagonu"), QStringLiteral("W1"), QStringLiteral("szczegóły"));
    RawUTF8 j = ExceptionToJSON(e);
    EXPECT_EQ(QString::fromUtf8(j),
              QStringLiteral(R"({"ClassName":"EHbRESTExceptionInfo","Message":"Brak wagonu","ID":"W1","Info":"szczegóły"})"));
    auto back = ExceptionFromJSON(j);
    auto* info = dynamic_cast<EHbRESTExceptionInfo*>(back.get());
    // The cast gives null for another class, and the assertion stops the test before the pointer
    // is used.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Message(), QStringLiteral("Brak wagonu"));
    EXPECT_EQ(info->ID(), RawUTF8("W1"));
    EXPECT_EQ(QString::fromUtf8(info->Info()), QStringLiteral("szczegóły"));

    // A class name that is not registered for this gives back an ESynException with the message
    // kept. Input that is not JSON makes the function itself throw ESynException instead of
    // returning one.
    auto other = ExceptionFromJSON(R"({"ClassName":"EOSError","Message":"m"})");
    EXPECT_STREQ(other->ClassName(), "ESynException");
    EXPECT_EQ(other->Message(), QStringLiteral("m"));
    EXPECT_THROW(ExceptionFromJSON("nope"), ESynException);
}

TEST(CheckedCalls, FormatWhereAndCheck)
{
    TFakeClient c;
    int64_t v = 0;
    // Values of the first list replace % as plain SQL text; those of the second replace ? as
    // inline parameters. So 7 lands directly in the condition, while O'Neil is wrapped in :( ):
    // with its quote doubled.
    EXPECT_TRUE(OneFieldValueChecked(&c, TRow::StaticClass(), "MainId", "Kod=? and Typ=%", {Variant(7)},
                                     {Variant("O'Neil")}, v));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(c.Calls.last(), QStringLiteral("MainId | Kod=:('O''Neil'): and Typ=7"));
    // the inline parameters come back as bound values, never as SQL text
    RawUTF8 sql;
    QList<Variant> values;
    // The logged call serves as input here, which is why the field name and the bar written by the
    // fake client appear in the extracted SQL too.
    ASSERT_TRUE(ExtractInlineParameters(c.Calls.last().toUtf8(), sql, values));
    EXPECT_EQ(sql, RawUTF8("MainId | Kod=? and Typ=7"));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].ToString(), QStringLiteral("O'Neil"));

    // From here on the fake reports an error while still delivering data, so each of the three
    // checked calls has to raise on the error code alone.
    c.FailCode = 500;
    EXPECT_THROW(OneFieldValueChecked(&c, TRow::StaticClass(), "MainId", "1", {}, {}, v), ERestClientException);
    EXPECT_THROW(RetrieveListChecked(&c, TRow::StaticClass(), "1", {}, {}), ERestClientException);
    EXPECT_THROW(CreateAndFillPrepareChecked(TRow::StaticClass(), &c, "1", {}, {}), ERestClientException);

    c.FailCode = 0;
    auto list = RetrieveListChecked(&c, TRow::StaticClass(), "MainId>?", {}, {Variant(100)});
    EXPECT_EQ(list.size(), 2u);
    // A number is wrapped as an inline parameter too, but without quotes.
    EXPECT_EQ(c.Calls.last(), QStringLiteral("MainId>:(100):"));

    RegisterHbmORMotModelTypes();
    ClassRegistrar<TRow>();
    auto rec = CreateAndFillPrepareChecked(TRow::StaticClass(), &c, "1", {}, {});
    ASSERT_TRUE(rec);
    auto* row = static_cast<TRow*>(rec.get());
    // FillOne loads the next row into the same record object, so values read before the call are
    // overwritten. After the second row it returns false.
    ASSERT_TRUE(row->FillOne());
    EXPECT_EQ(row->ID(), 1);
    EXPECT_EQ(row->MainId(), 101);
    ASSERT_TRUE(row->FillOne());
    EXPECT_EQ(row->MainId(), 102);
    EXPECT_FALSE(row->FillOne());
}

TEST(CheckedCalls, TemporalCondition)
{
    TDateTime d = EncodeDate(2024, 3, 1);  // 1709251200
    // The same moment goes into both comparisons, and both include equality, so a record matches
    // on its first and its last second. With true the condition starts with " and " so that it can
    // follow another one.
    EXPECT_EQ(SQLConditionTemporalDateUT(false, d), RawUTF8("DateFromUT<=:(1709251200): and DateToUT>=:(1709251200):"));
    EXPECT_EQ(SQLConditionTemporalDateUT(true, d),
              RawUTF8(" and DateFromUT<=:(1709251200): and DateToUT>=:(1709251200):"));
}

TEST(Transactions, CommitOnlyCorrectResults)
{
    TFakeClient c;
    THbResult r;
    // Three runs give the three outcomes: a correct result commits, an error result rolls back
    // without raising, and an exception rolls back and still reaches the caller. The commit is
    // made with raise set, hence the 1 in the log.
    THbResultUtils::ExecuteInTransaction(r, &c, TRow::StaticClass(), [](THbResult& x) { x.InitOK(); }, 5);
    THbResultUtils::ExecuteInTransaction(r, &c, TRow::StaticClass(),
                                         [](THbResult& x) { x.Init(rsValidateError, "zły"); }, 5);
    EXPECT_THROW(THbResultUtils::ExecuteInTransaction(r, &c, TRow::StaticClass(),
                                                      [](THbResult&) { throw EConvertError("x"); }, 5),
                 EConvertError);
    EXPECT_EQ(c.Calls, QStringList({"begin 5", "commit 5 1", "begin 5", "rollback 5", "begin 5", "rollback 5"}));
    // Session 0 stands for no open transaction, so nothing was left open by any of the runs.
    EXPECT_EQ(c.TransactionActiveSession(), 0u);
}

TEST(Transactions, RefusedStartRaisesAndRunsNothing)
{
    TFakeClient c;
    c.RefuseBegin = true;
    bool ran = false;
    THbResult r;
    // The 409 set by the refusing client becomes the exception, and the action must not have run
    // outside a transaction.
    EXPECT_THROW(THbResultUtils::ExecuteInTransaction(r, &c, TRow::StaticClass(), [&](THbResult&) { ran = true; }, 1),
                 ERestClientException);
    EXPECT_FALSE(ran);
    // refused without an error code on the client: still not run
    c.SetLastError(0);
    // Refuses without recording any error. The failed start alone must raise; relying on the
    // client's last error would let the action run with no transaction around it.
    struct Silent : TFakeClient {
        bool TransactionBegin(TSQLRecordClass, uint32_t) override { return false; }
    } s;
    EXPECT_THROW(THbResultUtils::ExecuteInTransaction(r, &s, TRow::StaticClass(), [&](THbResult&) { ran = true; }, 1),
                 ERestClientException);
    EXPECT_FALSE(ran);
}

TEST(Transactions, NestedCallLeavesCallersTransaction)
{
    TFakeClient c;
    THbResult outer;
    THbResultUtils::ExecuteInTransaction(outer, &c, TRow::StaticClass(), [&](THbResult& x) {
        THbResult inner;
        // The last argument lets the inner call join the transaction already open for session 3.
        // Its rsNotFound result neither rolls back nor ends that transaction; the outer call
        // decides, and the log shows a single begin and commit.
        THbResultUtils::ExecuteInTransaction(inner, &c, TRow::StaticClass(),
                                             [](THbResult& y) { y.Init(rsNotFound, "n"); }, 3, true);
        x.InitOK();
    }, 3);
    EXPECT_EQ(c.Calls, QStringList({"begin 3", "commit 3 1"}));
}

TEST(Transactions, DbTransactionMainStoreAndVirtualTable)
{
    // Declared before the client, which is given its address, so the server is destroyed after the
    // client.
    TFakeServer server;
    TFakeClient c(&server);
    THbResult r;
    // the main store: the client's own transaction, session 1 for "none"
    THbResultUtils::ExecuteInDbTransaction(r, &c, THbSQLRecord::StaticClass(), [](THbResult& x) { x.InitOK(); });
    EXPECT_EQ(c.Calls, QStringList({"begin 1", "commit 1 1"}));

    // a virtual-table store: server-side, registered for the session meanwhile
    TSQLRecordClass seen = nullptr;
    THbResultUtils::ExecuteInDbTransaction(r, &c, TRow::StaticClass(), [&](THbResult& x) {
        // Read inside the action, because the registration for session 9 exists only while the
        // transaction is running.
        seen = THbSQLRestServerTransactions::TableGet(9);
        x.InitOK();
    }, 9);
    EXPECT_EQ(seen, TRow::StaticClass());
    EXPECT_FALSE(THbSQLRestServerTransactions::HasTable(9));
    EXPECT_EQ(server.Store.Calls, QStringList({"begin 9", "commit 9 1"}));

    // the calling thread's id stands for "none"
    server.Store.Calls.clear();
    // Without a session number this path uses the thread id, unlike the main store above, which
    // uses 1. The error result also has to end in a rollback on the store.
    THbResultUtils::ExecuteInDbTransaction(r, &c, TRow::StaticClass(), [](THbResult& x) { x.Init(rsLockError, "l"); });
    EXPECT_EQ(server.Store.Calls,
              QStringList({QStringLiteral("begin %1").arg(CurrentThreadId32()),
                           QStringLiteral("rollback %1").arg(CurrentThreadId32())}));

    // a refused start leaves no registration behind
    server.Store.Calls.clear();
    server.Store.Refuse = true;
    EXPECT_THROW(THbResultUtils::ExecuteInDbTransaction(r, &c, TRow::StaticClass(), [](THbResult&) {}, 4),
                 ERestClientException);
    // A leftover entry would make a later transaction of another class under session 4 fail, since
    // the registry refuses a second class.
    EXPECT_FALSE(THbSQLRestServerTransactions::HasTable(4));

    // an exception rolls back, clears the registration and goes on
    server.Store.Refuse = false;
    server.Store.Calls.clear();
    // The registration has to be cleared on the exception path as well, after the rollback and
    // before the exception reaches the caller.
    EXPECT_THROW(THbResultUtils::ExecuteInDbTransaction(r, &c, TRow::StaticClass(),
                                                        [](THbResult&) { throw EConvertError("x"); }, 4),
                 EConvertError);
    EXPECT_EQ(server.Store.Calls, QStringList({"begin 4", "rollback 4"}));
    EXPECT_FALSE(THbSQLRestServerTransactions::HasTable(4));
}

TEST(SessionRegistry, SetGetClear)
{
    // The registry is shared by the whole process, so this test uses a number of its own and
    // clears it at the end.
    EXPECT_FALSE(THbSQLRestServerTransactions::HasTable(77));
    EXPECT_EQ(THbSQLRestServerTransactions::TableGet(77), nullptr);
    THbSQLRestServerTransactions::TableSet(77, TRow::StaticClass());
    THbSQLRestServerTransactions::TableSet(77, TRow::StaticClass());  // same class again is fine
    try {
        // A different class for a registered session raises and names the class already there. The
        // check after the catch shows that the first entry is kept.
        THbSQLRestServerTransactions::TableSet(77, THbSQLRecord::StaticClass());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Table for session: 77 already set (TRow)"));
    }
    EXPECT_EQ(THbSQLRestServerTransactions::TableGet(77), TRow::StaticClass());
    THbSQLRestServerTransactions::TableClear(77);
    EXPECT_FALSE(THbSQLRestServerTransactions::HasTable(77));
}

TEST(RecordBases, PeriodAndOpenEnd)
{
    TRow r;
    TDateTime from = EncodeDate(2024, 1, 1);
    r.SetPeriod(from, TDateTime(0));
    // An end date of zero means an open period and is stored as the first day of the year 5000, so
    // InPeriod needs no special case for it.
    EXPECT_EQ(r.DateTo(), EncodeDate(5000, 1, 1));
    EXPECT_EQ(r.DateToUT(), 0);  // SetPeriod stores the fields, not through the setters
    EXPECT_TRUE(r.InPeriod(from));
    EXPECT_TRUE(r.InPeriod(EncodeDate(4999, 12, 31)));
    // One unit of TDateTime is a day, so this is the day before the start. The start itself
    // belongs to the period.
    EXPECT_FALSE(r.InPeriod(TDateTime(from - 1)));
    try {
        r.SetPeriod(EncodeDate(2024, 2, 1), EncodeDate(2024, 1, 31));
        FAIL();
    } catch (const EArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DateTo < DateFrom"));
    }
    // The order of the dates is checked before anything is stored: after the refused call both
    // fields still hold the earlier period.
    EXPECT_EQ(r.DateFrom(), from);
    EXPECT_EQ(r.DateTo(), EncodeDate(5000, 1, 1));
}

TEST(RecordBases, UnixTimesFollowDates)
{
    // Counts calls of the virtual date setter, which shows whether setting the Unix time goes
    // through it.
    struct TSpy : TRow {
        int fromCalls = 0;
        void SetDateFrom(TDateTime v) override
        {
            ++fromCalls;
            TRow::SetDateFrom(v);
        }
    } r;
    r.SetDateFrom(EncodeDateTime(2024, 3, 1, 12, 0, 0, 0));
    // Noon is 43200 seconds after midnight of that day: 1709251200 + 43200 = 1709294400.
    EXPECT_EQ(r.DateFromUT(), 1709294400);
    // The direct call above was counted as well, so the counter starts again here.
    r.fromCalls = 0;
    r.SetDateFromUT(1709294400);  // unchanged: the date setter is not called
    EXPECT_EQ(r.fromCalls, 0);
    // Zero is an ordinary time here, the first second of 1970, and not a sign for "no date".
    r.SetDateFromUT(0);
    EXPECT_EQ(r.fromCalls, 1);
    EXPECT_EQ(r.DateFrom(), EncodeDate(1970, 1, 1));
    r.SetDateToUT(86400);
    EXPECT_EQ(r.DateTo(), EncodeDate(1970, 1, 2));
    EXPECT_EQ(r.DateToUT(), 86400);
}

TEST(RecordBases, ClassFlagsTableNameAndIndex)
{
    struct TOther : THbSQLRecord {};
    EXPECT_FALSE(THbSQLRecord::GetReadOnlyFieldsSupport(TRow::StaticClass()));
    THbSQLRecord::SetReadOnlyFieldsSupport(TRow::StaticClass(), true);
    EXPECT_TRUE(THbSQLRecord::GetReadOnlyFieldsSupport(TRow::StaticClass()));
    // The flag belongs to the one class it was set on; its ancestor does not take it over.
    EXPECT_FALSE(THbSQLRecord::GetReadOnlyFieldsSupport(THbSQLRecord::StaticClass()));
    // Class flags outlive the test, so this one is put back for the tests that follow.
    THbSQLRecord::SetReadOnlyFieldsSupport(TRow::StaticClass(), false);

    EXPECT_EQ(THbSQLRecord::TableName(TRow::StaticClass()), QString());
    // The name is attached to an ancestor and must be found from TRow, so the lookup climbs the
    // class chain. The attribute list belongs to the class and is shared, hence the clearing
    // afterwards.
    THbCustomSQLRecordTemporal::StaticClass()->Attributes().push_back(
        std::make_shared<THbTableNameAttribute>(QStringLiteral("okresy")));
    EXPECT_EQ(THbSQLRecord::TableName(TRow::StaticClass()), QStringLiteral("okresy"));
    THbCustomSQLRecordTemporal::StaticClass()->Attributes().clear();

    TFakeServer s;
    EXPECT_TRUE(THbCustomSQLRecordTemporalUT::CreateIndex4DateFromToUT(TRow::StaticClass(), &s, "IX_OKRES"));
    // The 0 is the unique flag: several records may share the same period.
    EXPECT_EQ(s.Index, QStringLiteral("TRow(DateFromUT,DateToUT) 0 IX_OKRES"));
}

TEST(CriticalSection, ExcludesOtherThreadsAndNests)
{
    IPtr<IHbCriticalSection> cs(new THbInterfacedCriticalSection);
    cs->Enter();
    EXPECT_TRUE(cs->TryEnter());  // re-entrant on the same thread
    // Two entries need two Leave calls. After this one the section is still held, which the other
    // thread confirms.
    cs->Leave();
    bool other = true;
    // The variable starts as true, so a false proves that the attempt ran and failed. It is read
    // only after join, when the thread has finished writing it.
    std::thread([&] { other = cs->TryEnter(); }).join();
    EXPECT_FALSE(other);
    cs->Leave();
    // The section belongs to the thread that entered it, so the same thread has to leave it before
    // it ends.
    std::thread([&] {
        other = cs->TryEnter();
        if (other)
            cs->Leave();
    }).join();
    EXPECT_TRUE(other);
}

TEST(SynCommons, FormatPadAndConvert)
{
    EXPECT_EQ(FormatUTF8(QStringLiteral("% ł %"), {Variant(1), Variant(2.5)}), QStringLiteral("1 ł 2.5").toUtf8());
    // A % without a matching value is removed and does not raise.
    EXPECT_EQ(FormatUTF8(QStringLiteral("a%b%"), {Variant("x")}), RawUTF8("axb"));
    EXPECT_EQ(PadUTF8Right("ab", 5, '.'), RawUTF8("ab..."));
    // The length is a minimum: longer text comes back whole and is not cut.
    EXPECT_EQ(PadUTF8Right("abcdef", 3, '.'), RawUTF8("abcdef"));
    // lengths are bytes: "ł" is two
    EXPECT_EQ(PadUTF8Right(QStringLiteral("ł").toUtf8(), 3, '_'), QStringLiteral("ł_").toUtf8());
    EXPECT_EQ(UTF8ToStr(QStringLiteral("żółw").toUtf8()), QStringLiteral("żółw"));
}

TEST(SynCommons, PasswordKeyCoderFoldsBytes)
{
    EXPECT_EQ(PasswordKeyCoder(""), 0u);
    EXPECT_EQ(PasswordKeyCoder("A"), 0x41u);
    // Bytes fill the 32-bit key from the lowest byte upwards, so A (0x41) ends up at the bottom.
    // The fifth byte wraps round and is combined by XOR with the first: 0x41 ^ 0x45 leaves 0x04
    // there.
    EXPECT_EQ(PasswordKeyCoder("ABCD"), 0x44434241u);
    EXPECT_EQ(PasswordKeyCoder("ABCDE"), 0x44434241u ^ 0x45u);
    EXPECT_EQ(PasswordKeyCoder(QStringLiteral("ł").toUtf8()), 0xC5u | (0x82u << 8));

    uint32_t key = PasswordKeyCoder("jan.kowalski");
    RawUTF8 coded = ComputePassword(QStringLiteral("hasło").toUtf8(), key);
    EXPECT_NE(coded, QStringLiteral("hasło").toUtf8());
    // Decoding needs the same key as coding; the last check shows that a key from another name
    // does not give the text back.
    EXPECT_EQ(ComputePlainPassword(coded, key), QStringLiteral("hasło").toUtf8());
    EXPECT_NE(ComputePlainPassword(coded, PasswordKeyCoder("inny")), QStringLiteral("hasło").toUtf8());
}

TEST(SynCommons, SecretFilesAreOwnerOnly)
{
    QTemporaryDir dir;
    QString f = dir.filePath(QStringLiteral("cred.txt"));
    {
        // The inner block closes the file before its mode is changed. The old file is readable by
        // everyone on purpose: saving must narrow the rights of an existing file too, not only of
        // a new one.
        QFile pre(f);
        ASSERT_TRUE(pre.open(QIODevice::WriteOnly));
        pre.write("old");
    }
    ::chmod(QFile::encodeName(f).constData(), 0644);
    SaveSecretFile(f, "coded");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    // The mask drops the file type bits and leaves only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("coded"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left
    // A missing directory is not created; the call raises.
    EXPECT_THROW(SaveSecretFile(dir.filePath(QStringLiteral("missing/x")), "c"), EFCreateError);
}
