#ifndef BENCH_FRAMES_H
#define BENCH_FRAMES_H

// The benchmarks themselves: the curve operations and the drag frame, each beside its flat
// baseline, and the drag frame in a real window beside a replay of its drawing calls.

#include <string>

// Registers every benchmark. The window benchmarks are registered only when `with_window`.
void Register_Benchmarks(bool with_window);

// Checks that the flat baseline damages what the editor damages and makes exactly the drawing
// calls that the editor makes, in every recorded frame at every count. Returns an empty text
// when it does, else what differs; `whole_after_drag` is set to the number of drag frames that
// changed the drawing copy's count and so were drawn whole.
std::string Check_Baseline_Calls(int& whole_after_drag);

// Opens the X display and a window for the window benchmarks; false when there is no display.
bool Open_Window();

// Benchmark names: "<operation>/<variant>/<count>". The frames are timed in pairs with their
// baselines, under the name of the frame ("model" or "real").
namespace bench_name {
constexpr const char* REFINE = "Refine";
constexpr const char* WITHIN_TOLERANCE = "Within_Tolerance";
constexpr const char* REFINE_TOLERANCE = "Refine_Tolerance";
constexpr const char* EVALUATE = "EvaluatePoint";
constexpr const char* FRAME = "drag frame";
constexpr const char* FULL_FRAME = "full frame";
constexpr const char* WINDOW_FRAME = "window frame";
constexpr const char* MODEL = "model";
constexpr const char* FLAT = "flat";
constexpr const char* REAL = "real";
constexpr const char* REPLAY = "replay";
// Counters of the paired benchmarks, which time a frame and its baseline alternately: the
// baseline's seconds per iteration, and the median ratio of frame to baseline.
constexpr const char* BASELINE_SECONDS = "baseline_seconds";
constexpr const char* RATIO = "ratio";
} // namespace bench_name

#endif
