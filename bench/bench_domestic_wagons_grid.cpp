// "Rozwiń wszystkie - towary" of the domestic wagons grid: every wagon row
// opened on its commodities tab and the window painted, over 9 and 99
// wagons of three commodities each (the goal: 99 wagons under 0.5 s).
// The collapse that follows is not timed.
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/widgets/ufELPCountryWagonsGrid.h"
#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "framework/HbTrainUtils.h"
#include "framework/ui/HbActnList.h"
#include "platform/di/Container.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The static initializer runs on the first call only, so both wagon counts share one application
// and one set of registrations. It has to run before any widget is made.
QApplication* App()
{
    static QApplication* app = [] {
        // Qt picks its platform plugin while QApplication is being constructed, so the variable
        // must be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so both must live as long as it does;
        // hence the statics.
        static int argc = 1;
        static char name[] = "bench_domestic_wagons_grid";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        RegisterELPIntakeServices();
        RegisterELPEditorWidgetsTypes();
        return a;
    }();
    return app;
}

void BM_ExpandAllCommodities(benchmark::State& state)
{
    App();
    const int wagons = int(state.range(0));
    TELPCountryData note;
    for (int i = 0; i < wagons; ++i) {
        auto* w = new TELPCountryWagon;
        // The index is padded to five digits: i = 7 gives 315145600007.
        w->SetNumber(QStringLiteral("3151456%1").arg(i, 5, 10, QChar(u'0')));
        w->SetOrderId(i + 1);
        w->SetAxis(4);
        note.WagonsList().Add(w);
        for (int c = 0; c < 3; ++c) {
            auto* g = new TELPCountryWagonCommodity;
            g->SetMaster(w);
            g->SetNHM(QStringLiteral("2701120%1").arg(c));
            g->SetNHMName(QStringLiteral("Węgiel kamienny"));
            g->SetMassDeclareByConsignor(20000 + c);
        }
    }
    // The view model gets the bare address of note, so note is declared first and outlives it.
    IPtr<TELPCountryWagonsEditVM> vm(new TELPCountryWagonsEditVM(
        &note, nullptr, {}, {}, {}, {}, IPtr<IHbWagonMassCorrector>(new THbWagonMassCorrector), nullptr, nullptr, nullptr));
    {
        TfELPCountryWagonsGrid form;
        form.SetViewModel(IPtr<IELPWagonsEditVM>(vm));
        form.resize(1200, 800);
        form.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            form.Action(wgaExpandCommodity)->trigger();
            form.repaint();
            QCoreApplication::processEvents();
            state.PauseTiming();
            // The check and the collapse run with the clock paused; collapsing gives the next pass
            // closed rows to open again.
            if (form.Rules().ExpandedRows().size() != wagons)
                state.SkipWithError("not every wagon opened");
            form.Action(wgaCollapseAll)->trigger();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Deferred deletions are flushed by name, because processEvents alone may leave them
            // queued and they would pile up from pass to pass.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            state.ResumeTiming();
        }
        form.SetViewModel(nullptr);
    }
    vm->CleanUpReferences();
    state.counters["wagons"] = wagons;
}
BENCHMARK(BM_ExpandAllCommodities)->Arg(9)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace
