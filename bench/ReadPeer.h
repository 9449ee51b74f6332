#pragma once
// The physical limit beside a loader: read() of the same file into one
// buffer, 1 MiB a call, timed within the same iterations as ours. Report()
// puts beside the benchmark:
//   MB_s         our bytes per second (the file's bytes over our time)
//   read_MB_s    read()'s bytes per second
//   pct_of_read  ours as a share of read()'s, in per cent
//   goal_pct     the least pct_of_read may be, where the benchmark has a goal

#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

class TReadPeer {
public:
    explicit TReadPeer(const char* APath) : FPath(APath) {}

    void Read()
    {
        const auto start = std::chrono::steady_clock::now();
        const int fd = open(FPath, O_RDONLY);
        if (fd < 0)
            return;
        FBuffer.resize(1 << 20);
        int64_t got = 0;
        for (ssize_t n; (n = read(fd, FBuffer.data(), FBuffer.size())) > 0;)
            got += n;
        close(fd);
        benchmark::DoNotOptimize(got);
        FSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        FBytes = got;
    }

    void Report(benchmark::State& AState, double AOursSeconds, double AGoalPct = 0) const
    {
        const double n = double(AState.iterations());
        if (n <= 0 || FSeconds <= 0 || AOursSeconds <= 0)
            return;
        const double ours = double(FBytes) * n / AOursSeconds, peer = double(FBytes) * n / FSeconds;
        AState.counters["MB_s"] = ours / 1e6;
        AState.counters["read_MB_s"] = peer / 1e6;
        AState.counters["pct_of_read"] = 100 * ours / peer;
        if (AGoalPct > 0)
            AState.counters["goal_pct"] = AGoalPct;
    }

private:
    const char* FPath;
    std::vector<char> FBuffer;
    double FSeconds = 0;
    int64_t FBytes = 0;
};
