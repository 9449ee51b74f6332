// The data grid over a large memory table: the time to show the first page
// of a newly opened grid and to show the last page after moving to the last
// record. rows_read counts the display texts the grid asked for (it reads
// only the rows it shows, so it stays near one page whatever the row count).
#include "framework/ui/grid/HbDBGridEH.h"
#include "platform/db/MemTable.h"
#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>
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

BENCHMARK(BM_GridFirstOpenCold)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLastPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridDataSetChanged)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
