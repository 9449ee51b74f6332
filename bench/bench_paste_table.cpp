// A text table from the clipboard pasted into a wagon list through the
// editor's paste command (header test, wagon-number column, section data,
// the rows written into the document and the grid's data set refreshed).
// The editors' goal: 1,000 lines under 200 ms.
#include "tests/documents/edit/EditFixtures.h"
#include "documents/edit/uDocumentEdit.Processes.h"
#include "platform/di/Container.h"
#include <benchmark/benchmark.h>

namespace {

QString Table(int rows)
{
    QString text = QStringLiteral("Właściciel\tNumer wagonu\tMasa netto\tUwagi\r\n");
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("PKP Cargo\t%1\t%2\tWęgiel kamienny, partia %3\r\n")
                    .arg(editfx::WagonNumber(QStringLiteral("3151455%1").arg(i % 10000, 4, 10, QChar(u'0'))))
                    .arg(20000 + i)
                    .arg(i);
    return text;
}

void BM_PasteTextTable(benchmark::State& state)
{
    EnsureGuiApp();
    RegisterSampleDocumentTypes();
    TContainer container;
    RegisterHbRvDataSections(container);
    IPtr<IHbRvDataSectionsFactory> sections = container.Resolve<IHbRvDataSectionsFactory>();
    const int rows = int(state.range(0));
    editfx::SetClipboardText(Table(rows));
    TDocumentDataPasteFromTextProcess process(sections);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSampleDocument> doc(THbBoundObject::Create<TSampleDocument>());
        IPtr<editfx::TSampleEditVM> vm(new editfx::TSampleEditVM(doc.get(), sections));
        vm->WagonsSection()->SetValueNames({QStringLiteral("Owner=Właściciel"), QStringLiteral("Number=Numer wagonu"),
                                            QStringLiteral("MassNetto=Masa netto"), QStringLiteral("Notes=Uwagi")});
        vm->Wagons->CreateDataSet(nullptr);  // the grid's
        vm->WagonsSection()->Enter();
        state.ResumeTiming();
        process.Execute(IPtr<IDocumentEditVM>(vm.get()));
        if (doc->Wagons.Count() != rows)
            state.SkipWithError("rows lost");
        state.PauseTiming();
        vm.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PasteTextTable)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
