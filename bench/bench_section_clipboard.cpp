// Copy and paste of a document through section data: the document's values
// into named sections, the XML block onto the clipboard, and back into a
// fresh document. The editors' goal: 500 wagon rows each way under 100 ms.
#include "tests/documents/edit/SampleDocument.h"
#include <benchmark/benchmark.h>

namespace {

// The types are registered before Create is called. The rows differ from one another, so the block
// grows with real content.
std::unique_ptr<TSampleDocument> MakeDocument(int rows)
{
    RegisterSampleDocumentTypes();
    std::unique_ptr<TSampleDocument> doc(THbBoundObject::Create<TSampleDocument>());
    doc->Title = QStringLiteral("Wykaz wagonów");
    doc->Consignee->Name = QStringLiteral("Zakłady Chemiczne Łódź");
    doc->Consignee->City = QStringLiteral("Łódź");
    doc->Consignee->Rate = 12.75;
    for (int i = 0; i < rows; ++i) {
        // The index is padded to eight digits: row 42 gets the number 315100000042 and the second
        // value 20042.
        TSampleWagon* w = doc->AddWagon(QStringLiteral("3151%1").arg(i, 8, 10, QChar(u'0')), 20000 + i);
        // Dividing by 7.0 gives mostly endless fractions, such as 57.642857... for row 1, so
        // numbers are not all short when written as text.
        w->Load = 57.5 + i / 7.0;
        w->Notes = QStringLiteral("Węgiel kamienny, partia %1").arg(i);
        w->Owner = QStringLiteral("PKP Cargo");
        w->Seals = QStringList{QStringLiteral("AB%1").arg(2 * i), QStringLiteral("AB%1").arg(2 * i + 1)};
    }
    return doc;
}

// Saves the sections twice, to the clipboard and to a stream, and returns the stream's bytes.
// Writing leaves the position at the end, so it goes back to 0 before reading.
QByteArray Copy(const TSampleDocument& doc)
{
    IPtr<THbRvDataSections> data(new THbRvDataSections());
    ObjectCopyToSections(data.get(), QString(), &doc);
    data->SaveToClipboard();
    TMemoryStream s;
    data->SaveToStream(s);
    s.SetPosition(0);
    return s.ReadBytes(s.Size());
}

void BM_CopyDocument(benchmark::State& state)
{
    auto doc = MakeDocument(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Copy(*doc));
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_CopyDocument)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// The call of Copy also puts the block on the clipboard, which the loop needs. Each round times
// both loads, from the clipboard and from the stream, then the paste and the making of the new
// target.
void BM_PasteDocument(benchmark::State& state)
{
    auto source = MakeDocument(int(state.range(0)));
    const QByteArray block = Copy(*source);
    for (auto _ : state) {
        std::unique_ptr<TSampleDocument> target(THbBoundObject::Create<TSampleDocument>());
        IPtr<THbRvDataSections> data(new THbRvDataSections());
        data->LoadFromClipboard();
        TMemoryStream s;
        s.WriteBytes(block);
        s.SetPosition(0);
        data->LoadFromStream(s);
        ObjectPasteFromSections(data.get(), QString(), target.get(), 0, -1);
        // A wrong row count marks the run as failed, so a fast but incomplete paste cannot pass as
        // a result.
        if (target->Wagons.Count() != state.range(0))
            state.SkipWithError("rows lost");
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_PasteDocument)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
