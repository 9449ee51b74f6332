// The data grid over a large memory table: the time to show the first page
// of a newly opened grid and to show the last page after moving to the last
// record. rows_read counts the display texts the grid asked for (it reads
// only the rows it shows, so it stays near one page whatever the row count).
// A click on a column title over a million rows is measured beside SQLite's
// ORDER BY of the same rows (x_sqlite: ours / SQLite, see RefPair.h).
#include "RefPair.h"
#include "framework/ui/HbEhLibAD.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "platform/db/MemTable.h"
#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

QApplication* App()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_grid";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        RegisterHbDBGridEHTypes();
        return a;
    }();
    return app;
}

struct Table {
    std::unique_ptr<TMemTable> table;
    std::unique_ptr<TDataSource> source;
    long reads = 0;
};

Table& TableOf(int rows)
{
    static std::map<int, std::unique_ptr<Table>> tables;
    auto& slot = tables[rows];
    if (!slot) {
        slot = std::make_unique<Table>();
        auto& t = slot->table;
        t = std::make_unique<TMemTable>();
        t->FieldDefs().Add("NR", ftInteger);
        t->FieldDefs().Add("NAZWA", ftString, 20);
        t->FieldDefs().Add("MASA", ftInteger);
        t->CreateDataSet();
        t->DisableControls();
        for (int i = 1; i <= rows; ++i)
            t->AppendRecord({Variant(i), Variant(QStringLiteral("Wagon %1").arg(i)), Variant(20 + i % 50)});
        t->EnableControls();
        Table* self = slot.get();
        t->FieldByName("NR")->OnGetText = [self](TField* f, QString& text, bool) {
            ++self->reads;
            text = QString::number(f->AsInteger());
        };
        slot->source = std::make_unique<TDataSource>();
        slot->source->SetDataSet(t.get());
    }
    return *slot;
}

void Show(THbDBGridEh& grid)
{
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
}

// The grid at 640×480 over the table, painted once.
void ShowOver(THbDBGridEh& grid, Table& t)
{
    grid.resize(640, 480);
    grid.SetDataSource(t.source.get());
    grid.show();
    Show(grid);
}

// The first grid a process opens (nothing warmed by an earlier grid: the
// style, the fonts of the headers, the first model reset) over a million
// rows, until its first page is painted. Goal: under 50 ms. It runs once,
// before every other benchmark of this file.
void BM_GridFirstOpenCold(benchmark::State& state)
{
    App();
    Table& t = TableOf(int(state.range(0)));
    t.table->First();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        THbDBGridEh grid;
        ShowOver(grid, t);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["goal_ms"] = 50;
        state.counters["within_goal"] = ms < 50 ? 1 : 0;
        state.PauseTiming();
        grid.SetDataSource(nullptr);
        state.ResumeTiming();
    }
}

void BM_GridFirstPage(benchmark::State& state)
{
    App();
    Table& t = TableOf(int(state.range(0)));
    for (auto _ : state) {
        t.table->First();
        t.reads = 0;
        THbDBGridEh grid;
        ShowOver(grid, t);
        state.PauseTiming();
        state.counters["rows_read"] = double(t.reads);
        grid.SetDataSource(nullptr);
        state.ResumeTiming();
    }
}

void BM_GridLastPage(benchmark::State& state)
{
    App();
    Table& t = TableOf(int(state.range(0)));
    t.table->First();
    THbDBGridEh grid;
    ShowOver(grid, t);
    for (auto _ : state) {
        t.reads = 0;
        t.table->Last();
        Show(grid);
        state.PauseTiming();
        state.counters["rows_read"] = double(t.reads);
        t.table->First();
        Show(grid);
        state.ResumeTiming();
    }
    grid.SetDataSource(nullptr);
}

// A change of the whole data set (what EnableControls announces) shown again.
void BM_GridDataSetChanged(benchmark::State& state)
{
    App();
    Table& t = TableOf(int(state.range(0)));
    t.table->First();
    THbDBGridEh grid;
    ShowOver(grid, t);
    for (auto _ : state) {
        t.reads = 0;
        t.table->DisableControls();
        t.table->EnableControls();
        Show(grid);
        state.counters["rows_read"] = double(t.reads);
    }
    grid.SetDataSource(nullptr);
}

// A click on a column's title (ascending and descending in turn) until the
// sorted first page is painted, beside SQLite stepping through the same rows
// in the same order; argument 0 sorts the masses (many ties), 1 the names.
void BM_GridTitleSort(benchmark::State& state)
{
    App();
    RegisterHbEhLibADTypes();
    const int rows = 1000000;
    const bool byName = state.range(0) == 1;
    Table& t = TableOf(rows);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "create table w (nr integer, nazwa text, masa integer); begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into w values (?, ?, ?)", -1, &st, nullptr);
    for (int i = 1; i <= rows; ++i) {
        const QByteArray name = QStringLiteral("Wagon %1").arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, 20 + i % 50);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const auto walk = [db](const char* sql) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
        int64_t n = 0;
        while (sqlite3_step(q) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(q);
        return n;
    };

    t.table->First();
    THbDBGridEh grid;
    TDBGridEhOptions o = grid.OptionsEh();
    o.Include(dghAutoSortMarking);
    grid.SetOptionsEh(o);
    grid.SortLocal = true;
    ShowOver(grid, t);
    TColumnEh* column = grid.ColumnByFieldName(byName ? QStringLiteral("NAZWA") : QStringLiteral("MASA"));
    TRefPair pair(state);
    bool descending = false;
    for (auto _ : state) {
        pair.Ours([&] {
            grid.TitleClick(column, Qt::NoModifier);
            Show(grid);
        });
        const char* sql = byName ? (descending ? "select * from w order by nazwa desc" : "select * from w order by nazwa")
                                 : (descending ? "select * from w order by masa desc" : "select * from w order by masa");
        pair.Reference([&] { benchmark::DoNotOptimize(walk(sql)); });
        descending = !descending;
    }
    pair.Report("sqlite");
    grid.SetDataSource(nullptr);
    t.table->SetIndexFieldNames(QString());
    sqlite3_close(db);
    UnregisterHbEhLibAD();
}

BENCHMARK(BM_GridFirstOpenCold)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLastPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridDataSetChanged)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTitleSort)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
