// The conversion of the notepad database from version 1 to 5: the objects
// it leaves equal those of a new database, the steps it runs by version,
// the copy beside a local file, the data copy of V003 and the version lock.
#include "NotepadDbEnv.h"

#include "editor/notepads/uRvDbConvert.h"
#include "editor/notepads/udmDane.h"

#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <thread>

namespace {

// Every object the program relies on, as the engine keeps it.
QStringList Schema(TSqlConnection& c)
{
    QStringList out;
    // Gives each row as one string, its columns joined by a bar. The trimming removes the blanks
    // that pad names in the system tables; it also hides differences in white space at either end
    // of a source text.
    auto rows = [&](const QString& sql) {
        QSqlQuery q(c.Db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList r;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString().trimmed();
            r << cols.join(u'|');
        }
        return r;
    };
    // A system flag of null or 0 marks the objects that are not the engine's own. The rows are
    // sorted by name, so two databases can be compared entry by entry whatever order their objects
    // were created in.
    out << rows(QStringLiteral("select rdb$relation_name, coalesce(rdb$view_source, '') from rdb$relations "
                               "where coalesce(rdb$system_flag, 0) = 0 order by 1"));
    // columns in their order (positions may have gaps after a drop)
    out << rows(QStringLiteral(
        "select r.rdb$relation_name, r.rdb$field_name, f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
        "coalesce(f.rdb$segment_length, 0), coalesce(f.rdb$character_length, 0), coalesce(r.rdb$null_flag, 0), "
        "coalesce(r.rdb$default_source, '') from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = "
        "r.rdb$field_source join rdb$relations t on t.rdb$relation_name = r.rdb$relation_name where "
        "coalesce(t.rdb$system_flag, 0) = 0 order by r.rdb$relation_name, r.rdb$field_position"));
    out << rows(QStringLiteral("select rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, "
                               "coalesce(rdb$trigger_inactive, 0), rdb$trigger_source from rdb$triggers where "
                               "coalesce(rdb$system_flag, 0) = 0 order by 1"));
    // Only the grants of this role are compared; those of other users may differ between the two
    // databases without failing the test.
    out << rows(QStringLiteral("select rdb$user, rdb$relation_name, rdb$privilege from rdb$user_privileges where "
                               "rdb$user = 'R_RAILVANTIS' order by 1, 2, 3"));
    out << rows(QStringLiteral("select rdb$procedure_name, rdb$procedure_source from rdb$procedures where "
                               "coalesce(rdb$system_flag, 0) = 0"));
    return out;
}

// Counts what the steps of a run did: totals set and positions reset.
class TProgressLog : public TInterfacedObject, public virtual IHbProgress {
public:
    // These three forward to TInterfacedObject, so a pointer through either base counts references
    // on the same object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Error() override {}
    uint32_t GetPosition() override { return FPosition; }
    uint32_t GetStep() override { return 1; }
    uint32_t GetTotal() override { return FTotal; }
    void SetInfo(const QString&) override {}
    // Hands back this same object, so a step that goes on with the returned progress still reports
    // to this log.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t v) override { FPosition = v; }
    void SetStep(uint32_t) override {}
    void SetTotal(uint32_t v) override
    {
        FTotal = v;
        // The list keeps each total in the order it was set, while FTotal holds just the last one;
        // a test can tell from it which steps ran.
        Totals << v;
    }
    void NextStep() override { ++FPosition; }
    void Start() override {}
    void Stop() override {}
    uint32_t FPosition = 0, FTotal = 0;
    QList<uint32_t> Totals;
};

// Gives each test its own folder and a module on the database chosen with Use. dane and d refer to
// the same object, once as the class and once as the interface the conversion takes.
struct TConvertFixture : ::testing::Test {
    QTemporaryDir dir;
    IPtr<TDaneIntf> dane;
    IPtr<IDane> d;
    void Use(const QString& db)
    {
        DefineLP(db);
        dane = IPtr<TDaneIntf>(new TDaneIntf());
        d = IPtr<IDane>(dane.get());
    }
    void TearDown() override
    {
        // Both references are dropped before dir, destroyed with the fixture, deletes the folder
        // that holds the database.
        d = nullptr;
        dane = nullptr;
    }
};

}  // namespace

TEST_F(TConvertFixture, VersionOneConvertedHoldsTheObjectsOfANewVersionFiveDatabase)
{
    const QString v1 = MakeNotepadDb(dir, "rv-v1.sql", QStringLiteral("v1.fdb"));
    const QString v5 = MakeNotepadDb(dir, "rv-v5.sql", QStringLiteral("v5.fdb"));
    Use(v1);
    EXPECT_EQ(d->GetVersion(), 1);
    IPtr<IRvDbConvertProcessFactory> f(new TRvDbConvertProcessFactory(d));
    // The progress may be null; the conversion then runs without reporting.
    f->Produce(nullptr)->Execute();
    EXPECT_EQ(d->GetVersion(), 5);
    d->Disconnect();
    EXPECT_TRUE(QFile::exists(v1 + QStringLiteral(".1.kopia")));

    auto a = OpenSysdba(v1);
    auto b = OpenSysdba(v5);
    const QStringList converted = Schema(*a), made = Schema(*b);
    EXPECT_EQ(converted, made);
    // the texts themselves are the conversion's, CR LF included
    EXPECT_TRUE(converted.join(u'\n').contains(QStringLiteral("AS\r\nbegin\r\n  update t_notatniki set\r\n")));
    // the versions of every step are recorded
    EXPECT_EQ(SqlValue(*a, QStringLiteral("select list(w_wersja) from (select w_wersja from t_wersja order by 1)")).toString(),
              QStringLiteral("1,2,3,4,5"));
}

TEST_F(TConvertFixture, VersionThreeRunsOnlyTheLastTwoStepsAndVersionFiveNothing)
{
    const QString db = MakeNotepadDb(dir, "rv-v1.sql");
    Use(db);
    // Steps executed by hand need the administrator's connection opened first; the process from
    // the factory is run here without that call.
    d->ConnectAsDBA();
    // The casts give both pointers the common base type, without which the list in braces would
    // have no single element type.
    for (auto* s : {static_cast<TRvDbConvertToVXProcess*>(new TRvDbConvertToV002Process(d, nullptr)),
                    static_cast<TRvDbConvertToVXProcess*>(new TRvDbConvertToV003Process(d, nullptr))}) {
        IPtr<TRvDbConvertToVXProcess> step(s);
        // The step itself is not executed directly but through the decorator, which runs it inside
        // a transaction.
        step->DecorateInTransaction()->Execute();
    }
    EXPECT_EQ(d->GetVersion(), 3);
    d->Disconnect();

    IPtr<TProgressLog> log(new TProgressLog());
    IPtr<IRvDbConvertProcessFactory> f(new TRvDbConvertProcessFactory(d));
    f->Produce(IPtr<IHbProgress>(log.get()))->Execute();
    // Had V002 or V003 run again, its total would stand in this list as well.
    EXPECT_EQ(log->Totals, QList<uint32_t>({3, 6}));  // V004 and V005
    EXPECT_EQ(d->GetVersion(), 5);

    // at version 5 a second run does nothing (not even a copy)
    log->Totals.clear();
    QFile::remove(db + QStringLiteral(".1.kopia"));
    d->Disconnect();
    d->ConnectAsDBA();
    // Called directly, past the factory's choice of steps, V002 and V005 have to compare versions
    // themselves: one is far behind the database, the other equal to it, and neither may set a
    // total.
    for (auto* s : {static_cast<TRvDbConvertToVXProcess*>(new TRvDbConvertToV002Process(d, IPtr<IHbProgress>(log.get()))),
                    static_cast<TRvDbConvertToVXProcess*>(new TRvDbConvertToV005Process(d, IPtr<IHbProgress>(log.get())))}) {
        IPtr<TRvDbConvertToVXProcess> step(s);
        step->DecorateInTransaction()->Execute();
    }
    EXPECT_TRUE(log->Totals.isEmpty());
}

TEST(NotepadDbCopy, TheCopyTakesTheFirstFreeNumberAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v1.sql");
    {
        // Occupies the first number. The block closes the file, so its four bytes are on disk
        // before the conversion looks for a free name.
        QFile one(db + QStringLiteral(".1.kopia"));
        ASSERT_TRUE(one.open(QIODevice::WriteOnly));
        one.write("keep");
    }
    DefineLP(db);
    IPtr<TDaneIntf> dane(new TDaneIntf());
    IPtr<IDane> d(dane.get());
    IPtr<IRvDbConvertProcessFactory> f(new TRvDbConvertProcessFactory(d));
    f->Produce(nullptr)->Execute();
    QFile one(db + QStringLiteral(".1.kopia"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), QByteArray("keep"));
    // More than the four bytes of the placeholder, so this is the copy of the database, made under
    // the next number.
    EXPECT_GT(QFileInfo(db + QStringLiteral(".2.kopia")).size(), 4);
    EXPECT_EQ(RvDbCopyFileName(db), db + QStringLiteral(".3.kopia"));

    // a missing database file: nothing runs, the system's message
    DefineLP(dir.filePath(QStringLiteral("brak.fdb")));
    try {
        // The factory and module are the same as before; the new path counts because the
        // connection parameters are read when the run starts, not when the module is made.
        f->Produce(nullptr)->Execute();
        FAIL();
    } catch (const HbException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas tworzenia kopii bazy danych wystąpił błąd: ")));
    }
    // The failed run must not leave a new file under the missing name.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("brak.fdb"))));
}

TEST_F(TConvertFixture, V003CopiesEveryEntrysBytesClosingATrailingTAndSavesEveryFiftyRows)
{
    const QString db = MakeNotepadDb(dir, "rv-v1.sql");
    {
        auto c = OpenSysdba(db);
        QSqlQuery q(c->Db());
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into t_notatniki (n_id, n_nazwa, n_dane, n_doc_id) values (?, ?, ?, 'LP')")));
        // 1: ends with t, 2: empty after a t (takes nothing of row 1), 3: ends with >, 4: Polish letters
        const QStringList data = {QStringLiteral("<a>t"), QString(), QStringLiteral("<a/>"), QStringLiteral("<x>Łódź</x>")};
        // 120 rows make two full batches of fifty and a rest of 20, so both the regular save and
        // the one after the last row show. Ids start at 1 and data at 0, hence i - 1.
        for (int i = 1; i <= 120; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("N%1").arg(i));
            q.addBindValue(i <= 4 ? data[i - 1] : QStringLiteral("<d n=\"%1\"/>").arg(i));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    Use(db);
    d->ConnectAsDBA();
    // V003 expects a version 2 database, so V002 goes first. It gets no progress, which keeps the
    // log to V003 alone.
    IPtr<TRvDbConvertToVXProcess> v2(new TRvDbConvertToV002Process(d, nullptr));
    v2->DecorateInTransaction()->Execute();
    IPtr<TProgressLog> log(new TProgressLog());
    IPtr<TRvDbConvertToV003Process> v3(new TRvDbConvertToV003Process(d, IPtr<IHbProgress>(log.get())));
    v3->DecorateInTransaction()->Execute();
    // These are running row counts at each save, not batch sizes: 50, 50 more, then the last 20.
    EXPECT_EQ(v3->SavedAfterRows, QList<int>({50, 100, 120}));
    EXPECT_EQ(log->Totals, QList<uint32_t>({120}));
    EXPECT_EQ(log->FPosition, 120u);
    d->Disconnect();

    auto c = OpenSysdba(db);
    auto blob = [&](int id) {
        return SqlValue(*c, QStringLiteral("select n_dane_blob from t_notatniki where n_id = %1").arg(id)).toByteArray();
    };
    // A text ending in t gets the closing bracket it lacks; row 3 already ends with one and stays
    // as it is.
    EXPECT_EQ(blob(1), QByteArray("<a>t>"));
    EXPECT_EQ(blob(2), QByteArray());
    EXPECT_EQ(blob(3), QByteArray("<a/>"));
    // The blob holds UTF-8 bytes: the four letters of the city name take seven, as three of them
    // need two each.
    EXPECT_EQ(blob(4), QStringLiteral("<x>Łódź</x>").toUtf8());
    EXPECT_EQ(blob(120), QByteArray("<d n=\"120\"/>"));
}

TEST(NotepadDbLock, ASecondInstanceConvertingGetsTheLockMessage)
{
    QTemporaryDir dir;
    const QString db = MakeNotepadDb(dir, "rv-v5.sql");
    auto holder = OpenSysdba(db);
    holder->StartTransaction();
    // Setting the column to itself keeps the version but still makes the transaction hold the row
    // until it ends.
    holder->ExecSQL(QStringLiteral("update t_wersja set w_wersja = w_wersja"));
    QString message;
    bool locked = false;
    // The second instance is made inside the thread, since a Qt database connection may be used
    // only in the thread that opened it.
    std::thread second([&] {
        DefineLP(db);
        TdmDane dm;
        try {
            dm.ExecuteInTransaction([&] { dm.LockVersion(); });
            // Reached only if the lock was granted and the transaction went through.
            locked = true;
        } catch (const Exception& e) {
            message = e.Message();
        }
    });
    // the engine lets the second wait for the holder, then refuses
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The commit leaves a newer version of the row than the waiting transaction started from, and
    // the engine answers with a conflict. A rollback would instead let the waiting one have the
    // row.
    holder->Commit();
    // Both results are written by the thread and may be read only after this join.
    second.join();
    EXPECT_FALSE(locked);
    EXPECT_EQ(message, QStringLiteral("Nie udało się nałożyć blokady. Sprawdź czy inna instancja programu nie wykonuje "
                                      "konwersji bazy danych."));
}

TEST(NotepadDbLock, OtherEngineErrorsOfTheLockAreRaised)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("pusta.fdb"));
    FirebirdEmbedded::CreateDatabase(db);  // no t_wersja at all
    DefineLP(db);
    TdmDane dm;
    // A missing table is not a lock conflict, so the engine's error must come through by its own
    // type; the lock message would send the user looking for another running instance.
    EXPECT_THROW(dm.ExecuteInTransaction([&] { dm.LockVersion(); }), ESqlNativeError);
}
