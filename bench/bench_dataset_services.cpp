// The editor's data-set services: the CSV parser loading and walking
// 100,000 lines (the goal is under 0.5 s), and the heap peak that one and ten
// copies of a 100,000-row dictionary add (copies share the rows of the shared
// data set: the difference between the two is what the nine more copies cost).
#include "HeapPeak.h"
#include "editor/model/HbCSVParser.h"
#include "platform/db/MemTable.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

QString CsvText(int lines)
{
    QString text = QStringLiteral("Nr;Nazwa;Masa;Data\n");
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("%1;\"Stacja %2; peron\";%3,5;2026-12-18\n").arg(315153000000LL + i).arg(i % 977).arg(i);
    return text;
}

void BM_CsvLoadAndWalk(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString text = CsvText(n);
    for (auto _ : state) {
        THbCSVParser p;
        p.LoadFromText(text);
        double sum = 0;
        for (int32_t rec = 1; rec <= p.RecordCount(); ++rec) {
            p.SetRecNo(rec);
            sum += p.GetValueAsFloat(2);
            benchmark::DoNotOptimize(p.GetValueAsString(1));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["lines"] = n;
}
BENCHMARK(BM_CsvLoadAndWalk)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DictionaryCopies(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int count = int(state.range(1));
    TMemTable shared;
    shared.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    shared.FieldDefs().Add(QStringLiteral("NAZWA"), ftString, 40);
    shared.CreateDataSet();
    shared.DisableControls();
    for (int i = 0; i < rows; ++i)
        shared.AppendRecord({Variant(i), Variant(QStringLiteral("Stacja %1").arg(i))});
    shared.EnableControls();
    int64_t added = 0;
    for (auto _ : state) {
        HeapPeakStart();
        {
            std::vector<std::unique_ptr<TMemTable>> copies;
            for (int i = 0; i < count; ++i) {
                copies.push_back(std::make_unique<TMemTable>());
                copies.back()->CloneCursor(&shared);
                copies.back()->Last();
            }
            benchmark::DoNotOptimize(copies.back()->RecordCount());
        }
        added = HeapPeakStop();
    }
    state.counters["copies_bytes"] = double(added);
    std::printf("%d copies of a %d-row dictionary add %lld bytes\n", count, rows, static_cast<long long>(added));
}
// One copy beside ten tells a cost per copy from a one-time one.
BENCHMARK(BM_DictionaryCopies)->Args({100000, 1})->Args({100000, 10})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
