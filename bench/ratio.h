// Every figure as a ratio to a plain 64,000-byte memcpy timed beside it:
// each iteration copies once, timed apart from the operation, so that a
// busy or drifting machine slows both alike. "x_memcpy" is the operation's
// time over the copy's; "goal" (where there is one) the most it may be.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace bench {

template <class F>
void against_memcpy(benchmark::State& state, F op, double goal = 0) {
    using Clock = std::chrono::steady_clock;
    static std::vector<unsigned char> src(64000, 7), dst(64000);
    double op_s = 0, memcpy_s = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        op();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(src.data());
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        op_s += std::chrono::duration<double>(t1 - t0).count();
        memcpy_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["x_memcpy"] = op_s / memcpy_s;
    if (goal > 0) state.counters["goal"] = goal;
}

}  // namespace bench
