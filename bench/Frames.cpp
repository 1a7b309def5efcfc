#include "bench/Frames.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "bench/Curves.h"
#include "bench/Drivers.h"
#include "bench/FlatCurve.h"

namespace {

using bench_name::BASELINE_SECONDS;
using bench_name::RATIO;

// Each benchmark reports how many points one iteration handles; the table turns its time per
// iteration into points per second.
const char* const POINTS = "points";
// Seconds that each repetition of a window frame runs for at least: a frame of the largest
// curve takes a tenth of a second, and a median needs a few of them.
constexpr double WINDOW_MIN_SECONDS = 0.4;
// A fresh window is mapped quickly by a server without a window manager; this bounds the wait.
constexpr int MAP_WAIT_STEPS = 50;
constexpr double MAP_WAIT_SECONDS = 0.02;

void Set_Points(benchmark::State& state, double points) {
    state.counters[POINTS] = points;
    state.counters["points/s"] =
        benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
}

int Count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void Refine_Model(benchmark::State& state) {
    const CubicBspline edited = Edited_Curve(Count(state));
    CubicBspline target(2, false);
    for (auto _ : state) {
        edited.Refine(&target);
        benchmark::ClobberMemory();
    }
    Set_Points(state, edited.Num_Controls());
}

void Refine_Flat(benchmark::State& state) {
    const FlatPoints edited = Flatten(Edited_Curve(Count(state)));
    for (auto _ : state) {
        FlatPoints refined = Flat_Refine(edited);
        benchmark::DoNotOptimize(refined.data());
    }
    Set_Points(state, static_cast<double>(edited.size() / 2));
}

void Within_Tolerance_Model(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    for (auto _ : state) {
        bool within = drawn.Within_Tolerance(TOLERANCE);
        benchmark::DoNotOptimize(within);
    }
    Set_Points(state, drawn.Num_Controls());
}

void Within_Tolerance_Flat(benchmark::State& state) {
    const FlatPoints drawn = Flatten(Drawing_Copy(Edited_Curve(Count(state))));
    for (auto _ : state) {
        bool within = Flat_Within_Tolerance(drawn, TOLERANCE);
        benchmark::DoNotOptimize(within);
    }
    Set_Points(state, static_cast<double>(drawn.size() / 2));
}

void Refine_Tolerance_Model(benchmark::State& state) {
    const CubicBspline edited = Edited_Curve(Count(state));
    CubicBspline target(2, true);
    for (auto _ : state) {
        edited.Refine_Tolerance(&target, TOLERANCE);
        benchmark::ClobberMemory();
    }
    Set_Points(state, edited.Num_Controls());
}

void Refine_Tolerance_Flat(benchmark::State& state) {
    const FlatPoints edited = Flatten(Edited_Curve(Count(state)));
    for (auto _ : state) {
        FlatPoints refined = Flat_Refine_Tolerance(edited, TOLERANCE);
        benchmark::DoNotOptimize(refined.data());
    }
    Set_Points(state, static_cast<double>(edited.size() / 2));
}

// The samples that drawing takes: 0, then just below every knot up to the last segment's end.
void Evaluate_Model(benchmark::State& state) {
    const CubicBspline drawn = Drawing_Copy(Edited_Curve(Count(state)));
    const int last = drawn.Num_Controls() - 3;
    float p[2];
    for (auto _ : state) {
        drawn.EvaluatePoint(0.0f, p);
        for (int i = 1; i <= last; ++i) {
            drawn.EvaluatePoint(Flat_Sample_Parameter(i), p);
            benchmark::DoNotOptimize(p);
        }
    }
    Set_Points(state, last + 1);
}

void Evaluate_Flat(benchmark::State& state) {
    const FlatPoints drawn = Flatten(Drawing_Copy(Edited_Curve(Count(state))));
    const int last = static_cast<int>(drawn.size() / 2) - 3;
    float p[2];
    for (auto _ : state) {
        Flat_Evaluate(drawn, 0.0f, p);
        for (int i = 1; i <= last; ++i) {
            Flat_Evaluate(drawn, Flat_Sample_Parameter(i), p);
            benchmark::DoNotOptimize(p);
        }
    }
    Set_Points(state, last + 1);
}

// One drag frame of the editor: the drag event, then the drawing.
void Editor_Frame(SplineWidget& widget, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    widget.handle(FL_DRAG);
    widget.draw();
}

// Runs `first` and `second` alternately, each timed on its own, the order swapped every
// iteration so that neither always runs with the caches that the other left. The benchmark's
// time is that of `first`; the counters give that of `second` and the median of the
// iteration-by-iteration ratios, which a burst of load on a shared machine hardly moves.
template <class First, class Second>
void Run_Paired(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double second_total = 0.0;
    std::int64_t frame = 0;
    for (auto _ : state) {
        const bool first_leads = frame % 2 == 0;
        const Clock::time_point start = Clock::now();
        if (first_leads)
            first(frame);
        else
            second(frame);
        const Clock::time_point middle = Clock::now();
        if (first_leads)
            second(frame);
        else
            first(frame);
        const Clock::time_point end = Clock::now();
        const double lead = std::chrono::duration<double>(middle - start).count();
        const double follow = std::chrono::duration<double>(end - middle).count();
        const double first_seconds = first_leads ? lead : follow;
        const double second_seconds = first_leads ? follow : lead;
        state.SetIterationTime(first_seconds);
        second_total += second_seconds;
        ratios.push_back(first_seconds / second_seconds);
        ++frame;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters[BASELINE_SECONDS] =
        benchmark::Counter(second_total, benchmark::Counter::kAvgIterations);
    state.counters[RATIO] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// A drag frame of the editor into the null driver, paired with the flat baseline's frame.
void Frame_Model(benchmark::State& state) {
    NullDriver null_driver;
    const DriverScope scope(&null_driver);
    CubicBspline edited = Edited_Curve(Count(state));
    // Made after the driver is installed: its constructor selects a font through it.
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    const DragStart start = Press_Middle(widget);
    FlatEditor flat(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, Flatten(edited));
    Run_Paired(
        state, [&](std::int64_t frame) { Editor_Frame(widget, Drag_X(start, frame), start.y); },
        [&](std::int64_t frame) {
            flat.Drag(start.index, static_cast<float>(Drag_X(start, frame)),
                      static_cast<float>(start.y));
            flat.Draw();
        });
    Set_Points(state, edited.Num_Controls());
}

// The drawing calls of drag frames 0 and 1, in the editor and in the flat baseline.
struct RecordedFrames {
    std::vector<DrawCall> model[2];
    std::vector<DrawCall> flat[2];
    int unexpected = 0;
};

RecordedFrames Record_Frames(int count) {
    RecordedFrames frames;
    RecordingDriver recorder;
    const DriverScope scope(&recorder);
    CubicBspline edited = Edited_Curve(count);
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    const DragStart start = Press_Middle(widget);
    FlatEditor flat(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, Flatten(edited));
    for (int frame = 0; frame < 2; ++frame) {
        recorder.calls.clear();
        Editor_Frame(widget, Drag_X(start, frame), start.y);
        frames.model[frame] = std::move(recorder.calls);
        recorder.calls.clear();
        flat.Drag(start.index, static_cast<float>(Drag_X(start, frame)),
                  static_cast<float>(start.y));
        flat.Draw();
        frames.flat[frame] = std::move(recorder.calls);
    }
    frames.unexpected = recorder.unexpected;
    return frames;
}

// The window of the window benchmarks, with one editor in it, opened once.
struct BenchWindow {
    std::unique_ptr<Fl_Window> window;
    SplineWidget* widget = nullptr;
};

BenchWindow& The_Window() {
    static BenchWindow bench_window;
    return bench_window;
}

// A drag frame of the editor in the real window, paired with a replay of the drawing calls
// recorded from the same frame; both wait for the server to finish.
void Window_Real(benchmark::State& state) {
    BenchWindow& bench_window = The_Window();
    Fl_Window& window = *bench_window.window;
    SplineWidget& widget = *bench_window.widget;
    const RecordedFrames frames = Record_Frames(Count(state));
    CubicBspline edited = Edited_Curve(Count(state));
    widget.Set_Spline(&edited);
    const DragStart start = Press_Middle(widget);
    Run_Paired(
        state,
        [&](std::int64_t frame) {
            Fl::e_x = Drag_X(start, frame);
            Fl::e_y = start.y;
            widget.handle(FL_DRAG);
            window.make_current();
            widget.draw();
            XSync(fl_display, False);
        },
        [&](std::int64_t frame) {
            window.make_current();
            Replay(frames.model[frame % 2]);
            XSync(fl_display, False);
        });
    widget.handle(FL_RELEASE);
    widget.Set_Spline(nullptr);
    Set_Points(state, edited.Num_Controls());
}

benchmark::internal::Benchmark* Register(const char* operation, const char* variant,
                                         void (*function)(benchmark::State&), bool paired = false) {
    const std::string name = std::string(operation) + "/" + variant;
    benchmark::internal::Benchmark* const benchmark =
        benchmark::RegisterBenchmark(name.c_str(), function);
    for (const int count : Bench_Counts())
        benchmark->Arg(count);
    benchmark->Unit(benchmark::kMicrosecond);
    // Paired runs time each half themselves, on the wall clock: the X server's work is done in
    // another process, which only the wall clock sees.
    if (paired)
        benchmark->UseManualTime();
    return benchmark;
}

} // namespace

void Register_Benchmarks(bool with_window) {
    using namespace bench_name;
    Register(REFINE, MODEL, Refine_Model);
    Register(REFINE, FLAT, Refine_Flat);
    Register(WITHIN_TOLERANCE, MODEL, Within_Tolerance_Model);
    Register(WITHIN_TOLERANCE, FLAT, Within_Tolerance_Flat);
    Register(REFINE_TOLERANCE, MODEL, Refine_Tolerance_Model);
    Register(REFINE_TOLERANCE, FLAT, Refine_Tolerance_Flat);
    Register(EVALUATE, MODEL, Evaluate_Model);
    Register(EVALUATE, FLAT, Evaluate_Flat);
    Register(FRAME, MODEL, Frame_Model, true);
    if (with_window)
        Register(WINDOW_FRAME, REAL, Window_Real, true)->MinTime(WINDOW_MIN_SECONDS);
}

std::string Check_Baseline_Calls() {
    std::ostringstream faults;
    for (const int count : Bench_Counts()) {
        const RecordedFrames frames = Record_Frames(count);
        if (frames.unexpected != 0)
            faults << count << " points: " << frames.unexpected << " unrecorded drawing calls\n";
        for (int frame = 0; frame < 2; ++frame) {
            const std::vector<DrawCall>& model = frames.model[frame];
            const std::vector<DrawCall>& flat = frames.flat[frame];
            if (model.size() != flat.size()) {
                faults << count << " points, frame " << frame << ": " << model.size()
                       << " drawing calls in the editor, " << flat.size() << " in the baseline\n";
                continue;
            }
            for (std::size_t i = 0; i < model.size(); ++i) {
                if (model[i] != flat[i]) {
                    faults << count << " points, frame " << frame << ": call " << i << " differs\n";
                    break;
                }
            }
        }
    }
    return faults.str();
}

bool Open_Window() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    fl_open_display(display);
    BenchWindow& bench_window = The_Window();
    bench_window.window =
        std::make_unique<Fl_Window>(WIDGET_WIDTH, WIDGET_HEIGHT, "B-spline benchmark");
    bench_window.window->begin();
    // Made with the real driver current: its constructor loads the labels' font.
    bench_window.widget = new SplineWidget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, nullptr);
    bench_window.window->end();
    bench_window.window->show();
    for (int step = 0; step < MAP_WAIT_STEPS && !bench_window.window->visible(); ++step)
        Fl::wait(MAP_WAIT_SECONDS);
    Fl::check();
    XSync(fl_display, False);
    return true;
}
