// The domestic e-consignment note in memory: building a note of N wagons
// with five commodities each (every commodity with one package), cloning it
// (Assign into a new note, all details copied and bound to the flat lists)
// and its check sum. No reference library does this; the figures are ours.
#include "enote/model/uELPCountry.Model.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TELPCountryData> BuildNote(int wagons)
{
    auto note = std::make_unique<TELPCountryData>();
    note->Commodity()->SetNHM(QStringLiteral("27011200"));
    for (int w = 0; w < wagons; ++w) {
        auto* wagon = new TELPCountryWagon;
        wagon->SetOrderId(w + 1);
        note->WagonsList().Add(wagon);
        wagon->SetNumber(QStringLiteral("3151%1").arg(w, 8, 10, QChar(u'0')));
        wagon->SetMass(22000);
        wagon->SetMaxWeight(64.1);
        for (int c = 0; c < 5; ++c) {
            auto* commodity = new TELPCountryWagonCommodity;
            commodity->SetMaster(wagon);
            commodity->SetNHM(QStringLiteral("1000%1").arg(c, 4, 10, QChar(u'0')));
            commodity->SetNHMName(QStringLiteral("Towar %1").arg(c));
            commodity->SetMassDeclareByConsignor(1000 + c);
            auto* package = new TELPCountryWagonPackage;
            package->SetMaster(commodity);
            package->SetAmount(3);
            package->SetCargoKind(QStringLiteral("BX"));
        }
        wagon->SealsAdd(QStringLiteral("PL %1").arg(w), 2, QString());
    }
    return note;
}

void BM_ELPCountryBuild(benchmark::State& state)
{
    RegisterELPCountryModelTypes();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildNote(int(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ELPCountryClone(benchmark::State& state)
{
    RegisterELPCountryModelTypes();
    auto note = BuildNote(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TELPCountryData> copy(note->CreateCloneAs<TELPCountryData>());
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ELPCountryCheckSum(benchmark::State& state)
{
    RegisterELPCountryModelTypes();
    auto note = BuildNote(int(state.range(0)));
    THbCheckSumCRC32 sum;
    for (auto _ : state)
        benchmark::DoNotOptimize(note->CalcCheckSum(&sum, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Build, clone and check-sum together: the goal is well under a second for 500 wagons.
void BM_ELPCountryBuildCloneCheckSum(benchmark::State& state)
{
    RegisterELPCountryModelTypes();
    THbCheckSumCRC32 sum;
    for (auto _ : state) {
        auto note = BuildNote(int(state.range(0)));
        std::unique_ptr<TELPCountryData> copy(note->CreateCloneAs<TELPCountryData>());
        benchmark::DoNotOptimize(copy->CalcCheckSum(&sum, 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ELPCountryBuild)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ELPCountryClone)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ELPCountryCheckSum)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ELPCountryBuildCloneCheckSum)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);
