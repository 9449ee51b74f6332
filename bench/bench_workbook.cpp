// Workbook save and load: CIM wagon lists with every wagon line filled
// (180 lines, about 2,500 fields per sheet), one sheet and fifty. The load is
// measured beside pugixml's own parse of the same bytes (x_pugixml: ours /
// pugixml), and its heap peak above the baseline is reported (heap_peak_MB,
// x_file: the peak over the file's size). WorkbookLoad is the streaming
// reader every usual file takes; WorkbookLoadTree the reader on pugixml's
// tree that files read with a corrector (and unusual ones) take.

#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "HeapPeak.h"
#include "ReadPeer.h"
#include "RefPair.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// Each call appends its sheets to the folder it is given. The texts hold quotes, an ampersand,
// angle brackets, line breaks and Polish and German letters, so a save has to escape and encode
// and not just copy.
void FillWagonList(TShtBindingDocumentFolderWCIM_2006& folder, int sheets)
{
    for (int s = 0; s < sheets; ++s) {
        auto sheet = folder.NewSheet();
        sheet->GetNadawca()->SetItems(1, QStringLiteral("Kopalnia Węgla Kamiennego \"Bogdanka\" S.A. & syn"));
        sheet->GetOdbiorca()->SetItems(1, QStringLiteral("Kraftwerk Nord GmbH, Hafenstraße 12, Hamburg"));
        sheet->GetStacjaNadania()->SetItems(1, QStringLiteral("Poznań Franowo"));
        for (int row = 1; row <= 180; ++row) {
            const QString n = QString::number(row);
            // The row is padded to four digits, so row 7 gives 315129740007 and every wagon number
            // has the same length.
            sheet->GetWagonyNumer()->SetItems(row, QStringLiteral("31512974%1").arg(row, 4, 10, QLatin1Char('0')));
            sheet->GetWagonyOsie()->SetItems(row, QStringLiteral("4"));
            // The row number is appended as text, not added: row 7 gives 567 and row 180 gives
            // 56180.
            sheet->GetWagonyMasaLadunku()->SetItems(row, QStringLiteral("56") + n);
            sheet->GetWagonyMasaTara()->SetItems(row, QStringLiteral("235") + n);
            sheet->GetWagonyMasaBrutto()->SetItems(row, QStringLiteral("79") + n);
            sheet->GetWagonyGranicaObc()->SetItems(row, QStringLiteral("C4"));
            sheet->GetWagonyPrzyboryIlosc()->SetItems(row, QStringLiteral("2"));
            sheet->GetWagonyTowarRID()->SetItems(row, QStringLiteral("N"));
            sheet->GetWagonyInformacje()->SetItems(row, QStringLiteral("plomby: PKP 1234%1 <ok>").arg(n));
            sheet->GetWagonyTowarOpis()->SetItems(row, QStringLiteral("Węgiel kamienny energetyczny,\r\nsortyment groszek"));
            // Rows 136 to 180 leave this column unset, so a sheet takes 3 + 180 * 10 + 135 = 1938
            // SetItems calls.
            if (row <= 135)
                sheet->GetWagonyTowarNHM()->SetItems(row, QStringLiteral("270112"));
        }
    }
}

QByteArray Saved(TShtBindingDocumentFolderWCIM_2006& folder)
{
    TMemoryStream m;
    folder.SaveToStream(m, false);
    return m.Data();
}

void BM_WorkbookFill(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    for (auto _ : state) {
        // A new folder per iteration keeps the sheet count constant; its construction and
        // destruction are therefore part of the time.
        TShtBindingDocumentFolderWCIM_2006 folder;
        FillWagonList(folder, sheets);
        benchmark::DoNotOptimize(folder.GetCount());
    }
    // The library multiplies the value by the iterations and divides by the measured time: 50
    // sheets in 10 iterations over 2 s give 250 sheets/s.
    state.counters["sheets/s"] = benchmark::Counter(double(sheets), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WorkbookSave(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    TShtBindingDocumentFolderWCIM_2006 folder;
    // Filled once before the loop, so that only the save is timed.
    FillWagonList(folder, sheets);
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray b = Saved(folder);
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["sheets/s"] = benchmark::Counter(double(sheets), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// The reader is a template argument, so both readers run through the same body and their figures
// can be compared.
template <TShtWorkbook (*Read)(const QByteArray&, IGlobalXMLSheetCorrector*)>
void BM_WorkbookLoad(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    TShtBindingDocumentFolderWCIM_2006 folder;
    FillWagonList(folder, sheets);
    const QByteArray bytes = Saved(folder);
    // read() of the same bytes as a file
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("skoroszyt.sht")));
    {
        // The scope closes the file, which flushes QFile's buffer, before the file is read back by
        // its path.
        QFile f(QFile::decodeName(path));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("no file for read()");
            return;
        }
    }
    // Declared after the temporary folder and so destroyed before the folder is removed.
    TReadPeer raw(path.constData());
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            // The workbook dies inside the lambda, as the pugixml document does in the other one,
            // so both sides include the cost of freeing their result.
            TShtWorkbook wb = Read(bytes, nullptr);
            benchmark::DoNotOptimize(wb.Sheets.size());
        });
        pair.Reference([&] {
            pugi::xml_document doc;
            // load_buffer parses a copy of its own; the in-place variants would change the bytes
            // that the next iteration reads.
            pugi::xml_parse_result res = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
            benchmark::DoNotOptimize(res.status);
        });
        raw.Read();
    }
    pair.Report("pugixml");
    raw.Report(state, pair.OursSeconds());
    // One more load after the timed loop, so that pugixml's tree does not count in the peak.
    HeapPeakStart();
    {
        TShtWorkbook wb = Read(bytes, nullptr);
        benchmark::DoNotOptimize(wb.Sheets.size());
    }
    const double peak = double(HeapPeakStop());
    state.counters["heap_peak_MB"] = peak / 1e6;
    // A peak of 6,000,000 bytes for a file of 2,000,000 gives heap_peak_MB 6 and x_file 3.
    state.counters["x_file"] = peak / double(bytes.size());
    state.counters["sheets/s"] = benchmark::Counter(double(sheets), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_WorkbookSaveAndLoad(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    TShtBindingDocumentFolderWCIM_2006 folder;
    FillWagonList(folder, sheets);
    for (auto _ : state) {
        // The saved bytes are a temporary that lives until the read returns; freeing it and the
        // workbook is part of each iteration.
        TShtWorkbook wb = ShtReadWorkbook(Saved(folder));
        benchmark::DoNotOptimize(wb.Sheets.size());
    }
    state.counters["sheets/s"] = benchmark::Counter(double(sheets), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_WorkbookFill)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookSave)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
// Manual time makes the library report the seconds handed to it instead of the whole loop body,
// which also holds the pugixml parse and the raw read. Name keeps the template argument out of the
// reported name.
BENCHMARK(BM_WorkbookLoad<ShtReadWorkbook>)->Name("BM_WorkbookLoad")->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookLoad<ShtReadWorkbookTree>)
    ->Name("BM_WorkbookLoadTree")
    ->Arg(1)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookSaveAndLoad)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
