#ifndef BENCH_BENCH_H
#define BENCH_BENCH_H

// What the benchmark files share: their registration over the counts that the "r" key
// reaches (or those a drag runs at), with the statistics of the repetitions and the growth in the
// count, and the clocks that the paired window benchmark reads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/Curves.h"

// The curve's count that a benchmark runs at.
inline int Count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// Registers `function` as "<name>/<count>" for every count of `counts`, in microseconds.
// Repetitions
// (--benchmark_repetitions) report, beside Google Benchmark's mean, median and spread, the
// fastest and the slowest of them; the fit of time against the count (Complexity) tells how
// the benchmark grows. The function calls state.SetComplexityN.
inline benchmark::internal::Benchmark* Register(const char* name,
                                                void (*function)(benchmark::State&),
                                                const std::vector<int>& counts = Bench_Counts()) {
    benchmark::internal::Benchmark* const benchmark = benchmark::RegisterBenchmark(name, function);
    for (const int count : counts)
        benchmark->Arg(count);
    return benchmark->Unit(benchmark::kMicrosecond)
        ->Complexity(benchmark::oAuto)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

using Clock = std::chrono::steady_clock;

inline double Seconds_Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The CPU seconds that this process has used so far, all its threads: the X server's work is
// not among them.
inline double Process_Cpu_Seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Register_Curve_Benchmarks();
void Register_Frame_Benchmarks();
// Opens the X display and a window for the window benchmark; false when there is no display.
bool Open_Window();
void Register_Window_Benchmark();

#endif
