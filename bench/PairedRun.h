// A benchmark case measured beside its baseline in the same run: the case runs the benchmark's
// iterations, then the baseline runs as many, and the counter "ratio" is baseline time / case time
// (above 1: the case is faster).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

// Returns the seconds the case took, for the caller's own rate counter.
inline double RunPaired(benchmark::State& state, const std::function<void()>& op,
                        const std::function<void()>& base)
{
    op();
    base();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) base();
    auto t2 = std::chrono::steady_clock::now();
    double ours = std::chrono::duration<double>(t1 - t0).count();
    double theirs = std::chrono::duration<double>(t2 - t1).count();
    state.counters["ratio"] = theirs / ours;
    return ours;
}
