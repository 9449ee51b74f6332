// The preview of a long report: the first paint of a report at page width
// and a page change in it, for 10 and 1,000 pages. Only the pages in view
// are painted, so the 1,000-page times stay near the 10-page ones.
#include "platform/report/ReportViews.h"
#include "printprog/reports/preview/HbFrxPreview.h"
#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Builds a text report in memory and times THbfrxPreview rendering it off screen into a pixmap.
// One benchmark creates a preview for every iteration, the other keeps one and moves it from page
// to page. Both call App first, since widgets need a QApplication, and keep the report alive while
// a preview points to it.
QApplication* App()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so they must outlive this call.
        static int argc = 1;
        static char name[] = "bench_preview";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

std::unique_ptr<TfrxReport> Pages(int ACount)
{
    auto r = std::make_unique<TfrxReport>();
    for (int i = 0; i < ACount; ++i) {
        TfrxReportPage* p = r->AddPage(TfrxReportPage::A4(10));
        for (int l = 0; l < 40; ++l) {
            auto* m = p->Add<TfrxMemoView>();
            m->AbsLeft = 40;
            m->AbsTop = 40 + l * 24;
            m->Width = 700;
            m->Height = 22;
            m->Text = QStringLiteral("Strona %1, wiersz %2: wagon 31512974%3").arg(i + 1).arg(l + 1).arg(1000 + l);
            m->AllowExpressions = false;
        }
    }
    return r;
}

void BM_PreviewFirstPaint(benchmark::State& state)
{
    App();
    auto report = Pages(int(state.range(0)));
    for (auto _ : state) {
        // A new preview each time, so no iteration can reuse what an earlier widget painted.
        THbfrxPreview preview;
        preview.resize(900, 700);
        preview.SetZoomMode(zmPageWidth);
        preview.SetReport(report.get());
        QPixmap shot = preview.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_PreviewFirstPaint)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PreviewPageChange(benchmark::State& state)
{
    App();
    auto report = Pages(int(state.range(0)));
    THbfrxPreview preview;
    preview.resize(900, 700);
    preview.SetZoomMode(zmPageWidth);
    preview.SetReport(report.get());
    int page = 1;
    for (auto _ : state) {
        // Page numbers start at 1 and wrap: with 10 pages, 1 gives 2 and 10 gives 1, so each
        // iteration really changes the page.
        page = page % int(state.range(0)) + 1;
        preview.SetPageNo(page);
        QPixmap shot = preview.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_PreviewPageChange)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
