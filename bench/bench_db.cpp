// Data-layer costs: memory-table appends, index sort, expression filter, and
// fetching rows from SQLite.
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
void Fill(TMemTable& t, int n)
{
    t.FieldDefs().Clear();
    t.FieldDefs().Add("Nr", ftString, 12);
    t.FieldDefs().Add("Masa", ftInteger);
    t.FieldDefs().Add("Kraj", ftString, 2);
    t.CreateDataSet();
    t.DisableControls();
    static const char* kraje[] = {"PL", "DE", "CZ", "SK"};
    for (int i = 0; i < n; ++i)
        t.AppendRecord({QString::number(315153000000LL + i), 30000 + (i * 7919) % 30000, kraje[i % 4]});
    t.EnableControls();
}
} // namespace

static void BM_MemTableAppend(benchmark::State& state)
{
    for (auto _ : state) {
        TMemTable t;
        Fill(t, int(state.range(0)));
        benchmark::DoNotOptimize(t.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemTableAppend)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_MemTableIndexSort(benchmark::State& state)
{
    TMemTable t;
    Fill(t, int(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        t.SetIndexFieldNames(flip ? "Masa:D" : "Kraj;Masa");
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemTableIndexSort)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_MemTableFilter(benchmark::State& state)
{
    TMemTable t;
    Fill(t, int(state.range(0)));
    t.SetFilter("Masa >= 40000 and Kraj = 'PL'");
    for (auto _ : state) {
        t.SetFiltered(true);
        benchmark::DoNotOptimize(t.RecordCount());
        t.SetFiltered(false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemTableFilter)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_SqliteFetch(benchmark::State& state)
{
    QTemporaryDir dir;
    TSqlConnection conn;
    conn.DriverName = "SQLite";
    conn.Database = dir.filePath("bench.db");
    conn.Open();
    conn.ExecSQL("create table w (id integer primary key, nr varchar(12), masa integer, kraj varchar(2))");
    conn.StartTransaction();
    for (int i = 0; i < state.range(0); ++i)
        conn.ExecSQL("insert into w values (:i, :n, :m, :k)", {i, QString::number(i), i % 50000, "PL"});
    conn.Commit();
    TSqlQuery q;
    q.SetConnection(&conn);
    q.SetSQL("select * from w");
    for (auto _ : state) {
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SqliteFetch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
