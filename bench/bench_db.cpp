// Data-layer costs: memory-table appends, index sorts, expression filter, and
// fetching rows from SQLite. The memory-table figures are measured beside
// SQLite in memory doing the same work on the same rows (x_sqlite: ours /
// SQLite, see RefPair.h).
#include "RefPair.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/TextOrder.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {
// Each code is exactly two bytes long, which TSqliteRows::Fill() relies on when it binds the text
// with a fixed length.
const char* const kKraje[] = {"PL", "DE", "CZ", "SK"};

// Row i of the test table: a wagon number in scrambled order (7919 is prime,
// so the numbers stay distinct), a mass and a country.
int64_t RowNr(int i, int n) { return 315153000000LL + (int64_t(i) * 7919) % (n > 0 ? n : 1); }
// Masses lie between 30000 and 59999; row 5 gets 30000 + 39595 % 30000 = 39595. The product is
// computed in int, so i must stay at or below 271181; the largest run here ends at 99999.
int RowMasa(int i) { return 30000 + (i * 7919) % 30000; }
const char* RowKraj(int i) { return kKraje[i % 4]; }

// Defines the columns anew and appends n rows. The columns and values match those of
// TSqliteRows::Fill(), so a change to one side has to be made on the other as well, or the pairs
// no longer do the same work.
void Fill(TMemTable& t, int n)
{
    t.FieldDefs().Clear();
    t.FieldDefs().Add("Nr", ftString, 12);
    t.FieldDefs().Add("Masa", ftInteger);
    t.FieldDefs().Add("Kraj", ftString, 2);
    t.CreateDataSet();
    t.DisableControls();
    for (int i = 0; i < n; ++i)
        t.AppendRecord({QString::number(RowNr(i, n)), RowMasa(i), RowKraj(i)});
    t.EnableControls();
}

// The same rows in an SQLite database in memory.
class TSqliteRows {
public:
    TSqliteRows()
    {
        // Each ":memory:" connection is a database of its own, so objects of this class share no
        // rows.
        if (sqlite3_open(":memory:", &FDb) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        Exec("create table w (nr text, masa integer, kraj text)");
    }
    ~TSqliteRows() { sqlite3_close(FDb); }
    // The object owns its connection; a copy would close the same handle a second time.
    TSqliteRows(const TSqliteRows&) = delete;
    TSqliteRows& operator=(const TSqliteRows&) = delete;

    void Exec(const char* sql) { sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr); }

    void Fill(int n)
    {
        // One transaction spans all the inserts. Without it SQLite would commit after every row,
        // and the reference would be measured on its commits.
        Exec("begin");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(FDb, "insert into w values (?, ?, ?)", -1, &st, nullptr);
        char nr[24];
        for (int i = 0; i < n; ++i) {
            const int len = std::snprintf(nr, sizeof nr, "%lld", static_cast<long long>(RowNr(i, n)));
            // SQLite is told to copy this text, as the buffer is overwritten by the next row. The
            // country below needs no copy, because it points to a string literal that lives as
            // long as the program.
            sqlite3_bind_text(st, 1, nr, len, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, RowMasa(i));
            sqlite3_bind_text(st, 3, RowKraj(i), 2, SQLITE_STATIC);
            sqlite3_step(st);
            // A stepped statement has to be reset before it can be bound and run again.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        Exec("commit");
    }

    // Steps through every row of a query; returns the number of rows.
    int64_t Walk(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(FDb, sql, -1, &st, nullptr);
        int64_t rows = 0;
        // An ordered query must be stepped to its end to be comparable with a complete sort; no
        // column value is fetched here.
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
        return rows;
    }

    // Returns the first column of the first row, or -1 when there is none. No real row count is
    // negative, so a failed query cannot pass for an agreeing one in BM_MemTableFilter.
    int64_t Count(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(FDb, sql, -1, &st, nullptr);
        int64_t r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return r;
    }

private:
    sqlite3* FDb = nullptr;
};
} // namespace

static void BM_MemTableAppend(benchmark::State& state)
{
    const int n = int(state.range(0));
    TRefPair pair(state);
    for (auto _ : state) {
        // Creating and destroying the table belongs to the measured work, just as the reference
        // opens, fills and closes a whole database.
        pair.Ours([&] {
            TMemTable t;
            Fill(t, n);
            benchmark::DoNotOptimize(t.RecordCount());
        });
        pair.Reference([&] {
            TSqliteRows db;
            db.Fill(n);
        });
    }
    pair.Report("sqlite");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MemTableAppend)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sorting by one text field, ascending and descending in turn.
static void BM_MemTableSortText(benchmark::State& state)
{
    const int n = int(state.range(0));
    TMemTable t;
    Fill(t, n);
    TSqliteRows db;
    db.Fill(n);
    TRefPair pair(state);
    // The order changes with each iteration, so no iteration asks for the order already in place.
    // The flag is turned after both halves, which keeps the two sides of a pair on the same
    // direction.
    bool flip = false;
    for (auto _ : state) {
        pair.Ours([&] { t.SetIndexFieldNames(flip ? "Nr:D" : "Nr"); });
        pair.Reference([&] {
            benchmark::DoNotOptimize(db.Walk(flip ? "select * from w order by nr desc" : "select * from w order by nr"));
        });
        flip = !flip;
    }
    pair.Report("sqlite");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MemTableSortText)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sorting by two fields (text, then number) and by a number descending, in turn.
static void BM_MemTableIndexSort(benchmark::State& state)
{
    const int n = int(state.range(0));
    TMemTable t;
    Fill(t, n);
    TSqliteRows db;
    db.Fill(n);
    TRefPair pair(state);
    bool flip = false;
    for (auto _ : state) {
        // There are only four countries, so with 1,000 rows each has 250 and the mass decides
        // within it. The reported time is a mean over this sort and the one by mass descending.
        pair.Ours([&] { t.SetIndexFieldNames(flip ? "Masa:D" : "Kraj;Masa"); });
        pair.Reference([&] {
            benchmark::DoNotOptimize(
                db.Walk(flip ? "select * from w order by masa desc" : "select * from w order by kraj, masa"));
        });
        flip = !flip;
    }
    pair.Report("sqlite");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MemTableIndexSort)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sorting Polish station names (three letter cases) in alphabetical order:
// collation keys once per row. SQLite sorts the same rows with the same
// collation as a function it calls for every comparison.
static int PolishCollation(void*, int na, const void* a, int nb, const void* b)
{
    // SQLite passes lengths in bytes and does not promise a terminating zero, so both lengths must
    // be handed on.
    return CompareTextOrder(QString::fromUtf8(static_cast<const char*>(a), na),
                            QString::fromUtf8(static_cast<const char*>(b), nb), false);
}

static void BM_MemTableSortPolish(benchmark::State& state)
{
    static const char* const kNames[] = {"Łódź Kaliska", "Lublin", "Zabrze", "Żary", "Świnoujście", "Ostrów Wlkp.",
                                         "Częstochowa", "Ełk", "Gdańsk Główny", "Ząbkowice"};
    const int n = int(state.range(0));
    TMemTable t;
    t.FieldDefs().Add("Stacja", ftWideString, 40);
    t.CreateDataSet();
    sqlite3* handle = nullptr;
    sqlite3_open(":memory:", &handle);
    // The collation belongs to this connection and has to be registered before a query naming it
    // is prepared.
    sqlite3_create_collation(handle, "PL", SQLITE_UTF8, nullptr, PolishCollation);
    sqlite3_exec(handle, "create table s (stacja text); begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, "insert into s values (?)", -1, &st, nullptr);
    t.DisableControls();
    for (int i = 0; i < n; ++i) {
        // As 7919 ends in 9, the name index runs 0, 9, 8, ... through all ten names. With n =
        // 1000, row 1 gets "Ząbkowice" and 919, and is then turned into "ZĄBKOWICE919", since 1 %
        // 3 is 1.
        QString name = QString::fromUtf8(kNames[(i * 7919) % 10]) + QString::number((i * 7919) % n);
        if (i % 3 == 1)
            name = name.toUpper();
        else if (i % 3 == 2)
            name = name.toLower();
        t.AppendRecord({name});
        const QByteArray u = name.toUtf8();
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    t.EnableControls();
    // Statements must be finalised before the connection is closed, as sqlite3_close() refuses
    // while one is open. The same holds for the query in the loop.
    sqlite3_finalize(st);
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    TRefPair pair(state);
    bool flip = false;
    for (auto _ : state) {
        pair.Ours([&] { t.SetIndexFieldNames(flip ? "Stacja:D" : "Stacja"); });
        pair.Reference([&] {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(handle, flip ? "select * from s order by stacja collate PL desc" : "select * from s order by stacja collate PL",
                               -1, &q, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW) {
            }
            sqlite3_finalize(q);
        });
        flip = !flip;
    }
    sqlite3_close(handle);
    pair.Report("sqlite");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MemTableSortPolish)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_MemTableFilter(benchmark::State& state)
{
    const int n = int(state.range(0));
    TMemTable t;
    Fill(t, n);
    t.SetFilter("Masa >= 40000 and Kraj = 'PL'");
    TSqliteRows db;
    db.Fill(n);
    TRefPair pair(state);
    int64_t ours = 0, theirs = 0;
    for (auto _ : state) {
        pair.Ours([&] {
            // Switching the filter off again after counting makes the next iteration apply it
            // anew. Row 24 is the first to pass: its country is "PL" and its mass 30000 + 190056 %
            // 30000 = 40056.
            t.SetFiltered(true);
            ours = t.RecordCount();
            t.SetFiltered(false);
        });
        pair.Reference([&] { theirs = db.Count("select count(*) from w where masa >= 40000 and kraj = 'PL'"); });
    }
    // Compares the counts of the last iteration; the rows do not change during the loop, so one
    // comparison is enough.
    if (ours != theirs)
        state.SkipWithError("the filter and SQLite count different rows");
    pair.Report("sqlite");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MemTableFilter)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_SqliteFetch(benchmark::State& state)
{
    // Declared before the connection, so that it is destroyed after it: the folder is removed once
    // the connection object is gone.
    QTemporaryDir dir;
    TSqlConnection conn;
    conn.DriverName = "SQLite";
    conn.Database = dir.filePath("bench.db");
    conn.Open();
    conn.ExecSQL("create table w (id integer primary key, nr varchar(12), masa integer, kraj varchar(2))");
    // The inserts share one transaction, which spares a commit to disk for each row while the data
    // is prepared.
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
        // The query is closed so that the next iteration's Open() runs it again.
        q.Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SqliteFetch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
