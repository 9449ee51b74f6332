// The notepad chooser over a SQLite table of stations: the time from asking
// for the chooser until its data are read and its grid shows them (the
// window's work page). The goal: under a second for 100,000 rows.
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/notepad/HbNotepadForm.h"
#include "platform/db/SqlQuery.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

QApplication* App()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_notepad";
        static char* argv[] = {name, nullptr};
        auto* a = new THbApplication(argc, argv);
        RegisterHbDbGridEhDecoratorsTypes();
        RegisterHbDBGridEHTypes();
        RegisterHbNotepadDataTypes();
        RegisterHbNotepadTypes();
        return a;
    }();
    return app;
}

// One SQLite file per row count, made once.
TSqlConnection& Stations(int rows)
{
    static QTemporaryDir dir;
    // kept to the end of the process: the SQL driver may not be used once
    // main has returned and its registry is gone
    static auto& made = *new std::map<int, std::unique_ptr<TSqlConnection>>;
    auto& c = made[rows];
    if (!c) {
        c = std::make_unique<TSqlConnection>();
        c->DriverName = QStringLiteral("SQLite");
        c->Database = dir.filePath(QStringLiteral("stacje%1.sqlite").arg(rows));
        c->Open();
        c->ExecSQL("CREATE TABLE stacje (id INTEGER PRIMARY KEY, kod VARCHAR(10), nazwa VARCHAR(60))");
        c->StartTransaction();
        for (int i = 1; i <= rows; ++i)
            c->ExecSQL("INSERT INTO stacje VALUES (:id, :kod, :nazwa)",
                       {i, QStringLiteral("K%1").arg(i), QStringLiteral("STACJA %1").arg(i, 6, 10, QLatin1Char('0'))});
        c->Commit();
    }
    return *c;
}

void BM_ChooserOpens(benchmark::State& state)
{
    App();
    const int rows = int(state.range(0));
    TSqlConnection& conn = Stations(rows);
    for (auto _ : state) {
        TSqlQuery q;
        q.SetConnection(&conn);
        q.SetSQL(QStringLiteral("select id, kod, nazwa from stacje order by id"));
        THbNotepad notepad;
        notepad.SetName(QStringLiteral("Stacje"));
        notepad.SetDefaultData(false);
        notepad.Columns()->Add(QStringLiteral("ID"), QStringLiteral("Id"), 60)->SetFieldKind(HbNotepad::fkFieldID);
        notepad.Columns()->Add(QStringLiteral("KOD"), QStringLiteral("Kod"), 60);
        notepad.Columns()->Add(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 200);
        notepad.SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
        static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad.DataOptions())->SetDataSet(&q);
        // closes the chooser as soon as its data show
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (TFNotatnik* w = notepad.NotepadForm(); w && w->nWaitWork()->currentIndex() == 1)
                w->reject();
        });
        poll.start(0);
        notepad.ExecuteModal(Variant(rows / 2), QStringLiteral("NAZWA"), QStringLiteral("ID"), true);
        poll.stop();
        benchmark::DoNotOptimize(q.RecordCount());
        notepad.FormRelease();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ChooserOpens)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
