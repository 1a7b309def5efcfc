// Benchmarks of the B-spline editor: the curve model's arithmetic, the widget's drag and full
// frames without a display, and the drag frame in a real X window beside a replay of its own
// drawing calls. Google Benchmark reports them (--benchmark_out=FILE for JSON, from which
// tools/bench_targets.py checks the targets and tools/plot_bench.py draws the plot).
//
// Needs an X display (xvfb-run) for the window benchmark; without one it is skipped.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/Bench.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Register_Curve_Benchmarks();
    Register_Frame_Benchmarks();
    if (Open_Window())
        Register_Window_Benchmark();
    else
        std::fprintf(stderr, "No X display: the window benchmark is skipped (run under "
                             "xvfb-run).\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
