// A form's template as each document of a run loads it: the first load of a
// file parses it, every later one copies that parse while the file holds the
// same text. Each shipped form's load beside a fresh parse of the same text
// (x_parse: load / parse; the goal is well below 1).

#include "platform/report/ReportEngine.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/uBaseRptFR.h"
#include "RefPair.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const char* const kForms[] = {"CIM2006.xml", "SMGS2015.xml", "Lp.xml"};

void BM_FormTemplateLoad(benchmark::State& state)
{
    static const bool registered = [] {
        RegisterPrintprogReportsTypes();
        RegisterBaseRptFRTypes();
        return true;
    }();
    (void)registered;
    const QString path = QStringLiteral(CARV_SOURCE_DIR "/data/raporty/") + QLatin1String(kForms[state.range(0)]);
    state.SetLabel(kForms[state.range(0)]);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no template");
        return;
    }
    const QByteArray xml = f.readAll();
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            TfrxReportEngine e;
            e.LoadFromFile(path);
            benchmark::DoNotOptimize(e.Template().Pages.size());
        });
        pair.Reference([&] {
            TfrxReportTemplate t;
            t.LoadFromString(xml);
            benchmark::DoNotOptimize(t.Pages.size());
        });
    }
    pair.Report("parse");
}
BENCHMARK(BM_FormTemplateLoad)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
