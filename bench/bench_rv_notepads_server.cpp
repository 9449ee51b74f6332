// The notepad database on a Firebird server over loopback, beside the
// embedded engine on the same rows: opening the notepad data set of 2,000
// LP entries (about 2 KB of XML each) in a new module, as a workstation
// does at its first notepad, and storing after one changed entry. Ours is
// the server (a private one, started here); x_embedded = server / embedded.
#include "PrivateFirebird.h"

#include "RefPair.h"
#include "editor/notepads/uRvDbScript.h"
#include "editor/notepads/udmDane.h"
#include "framework/HbADIntf.h"
#include "platform/db/FirebirdEmbedded.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both calls of Fill use this count, so the server and the embedded file hold the same number of
// rows. Change it here only, or the ratio compares unequal work.
constexpr int KEntries = 2000;

// The server object is created on the first call, and each later call returns that same object.
// The port and passwords read in Prepare therefore belong to the server that was started there.
fb_test::TPrivateFirebird& Server()
{
    static fb_test::TPrivateFirebird server;  // stopped when the program ends
    return server;
}

// Expects an open connection to a new database. The script runs first, since the inserts need
// v_notatniki. Each XML value is 10 + 2000 + 11 = 2021 bytes.
void Fill(TSqlConnection& c)
{
    RvDbRunScript(&c, QStringLiteral(CARV_SOURCE_DIR "/data/db/rv-v5.sql"));
    const QByteArray xml = "<Dokument>" + QByteArray(2000, 'x') + "</Dokument>";
    // One transaction spans all the inserts, so the set-up pays for one commit instead of 2,000.
    c.StartTransaction();
    for (int i = 0; i < KEntries; ++i)
        c.ExecSQL(QStringLiteral("insert into v_notatniki (n_nazwa, n_dane, n_doc_id) values (:n, :d, 'LP')"),
                  {Variant(QStringLiteral("Pozycja %1").arg(i)), Variant::FromAnsiString(xml)});
    c.Commit();
}

// The two definitions, made once: "" when both are there, else why not.
QString Prepare(QStringList& server, QStringList& embedded)
{
    // The lambda runs once and its result is kept, so the second benchmark reuses the filled
    // database. A failed start is remembered too, and is not tried again.
    static QString why = [] {
        if (QString w = Server().Start(); !w.isEmpty())
            return w;
        if (QString w = Server().CreateDatabase(QStringLiteral("bench.fdb")); !w.isEmpty())
            return w;
        TSqlConnection c;
        c.DriverName = QStringLiteral("FB");
        c.Server = QStringLiteral("127.0.0.1");
        c.Port = Server().Port;
        c.Database = Server().DbPath(QStringLiteral("bench.fdb"));
        c.UserName = QStringLiteral("SYSDBA");
        c.Password = Server().SysdbaPassword;
        c.CharacterSet = QStringLiteral("UTF8");
        c.Open();
        Fill(c);
        c.ExecSQL(QStringLiteral("grant r_railvantis to ") + Server().User);
        return QString();
    }();
    // Static, so the embedded file outlives both benchmarks. It is declared before local, whose
    // lambda uses it.
    static QTemporaryDir dir;
    static const QString local = [] {
        const QString db = dir.filePath(QStringLiteral("bench.fdb"));
        FirebirdEmbedded::CreateDatabase(db);
        TSqlConnection c;
        c.DriverName = QStringLiteral("FB");
        c.Database = db;
        c.UserName = FirebirdEmbedded::UserName();
        c.CharacterSet = QStringLiteral("UTF8");
        c.Open();
        Fill(c);
        return db;
    }();
    // Both lists are filled on each call, even when why holds an error. Callers must therefore
    // test the returned text before using them.
    server = {QStringLiteral("DriverId=FB"), QStringLiteral("Server=127.0.0.1"),
              QStringLiteral("Port=%1").arg(Server().Port), QStringLiteral("Database=") + Server().DbPath(QStringLiteral("bench.fdb")),
              QStringLiteral("Protocol=TCPIP"), QStringLiteral("User_Name=") + Server().User,
              QStringLiteral("Password=") + Server().UserPassword, QStringLiteral("RoleName=r_railvantis"),
              QStringLiteral("CharacterSet=UTF8")};
    embedded = {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + local, QStringLiteral("CharacterSet=UTF8")};
    return why;
}

// Both sides share the one name LP, so it stands for whichever side was defined last. The old
// entry is removed before the new one is added.
void Define(const QStringList& lines)
{
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"), lines);
}

// Define comes before the module is created, so that the module finds this side under LP. The data
// set is declared after the module and is therefore freed before it.
void OpenAll(const QStringList& def)
{
    Define(def);
    TdmDane dm;
    std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
    benchmark::DoNotOptimize(ds->RecordCount());
}

void BM_OpenNotepadOnServer(benchmark::State& state)
{
    QStringList server, embedded;
    if (const QString why = Prepare(server, embedded); !why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] { OpenAll(server); });
        pair.Reference([&] { OpenAll(embedded); });
    }
    pair.Report("embedded");
    state.counters["entries"] = KEntries;
}
BENCHMARK(BM_OpenNotepadOnServer)->UseManualTime()->Unit(benchmark::kMillisecond);

// One module per side for the run, as a workstation keeps it.
void BM_StoreOneChangeOnServer(benchmark::State& state)
{
    QStringList server, embedded;
    if (const QString why = Prepare(server, embedded); !why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    struct Side {
        std::unique_ptr<TdmDane> dm;
        std::unique_ptr<TDataSet> ds;
        // Counted per side and raised before use, so the rounds write "Zmiana 1", "Zmiana 2" and
        // so on. Each store then has a changed value to write, and both sides write the same text
        // in the same round.
        int n = 0;
        explicit Side(const QStringList& def)
        {
            Define(def);
            dm = std::make_unique<TdmDane>();
            ds.reset(dm->GetDataSetCopy(QStringLiteral("adqNotatniki")));
        }
        void Store(const QStringList& def)
        {
            // Both sides are built before the loop, which leaves LP on the embedded database. Each
            // store sets the name back to its own side first.
            Define(def);
            ds->First();
            ds->Edit();
            ds->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Zmiana %1").arg(++n));
            ds->Post();
            dm->SaveToDataBase(ds.get());
        }
    };
    Side ours(server), ref(embedded);
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] { ours.Store(server); });
        pair.Reference([&] { ref.Store(embedded); });
    }
    pair.Report("embedded");
}
BENCHMARK(BM_StoreOneChangeOnServer)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
