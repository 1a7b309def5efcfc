// Benchmarks of the B-spline editor: the curve operations and a drag frame, each beside a flat
// baseline that does the same arithmetic and drawing, and the drag frame in a real X window
// beside a replay of its own drawing calls. Ends with a table of figures and ratios.
//
// Takes Google Benchmark's usual --benchmark_* options. Needs an X display (xvfb-run) for the
// window benchmarks; without one they are skipped.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/Frames.h"
#include "bench/Report.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // A baseline that drew something else would make every ratio meaningless.
    int whole_after_drag = 0;
    const std::string faults = Check_Baseline_Calls(whole_after_drag);
    if (!faults.empty()) {
        std::fprintf(stderr,
                     "bspline_bench: the flat baseline does not draw what the editor "
                     "draws:\n%s",
                     faults.c_str());
        return 1;
    }
    std::printf("The flat baseline damages what the editor damages and makes exactly its drawing "
                "calls\nin every checked frame at every count (%d drag frame(s) changed the "
                "drawing copy's count\nand were drawn whole).\n",
                whole_after_drag);

    const bool with_window = Open_Window();
    if (!with_window)
        std::printf("No X display: the window benchmarks are skipped (run under xvfb-run).\n");
    Register_Benchmarks(with_window);

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Print_Table(reporter.Results(), with_window);
    benchmark::Shutdown();
    return 0;
}
