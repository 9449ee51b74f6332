// PDF export speed: form-like A4 pages (about 60 text boxes, 40 lines and a
// frame each, Polish text), reported as pages per second and bytes per page.

#include "platform/report/PreparedReport.h"
#include "platform/rtl/Streams.h"
#include "printprog/reports/HbFrxClass.h"
#include "printprog/reports/HbFrxExportPDF.h"

#include <benchmark/benchmark.h>

namespace {

const char16_t* const kTexts[] = {u"Nadawca", u"Odbiorca", u"Stacja nadania", u"Stacja przeznaczenia",
                                  u"Zażółć gęślą jaźń", u"ŁÓDŹ ĆMA", u"Wagon 31 51 665 4 012-7",
                                  u"Masa towaru: 58 240 kg", u"Uwagi przewoźnika", u"Dokumenty załączone",
                                  u"Gdańsk Port Północny", u"Świętochłowice", u"Numer przesyłki 2024/03/0042",
                                  u"Oświadczenia nadawcy"};

std::unique_ptr<TfrxReport> MakeReport(int pages)
{
    auto report = std::make_unique<TfrxReport>();
    for (int p = 0; p < pages; ++p) {
        TfrxReportPage* page = report->AddPage(TfrxReportPage::A4());
        auto* frame = page->Add<TfrxShapeView>();
        frame->AbsLeft = 38;
        frame->AbsTop = 38;
        frame->Width = 718;
        frame->Height = 1046;
        frame->Frame.Width = 2;
        for (int i = 0; i < 40; ++i) {
            auto* line = page->Add<TfrxLineView>();
            line->AbsLeft = 38;
            line->AbsTop = 60 + i * 25;
            line->Width = i % 3 == 0 ? 718 : 359;
            line->Height = 0;
        }
        for (int i = 0; i < 60; ++i) {
            TfrxMemoView* m = i % 4 == 0 ? page->Add<THbFrxMemoView>() : page->Add<TfrxMemoView>();
            m->AbsLeft = 42 + (i % 2) * 360;
            m->AbsTop = 42 + (i / 2) * 33;
            m->Width = 350;
            m->Height = 30;
            m->Font.Name = QStringLiteral("Liberation Sans");
            m->Font.Size = i % 5 == 0 ? 7 : 9;
            m->Font.Style = i % 7 == 0 ? fsBold : 0;
            m->Text = QString::fromUtf16(kTexts[(i + p) % 14]);
            if (i % 6 == 0)
                m->Frame.Set(ftLeft | ftTop | ftRight | ftBottom);
            m->HAlign = i % 3 == 0 ? haCenter : haLeft;
        }
    }
    return report;
}

void BM_PdfExport(benchmark::State& state)
{
    const int pages = int(state.range(0));
    auto report = MakeReport(pages);
    size_t bytes = 0;
    for (auto _ : state) {
        THbfrxPDFExport f;
        TMemoryStream ms;
        f.Stream = &ms;
        frxExport(*report, f);
        bytes = size_t(ms.Size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = double(bytes) / pages;
}

} // namespace

BENCHMARK(BM_PdfExport)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The same pages without compression: the writer's own share of the cost.
void BM_PdfExportUncompressed(benchmark::State& state)
{
    const int pages = int(state.range(0));
    auto report = MakeReport(pages);
    size_t bytes = 0;
    for (auto _ : state) {
        THbfrxPDFExport f;
        f.Compressed = false;
        TMemoryStream ms;
        f.Stream = &ms;
        frxExport(*report, f);
        bytes = size_t(ms.Size());
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = double(bytes) / pages;
}

} // namespace

BENCHMARK(BM_PdfExportUncompressed)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
