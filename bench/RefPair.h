#pragma once
// Our code and a reference library measured on the same input in one
// benchmark, in turn within every iteration, so a shared machine's drift hits
// both alike. The benchmark's own time is ours (register it with
// UseManualTime()); Report() puts the reference's time and the ratio beside it:
//   <ref>_ms   the reference's mean time per iteration
//   x_<ref>    ours / reference (2 = we take twice as long; below 1 = faster)
// With --benchmark_repetitions the median of each counter is printed too.

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

class TRefPair {
public:
    explicit TRefPair(benchmark::State& AState) : FState(AState) {}

    template <class F>
    void Ours(F&& AWork)
    {
        const double t = Time(AWork);
        FOurs += t;
        FState.SetIterationTime(t);
    }

    template <class F>
    void Reference(F&& AWork)
    {
        FReference += Time(AWork);
    }

    // Our time summed over the iterations so far, in seconds.
    double OursSeconds() const { return FOurs; }

    void Report(const std::string& ARefName)
    {
        const double n = double(FState.iterations());
        if (n <= 0 || FReference <= 0)
            return;
        FState.counters[ARefName + "_ms"] = FReference / n * 1e3;
        FState.counters["x_" + ARefName] = FOurs / FReference;
    }

private:
    template <class F>
    static double Time(F& AWork)
    {
        const auto start = std::chrono::steady_clock::now();
        AWork();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& FState;
    double FOurs = 0;
    double FReference = 0;
};
