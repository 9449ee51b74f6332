#pragma once
// Our code and a reference library measured on the same input in one
// benchmark, in turn within every iteration, so a shared machine's drift hits
// both alike. The benchmark's own time is ours (register it with
// UseManualTime()); Report() puts the reference's time and the ratio beside it:
//   <ref>_ms   the reference's mean time per iteration
//   x_<ref>    ours / reference (2 = we take twice as long; below 1 = faster)
//   goal_x     the most x_<ref> may be, where the benchmark has a goal
//   pair_p10, pair_p90, pair_spread
//              with ReportPairs(): the 10th and 90th percentile of the
//              iterations' own ratios (ours / reference of one pair), and
//              their quotient
// With --benchmark_repetitions the median of each counter is printed too.

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

class TRefPair {
public:
    explicit TRefPair(benchmark::State& AState) : FState(AState) {}

    template <class F>
    void Ours(F&& AWork)
    {
        const double t = Time(AWork);
        FOurs += t;
        FLastOurs = t;
        FState.SetIterationTime(t);
    }

    template <class F>
    void Reference(F&& AWork)
    {
        const double t = Time(AWork);
        FReference += t;
        if (t > 0 && FPairs.size() < (size_t(1) << 20))
            FPairs.push_back(FLastOurs / t);
    }

    // Our time summed over the iterations so far, in seconds.
    double OursSeconds() const { return FOurs; }

    void Report(const std::string& ARefName, double AGoal = 0)
    {
        const double n = double(FState.iterations());
        if (n <= 0 || FReference <= 0)
            return;
        FState.counters[ARefName + "_ms"] = FReference / n * 1e3;
        FState.counters["x_" + ARefName] = FOurs / FReference;
        if (AGoal > 0)
            FState.counters["goal_x"] = AGoal;
    }

    // Report() and the spread of the pairs' own ratios.
    void ReportPairs(const std::string& ARefName, double AGoal = 0)
    {
        Report(ARefName, AGoal);
        if (FPairs.size() < 2)
            return;
        std::vector<double> r = FPairs;
        std::sort(r.begin(), r.end());
        const double lo = r[r.size() / 10], hi = r[r.size() - 1 - r.size() / 10];
        FState.counters["pair_p10"] = lo;
        FState.counters["pair_p90"] = hi;
        if (lo > 0)
            FState.counters["pair_spread"] = hi / lo;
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
    double FLastOurs = 0;
    std::vector<double> FPairs;
};
