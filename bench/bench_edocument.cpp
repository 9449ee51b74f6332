// The e-document workbook: writing and reading a workbook of N domestic
// notes (ten wagons each, every wagon with two commodities, a package and a
// seal), the figure the "50 documents under 200 ms" goal is read against.
// No reference library writes this form; the figures are ours.
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "enote/model/uELPCountry.Model.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The benchmark library may enter a benchmark function several times while it settles the
// iteration count, so the static flag keeps the registration to one run per process. Both
// benchmarks call this before they touch the storage.
void Register()
{
    static bool done = false;
    if (!done)
        RegisterELPIntakeServices();  // the classes a workbook may name
    done = true;
}

// The vector owns the notes through unique_ptr, so their addresses stay the same when it grows or
// is moved, which the bare pointers taken by Items rely on.
std::vector<std::unique_ptr<TELPCountryData>> Notes(int count)
{
    std::vector<std::unique_ptr<TELPCountryData>> notes;
    for (int n = 0; n < count; ++n) {
        auto note = std::make_unique<TELPCountryData>();
        note->Consignor()->SetName(QStringLiteral("Nadawca %1").arg(n));
        for (int w = 0; w < 10; ++w) {
            auto* wagon = new TELPCountryWagon;
            note->WagonsList().Add(wagon);
            // Padding to eight digits makes twelve in all: w = 3 gives 315100000003.
            wagon->SetNumber(QStringLiteral("3151%1").arg(w, 8, 10, QChar(u'0')));
            wagon->SetMass(22000);
            for (int c = 0; c < 2; ++c) {
                auto* commodity = new TELPCountryWagonCommodity;
                commodity->SetMaster(wagon);
                commodity->SetNHM(QStringLiteral("2701120%1").arg(c));
                auto* package = new TELPCountryWagonPackage;
                package->SetMaster(commodity);
                package->SetAmount(3);
            }
            wagon->SealsAdd(QStringLiteral("PL %1").arg(w), 2, QString());
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

// The list only borrows the notes; the vector passed in must outlive every use of it.
QList<TObject*> Items(const std::vector<std::unique_ptr<TELPCountryData>>& notes)
{
    QList<TObject*> items;
    for (const auto& n : notes)
        items << n.get();
    return items;
}

void BM_EDocumentSave(benchmark::State& state)
{
    Register();
    const auto notes = Notes(int(state.range(0)));
    const QList<TObject*> items = Items(notes);
    for (auto _ : state)
        benchmark::DoNotOptimize(TELPDocumentsStorage::SaveToBytes(items, QStringLiteral("ELPDocCountry")));
    // An item here is one note, so with the argument 50 each iteration counts as 50.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EDocumentRead(benchmark::State& state)
{
    Register();
    // The temporary notes live until the end of this full expression, long enough for SaveToBytes
    // to follow the borrowed pointers; after that only the bytes remain.
    const QByteArray bytes = TELPDocumentsStorage::SaveToBytes(Items(Notes(int(state.range(0)))), QStringLiteral("ELPDocCountry"));
    TELPDocumentDeserializationReader reader;
    for (auto _ : state) {
        // A new list and stream for each pass make every read start with an empty list at the
        // first byte. Their construction and destruction fall inside the measured time.
        TDocumentEditDataList list(true);
        TMemoryStream stream(bytes);
        reader.Read(list, stream);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_EDocumentSave)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EDocumentRead)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
