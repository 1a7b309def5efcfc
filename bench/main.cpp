// Benchmarks of the B-spline editor: the curve model's arithmetic beside flat baselines, drag
// and full frames of the real widget without a display beside the same frames made from its
// drawing pieces, and the drag frame in a real X window beside a replay of its own drawing
// calls. Ends with tables of figures and ratios.
//
// Takes Google Benchmark's usual --benchmark_* options. Needs an X display (xvfb-run) for the
// window benchmarks; without one they are skipped. Exits with 1 when a benchmark failed its
// own check, whatever the timings.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/Bench.h"
#include "bench/Report.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const bool with_window = Open_Window();
    if (!with_window)
        std::printf("No X display: the window benchmarks are skipped (run under xvfb-run).\n");
    Register_Curve_Benchmarks();
    Register_Frame_Benchmarks();
    if (with_window)
        Register_Window_Benchmarks();

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Print_Table(reporter.Results(), with_window);
    benchmark::Shutdown();
    // A benchmark that failed its own check measured something else than it says.
    return reporter.Failed() ? 1 : 0;
}
