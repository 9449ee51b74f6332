// The notepad database: opening the notepad data set of 20 and 2,000 LP
// entries (about 2 KB of XML each) from an embedded database, and storing
// after one changed entry (one row written). The program keeps one notepad
// module, and so one attachment, for its whole run: the benchmarks do the
// same. Beside each, SQLite doing the same work on the same schema in a file
// (x_sqlite, goal at most 2). The embedded engine's floor, an attachment
// with one select through Qt's driver and nothing of ours, is measured beside
// the module's first open (x_bare).
#include "editor/notepads/uRvDbScript.h"
#include "editor/notepads/udmDane.h"
#include "framework/HbADIntf.h"
#include "platform/db/FirebirdEmbedded.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include "RefPair.h"
#include <sqlite3.h>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QString Database(int entries)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (auto it = made.find(entries); it != made.end())
        return it->second;
    const QString db = dir.filePath(QStringLiteral("n%1.fdb").arg(entries));
    FirebirdEmbedded::CreateDatabase(db);
    TSqlConnection c;
    c.DriverName = QStringLiteral("FB");
    c.Database = db;
    c.UserName = FirebirdEmbedded::UserName();
    c.CharacterSet = QStringLiteral("UTF8");
    c.Open();
    RvDbRunScript(&c, QStringLiteral(CARV_SOURCE_DIR "/data/db/rv-v5.sql"));
    const QByteArray xml = "<Dokument>" + QByteArray(2000, 'x') + "</Dokument>";
    c.StartTransaction();
    for (int i = 0; i < entries; ++i)
        c.ExecSQL(QStringLiteral("insert into v_notatniki (n_nazwa, n_dane, n_doc_id) values (:n, :d, 'LP')"),
                  {Variant(QStringLiteral("Pozycja %1").arg(i)), Variant::FromAnsiString(xml)});
    c.Commit();
    made[entries] = db;
    return db;
}

void Define(const QString& db)
{
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"), {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + db,
                                                             QStringLiteral("CharacterSet=UTF8")});
}

// The same rows in an SQLite file of the same schema.
struct TSqliteNotes {
    sqlite3* Db = nullptr;
    explicit TSqliteNotes(int entries)
    {
        static QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("n%1.sqlite").arg(entries)));
        QFile::remove(QString::fromLocal8Bit(path));
        sqlite3_open(path.constData(), &Db);
        Exec("create table t_notatniki (n_id integer primary key, n_nazwa varchar(100), n_dane blob,"
             " n_doc_id varchar(20))");
        Exec("begin");
        const std::string xml = "<Dokument>" + std::string(2000, 'x') + "</Dokument>";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(Db, "insert into t_notatniki (n_nazwa, n_dane, n_doc_id) values (?, ?, 'LP')", -1, &st, nullptr);
        for (int i = 0; i < entries; ++i) {
            const std::string name = "Pozycja " + std::to_string(i);
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(st, 2, xml.data(), int(xml.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        Exec("commit");
    }
    ~TSqliteNotes() { sqlite3_close(Db); }
    void Exec(const char* sql) { sqlite3_exec(Db, sql, nullptr, nullptr, nullptr); }
    // every row of the kind, each column copied out as a data set would
    int64_t ReadAll()
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(Db, "select n_id, n_nazwa, n_dane, n_doc_id from t_notatniki where n_doc_id = 'LP'", -1, &st,
                           nullptr);
        int64_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QByteArray data(static_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2));
            bytes += sqlite3_column_int64(st, 0) + name.size() + data.size();
        }
        sqlite3_finalize(st);
        return bytes;
    }
    void StoreOne(int n)
    {
        sqlite3_stmt* st = nullptr;
        Exec("begin");
        sqlite3_prepare_v2(Db, "update t_notatniki set n_nazwa = ? where n_id = 1", -1, &st, nullptr);
        const std::string name = "Zmiana " + std::to_string(n);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        Exec("commit");
    }
};

void BM_OpenNotepad(benchmark::State& state)
{
    Define(Database(int(state.range(0))));
    TSqliteNotes peer(int(state.range(0)));
    TdmDane dm;
    dm.Connect();
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
            ds->SetFilter(QStringLiteral("n_doc_id = 'LP'"));
            ds->SetFiltered(true);
            benchmark::DoNotOptimize(ds->RecordCount());
        });
        pair.Reference([&] { benchmark::DoNotOptimize(peer.ReadAll()); });
    }
    pair.Report("sqlite");
}
BENCHMARK(BM_OpenNotepad)->Arg(20)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new module's first open (attachment and all) beside a bare attachment
// and select through Qt's driver: what the engine costs before our code.
void BM_FirstOpenBesideBareAttach(benchmark::State& state)
{
    const QString db = Database(20);
    Define(db);
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            TdmDane dm;
            std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
            benchmark::DoNotOptimize(ds->RecordCount());
        });
        pair.Reference([&] {
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bare"));
                c.setDatabaseName(db);
                c.setUserName(FirebirdEmbedded::UserName());
                c.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
                if (c.open()) {
                    QSqlQuery q(c);
                    q.exec(QStringLiteral("select n_id from t_notatniki"));
                    while (q.next())
                        benchmark::DoNotOptimize(q.value(0));
                }
                c.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("bare"));
        });
    }
    pair.Report("bare");
}
BENCHMARK(BM_FirstOpenBesideBareAttach)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StoreOneChange(benchmark::State& state)
{
    Define(Database(int(state.range(0))));
    TSqliteNotes peer(int(state.range(0)));
    TdmDane dm;
    std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
    int n = 0;
    TRefPair pair(state);
    for (auto _ : state) {
        ++n;
        pair.Ours([&] {
            ds->First();
            ds->Edit();
            ds->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Zmiana %1").arg(n));
            ds->Post();
            dm.SaveToDataBase(ds.get());  // one update
        });
        pair.Reference([&] { peer.StoreOne(n); });
    }
    pair.Report("sqlite");
}
BENCHMARK(BM_StoreOneChange)->Arg(20)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
