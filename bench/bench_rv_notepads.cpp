// The notepad database: opening the notepad data set of 20 and 2,000 LP
// entries (about 2 KB of XML each) from an embedded database, and storing
// after one changed entry (one row written). The goal: 2,000 entries open
// in under a second.

#include "editor/notepads/uRvDbScript.h"
#include "editor/notepads/udmDane.h"
#include "framework/HbADIntf.h"
#include "platform/db/FirebirdEmbedded.h"

#include <QSqlQuery>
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

void BM_OpenNotepad(benchmark::State& state)
{
    Define(Database(int(state.range(0))));
    for (auto _ : state) {
        TdmDane dm;
        std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
        ds->SetFilter(QStringLiteral("n_doc_id = 'LP'"));
        ds->SetFiltered(true);
        benchmark::DoNotOptimize(ds->RecordCount());
    }
}
BENCHMARK(BM_OpenNotepad)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_StoreOneChange(benchmark::State& state)
{
    Define(Database(int(state.range(0))));
    TdmDane dm;
    std::unique_ptr<TDataSet> ds(dm.GetDataSetCopy(QStringLiteral("adqNotatniki")));
    int n = 0;
    for (auto _ : state) {
        ds->First();
        ds->Edit();
        ds->FieldByName(QStringLiteral("n_nazwa"))->SetAsString(QStringLiteral("Zmiana %1").arg(++n));
        ds->Post();
        dm.SaveToDataBase(ds.get());  // one update
    }
}
BENCHMARK(BM_StoreOneChange)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
