// Each iteration also copies 64,000 bytes with memcpy, timed apart, so
// "x_memcpy" is the operation's time over the memcpy's in the same run,
// interleaved: a busy or drifting machine slows both alike. "goal", where
// there is one, is the most x_memcpy may be. Register the benchmark with
// UseManualTime().
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "pc/types.h"

template <class F>
void against_memcpy(benchmark::State& state, F op, double goal = 0) {
    using Clock = std::chrono::steady_clock;
    static std::vector<byte> src(64000, 7), dst(64000);
    double op_s = 0, memcpy_s = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        op();
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(src.data());
        std::memcpy(dst.data(), src.data(), 64000);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        op_s += std::chrono::duration<double>(t1 - t0).count();
        memcpy_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["x_memcpy"] = op_s / memcpy_s;
    if (goal > 0) state.counters["goal"] = goal;
}
