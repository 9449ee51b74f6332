// The grid's export to CSV and XLSX: 1,000 and 100,000 rows of ten columns
// (numbers, texts, dates). Goals: 100,000 rows to CSV under 1 s and to XLSX
// under 5 s, with heap use that does not grow with the rows (the
// "heap_peak_kb" counter stays about the same for both sizes).

#include "bench/HeapPeak.h"
#include "framework/ui/grid/HbDBGridEHActions.h"
#include "framework/ui/grid/HbDBGridEHImpExp.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/DateTime.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

QApplication* App()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_gridexport";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        RegisterHbDBGridEHTypes();
        return a;
    }();
    return app;
}

struct Fixture {
    std::unique_ptr<TMemTable> Table = std::make_unique<TMemTable>();
    std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>();
    std::unique_ptr<THbDBGridEh> Grid;
    explicit Fixture(int rows)
    {
        App();
        for (int c = 0; c < 10; ++c) {
            const QString name = QStringLiteral("P%1").arg(c);
            if (c % 3 == 0)
                Table->FieldDefs().Add(name, ftInteger);
            else if (c % 3 == 1)
                Table->FieldDefs().Add(name, ftString, 20);
            else
                Table->FieldDefs().Add(name, ftDate);
        }
        Table->CreateDataSet();
        Table->DisableControls();
        for (int r = 0; r < rows; ++r) {
            QList<Variant> v;
            for (int c = 0; c < 10; ++c)
                v << (c % 3 == 0   ? Variant(r * 10 + c)
                      : c % 3 == 1 ? Variant(QStringLiteral("wagon %1").arg(r))
                                   : Variant(EncodeDate(2024, 1 + r % 12, 1 + r % 28)));
            Table->AppendRecord(v);
        }
        Table->EnableControls();
        Table->First();
        Source->SetDataSet(Table.get());
        Grid = std::make_unique<THbDBGridEh>();
        Grid->SetDataSource(Source.get());
    }
};

void Export(benchmark::State& state, TClass writer, const char* ext)
{
    // kept to the end of the process: grids are widgets, which may not be
    // destroyed once main has returned and the application is gone
    static auto& fixtures = *new std::map<int, std::unique_ptr<Fixture>>;
    auto& f = fixtures[int(state.range(0))];
    if (!f)
        f = std::make_unique<Fixture>(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w") + QLatin1String(ext));
    int64_t peak = 0;
    for (auto _ : state) {
        HeapPeakStart();
        SaveDBGridEhToExportFile(writer, f->Grid.get(), file, true);
        peak = std::max(peak, HeapPeakStop());
    }
    state.counters["heap_peak_kb"] = double(peak) / 1024;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GridExportCsv(benchmark::State& state)
{
    Export(state, TDBGridEhExportAsCSV::StaticClass(), ".csv");
}

void BM_GridExportXlsx(benchmark::State& state)
{
    Export(state, THbDBGridEhExportAsXLSX::StaticClass(), ".xlsx");
}

}  // namespace

BENCHMARK(BM_GridExportCsv)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridExportXlsx)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
