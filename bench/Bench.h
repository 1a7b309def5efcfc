#ifndef BENCH_BENCH_H
#define BENCH_BENCH_H

// What the benchmark files share: the benchmarks' names and counters, their registration over
// the counts that they cover, and the runner that times two things in alternation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "bench/Curves.h"

// Benchmark names: "<operation>/<variant>/<count>". A paired benchmark is named after its first
// half and carries the second in its counters.
namespace bench_name {
constexpr const char* REFINE = "Refine";
constexpr const char* WITHIN_TOLERANCE = "Within_Tolerance";
constexpr const char* REFINE_TOLERANCE = "Refine_Tolerance";
constexpr const char* EVALUATE = "EvaluatePoint";
constexpr const char* DRAG_FRAME = "drag frame";
constexpr const char* FULL_FRAME = "full frame";
constexpr const char* WINDOW_FRAME = "window frame";
constexpr const char* MODEL = "model";
constexpr const char* FLAT = "flat";
constexpr const char* WIDGET = "widget";
constexpr const char* REAL = "real";
// Counters of the paired benchmarks: the second half's seconds per iteration, and the median
// of the iterations' ratios of first to second.
constexpr const char* BASELINE_SECONDS = "baseline_seconds";
constexpr const char* RATIO = "ratio";
// Counters of the window frames: the program's own CPU seconds per frame (not the X server's),
// for the frame and for its replay, and the ratio of the two totals.
constexpr const char* CPU_SECONDS = "cpu_seconds";
constexpr const char* BASELINE_CPU_SECONDS = "baseline_cpu_seconds";
constexpr const char* CPU_RATIO = "cpu_ratio";
// Counters of the frames without a display: the seconds per frame of the drag step and of the
// drawing, and the lines, circles and numbers drawn per frame.
constexpr const char* STEP_SECONDS = "step_seconds";
constexpr const char* DRAW_SECONDS = "draw_seconds";
constexpr const char* CALLS = "calls";
} // namespace bench_name

void Register_Curve_Benchmarks();
void Register_Frame_Benchmarks();
// Opens the X display and a window for the window benchmarks; false when there is no display.
bool Open_Window();
void Register_Window_Benchmarks();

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

// The curve's count that a benchmark runs at.
inline int Count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// Registers `function` as "<operation>/<variant>/<count>" for every count. Paired benchmarks
// time each half themselves, on the wall clock: the X server's work is done in another
// process, which only the wall clock sees.
inline benchmark::internal::Benchmark* Register(const char* operation, const char* variant,
                                                void (*function)(benchmark::State&),
                                                bool paired = false) {
    const std::string name = std::string(operation) + "/" + variant;
    benchmark::internal::Benchmark* const benchmark =
        benchmark::RegisterBenchmark(name.c_str(), function);
    for (const int count : Bench_Counts())
        benchmark->Arg(count);
    benchmark->Unit(benchmark::kMicrosecond);
    if (paired)
        benchmark->UseManualTime();
    return benchmark;
}

// Runs `first` and `second` alternately, the order swapped every iteration so that neither
// always runs with the caches that the other left; each returns the seconds it timed. The
// benchmark's time is that of `first`; the counters give that of `second` and the median of the
// iteration-by-iteration ratios, which a burst of load on a shared machine hardly moves.
template <class First, class Second>
void Run_Paired(benchmark::State& state, First first, Second second) {
    std::vector<double> ratios;
    double second_total = 0.0;
    std::int64_t frame = 0;
    for (auto _ : state) {
        double first_seconds = 0.0;
        double second_seconds = 0.0;
        if (frame % 2 == 0) {
            first_seconds = first(frame);
            second_seconds = second(frame);
        } else {
            second_seconds = second(frame);
            first_seconds = first(frame);
        }
        state.SetIterationTime(first_seconds);
        second_total += second_seconds;
        ratios.push_back(first_seconds / second_seconds);
        ++frame;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters[bench_name::BASELINE_SECONDS] =
        benchmark::Counter(second_total, benchmark::Counter::kAvgIterations);
    state.counters[bench_name::RATIO] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

#endif
