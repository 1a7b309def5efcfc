#include "bench/Frames.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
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
// A fresh window is mapped and exposed quickly by a server without a window manager; this
// bounds the wait.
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

using Clock = std::chrono::steady_clock;

double Seconds_Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a frame is, beside the drag event that starts it: drawn under the clip of what the
// drag damaged, as the toolkit draws it, or drawn whole, as after an exposure.
enum class FrameKind { DRAG, FULL };

// The damage that the widget's events left, as the toolkit keeps it: the whole widget, or for
// a drag alone the two rectangles it passed with its damage bit, where the dragged point's
// neighbourhood was (`before`) and where it is now.
Damage Widget_Damage(const SplineWidget& widget, int index, const ClipRect& before) {
    Damage damage;
    if ((widget.damage() & FL_DAMAGE_ALL) != 0) {
        damage.whole = true;
    } else if (widget.damage() != 0) {
        ClipRect after;
        widget.Drag_Bounds(static_cast<std::uint16_t>(index), after.x, after.y, after.w, after.h);
        damage.count = Damage::MAX_RECTS;
        damage.rects[0] = before;
        damage.rects[1] = after;
    }
    return damage;
}

// One frame of the editor, driven as the toolkit drives it: the drag event to (x, y), then
// draw() under the clip of what the event damaged, then the damage cleared. Returns the
// seconds of handle() and draw() alone: reading the damage stands for the toolkit's own work.
double Editor_Frame(SplineWidget& widget, NullDriver& driver, int index, int x, int y,
                    FrameKind kind, Damage* damaged = nullptr) {
    ClipRect before;
    widget.Drag_Bounds(static_cast<std::uint16_t>(index), before.x, before.y, before.w, before.h);
    Fl::e_x = x;
    Fl::e_y = y;
    const Clock::time_point handle_start = Clock::now();
    widget.handle(FL_DRAG);
    const double handle_seconds = Seconds_Since(handle_start);
    if (kind == FrameKind::FULL)
        widget.damage(FL_DAMAGE_ALL);
    const Damage damage = Widget_Damage(widget, index, before);
    if (damaged != nullptr)
        *damaged = damage;
    driver.Start_Clip(damage);
    const Clock::time_point draw_start = Clock::now();
    widget.draw();
    widget.clear_damage();
    return handle_seconds + Seconds_Since(draw_start);
}

// The same frame of the flat baseline, timed the same way.
double Flat_Frame(FlatEditor& flat, NullDriver& driver, int index, int x, int y, FrameKind kind,
                  Damage* damaged = nullptr) {
    const Clock::time_point drag_start = Clock::now();
    flat.Drag(index, static_cast<float>(x), static_cast<float>(y));
    const double drag_seconds = Seconds_Since(drag_start);
    if (kind == FrameKind::FULL)
        flat.Redraw();
    if (damaged != nullptr)
        *damaged = flat.Damaged();
    driver.Start_Clip(flat.Damaged());
    const Clock::time_point draw_start = Clock::now();
    flat.Draw();
    return drag_seconds + Seconds_Since(draw_start);
}

// The first frame of a widget just made: all of it, as when its window is shown.
void Editor_First_Frame(SplineWidget& widget, NullDriver& driver) {
    widget.damage(FL_DAMAGE_ALL);
    driver.Start_Clip(Widget_Damage(widget, 0, ClipRect{}));
    widget.draw();
    widget.clear_damage();
}

void Flat_First_Frame(FlatEditor& flat, NullDriver& driver) {
    flat.Redraw();
    driver.Start_Clip(flat.Damaged());
    flat.Draw();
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
    state.counters[BASELINE_SECONDS] =
        benchmark::Counter(second_total, benchmark::Counter::kAvgIterations);
    state.counters[RATIO] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// Frames of the editor into the null driver, paired with the flat baseline's frames, both
// after their first frame and a press on the middle point.
void Run_Frames(benchmark::State& state, FrameKind kind) {
    NullDriver null_driver;
    const DriverScope scope(&null_driver);
    CubicBspline edited = Edited_Curve(Count(state));
    // Made after the driver is installed: its constructor selects a font through it.
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    FlatEditor flat(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, Flatten(edited));
    Editor_First_Frame(widget, null_driver);
    Flat_First_Frame(flat, null_driver);
    const DragStart start = Press_Middle(widget);
    Run_Paired(
        state,
        [&](std::int64_t frame) {
            return Editor_Frame(widget, null_driver, start.index, Drag_X(start, frame), start.y,
                                kind);
        },
        [&](std::int64_t frame) {
            return Flat_Frame(flat, null_driver, start.index, Drag_X(start, frame), start.y, kind);
        });
    Set_Points(state, edited.Num_Controls());
}

void Drag_Frame_Model(benchmark::State& state) { Run_Frames(state, FrameKind::DRAG); }

void Full_Frame_Model(benchmark::State& state) { Run_Frames(state, FrameKind::FULL); }

// The frames that the check records after the first frame, as pointer offsets from the press:
// the benchmarks' drag frames 0 to 2 (the last two repeat for ever after), an exposure, a jump
// far enough to change the drawing copy's count at some counts, and a drag far out of the
// window, each followed by a drag back.
struct CheckedFrame {
    const char* name;
    int dx;
    int dy;
    FrameKind kind;
};
constexpr int STEADY_FRAMES = 3; // drag frames 0, 1 and 2
constexpr int JUMP_X = 150;
constexpr int JUMP_Y = 100;
constexpr int FAR_X = -40000; // beyond what the editor bounds a drag's damage for
constexpr CheckedFrame LATER_FRAMES[] = {
    {"exposure", 0, 0, FrameKind::FULL},      {"jump", JUMP_X, JUMP_Y, FrameKind::DRAG},
    {"back", 0, 0, FrameKind::DRAG},          {"far out", FAR_X, 0, FrameKind::DRAG},
    {"back from far", 0, 0, FrameKind::DRAG},
};

// One recorded frame: what the editor and the baseline damaged, and the calls they made.
struct RecordedFrame {
    std::string name;
    Damage model_damage;
    Damage flat_damage;
    std::vector<DrawCall> model;
    std::vector<DrawCall> flat;
};

struct Recording {
    std::vector<RecordedFrame> frames; // the first frame, the drag frames, then LATER_FRAMES
    int unexpected = 0;
};

// The recorded frame that benchmark frame `frame` repeats: drag frame 2 or 1 by its parity.
const RecordedFrame& Steady_Frame(const Recording& recording, std::int64_t frame) {
    return recording.frames[frame % 2 == 0 ? STEADY_FRAMES - 1 : STEADY_FRAMES - 2];
}

// Records the editor's and the baseline's frames; text is measured by `metrics` when given.
Recording Record_Frames(int count, Fl_Graphics_Driver* metrics = nullptr) {
    Recording recording;
    RecordingDriver recorder(metrics);
    const DriverScope scope(&recorder);
    CubicBspline edited = Edited_Curve(count);
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    FlatEditor flat(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, Flatten(edited));
    const auto take = [&recorder](std::vector<DrawCall>& into) {
        into = std::move(recorder.calls);
        recorder.calls.clear();
    };
    RecordedFrame first{"first", Damage{}, Damage{}, {}, {}};
    recorder.calls.clear();
    Editor_First_Frame(widget, recorder);
    take(first.model);
    Flat_First_Frame(flat, recorder);
    take(first.flat);
    first.model_damage.whole = first.flat_damage.whole = true;
    recording.frames.push_back(std::move(first));

    const DragStart start = Press_Middle(widget);
    std::vector<CheckedFrame> checked;
    for (int frame = 0; frame < STEADY_FRAMES; ++frame)
        checked.push_back(CheckedFrame{"drag", Drag_X(start, frame) - start.x, 0, FrameKind::DRAG});
    checked.insert(checked.end(), std::begin(LATER_FRAMES), std::end(LATER_FRAMES));
    for (const CheckedFrame& step : checked) {
        RecordedFrame frame{step.name, Damage{}, Damage{}, {}, {}};
        const int x = start.x + step.dx;
        const int y = start.y + step.dy;
        Editor_Frame(widget, recorder, start.index, x, y, step.kind, &frame.model_damage);
        take(frame.model);
        Flat_Frame(flat, recorder, start.index, x, y, step.kind, &frame.flat_damage);
        take(frame.flat);
        recording.frames.push_back(std::move(frame));
    }
    recording.unexpected = recorder.unexpected;
    return recording;
}

// What differs between the editor's and the baseline's recording of one frame; empty if
// nothing does.
std::string Frame_Faults(const RecordedFrame& frame) {
    std::ostringstream faults;
    if (!(frame.model_damage == frame.flat_damage))
        faults << "damaged regions differ; ";
    if (frame.model.size() != frame.flat.size()) {
        faults << frame.model.size() << " drawing calls in the editor, " << frame.flat.size()
               << " in the baseline";
        return faults.str();
    }
    for (std::size_t i = 0; i < frame.model.size(); ++i) {
        if (frame.model[i] != frame.flat[i]) {
            faults << "call " << i << " differs";
            break;
        }
    }
    return faults.str();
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

// The clip region that the toolkit draws a damaged window under: the damaged rectangles within
// the window, or none for the whole window.
Fl_Region Damage_Region(const Damage& damage, const Fl_Window& window) {
    if (!damage.Drag_Only())
        return nullptr;
    Fl_Region region = XCreateRegion();
    for (int i = 0; i < damage.count; ++i) {
        const ClipRect& r = damage.rects[i];
        const int left = std::max(r.x, 0);
        const int top = std::max(r.y, 0);
        const int right = std::min(r.x + r.w, window.w());
        const int bottom = std::min(r.y + r.h, window.h());
        if (right <= left || bottom <= top)
            continue;
        XRectangle rect{static_cast<short>(left), static_cast<short>(top),
                        static_cast<unsigned short>(right - left),
                        static_cast<unsigned short>(bottom - top)};
        XUnionRectWithRegion(&rect, region, region);
    }
    return region;
}

// A drag frame of the editor in the real window, as the toolkit makes it (the event, then
// Fl::flush, which draws the widget under the damaged region), paired with a replay of the
// drawing calls recorded from the same frame under the same region; both wait for the server.
void Window_Real(benchmark::State& state) {
    BenchWindow& bench_window = The_Window();
    Fl_Window& window = *bench_window.window;
    SplineWidget& widget = *bench_window.widget;
    // Recorded with the window's font metrics, so that the numbers are culled as in the window.
    const Recording recording = Record_Frames(Count(state), fl_graphics_driver);
    // The check before the benchmarks measured no text; this one measures the window's.
    for (const RecordedFrame& frame : recording.frames) {
        if (!Frame_Faults(frame).empty() || recording.unexpected != 0) {
            state.SkipWithError("with the window's font, the flat baseline draws otherwise");
            return;
        }
    }
    CubicBspline edited = Edited_Curve(Count(state));
    widget.Set_Spline(&edited);
    Fl::flush();
    const DragStart start = Press_Middle(widget);
    Run_Paired(
        state,
        [&](std::int64_t frame) {
            const Clock::time_point begin = Clock::now();
            Fl::e_x = Drag_X(start, frame);
            Fl::e_y = start.y;
            widget.handle(FL_DRAG);
            Fl::flush();
            XSync(fl_display, False);
            return Seconds_Since(begin);
        },
        [&](std::int64_t frame) {
            const RecordedFrame& recorded = Steady_Frame(recording, frame);
            const Clock::time_point begin = Clock::now();
            window.make_current();
            fl_clip_region(Damage_Region(recorded.model_damage, window));
            Replay(recorded.model);
            fl_clip_region(nullptr);
            XSync(fl_display, False);
            return Seconds_Since(begin);
        });
    widget.handle(FL_RELEASE);
    widget.Set_Spline(nullptr);
    Fl::flush();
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

bool Drawn_Whole_After_Drag(const RecordedFrame& frame) {
    return std::any_of(frame.model.begin(), frame.model.end(),
                       [](const DrawCall& call) { return call.kind == DrawCall::PUSH_NO_CLIP; });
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
    Register(FRAME, MODEL, Drag_Frame_Model, true);
    Register(FULL_FRAME, MODEL, Full_Frame_Model, true);
    if (with_window)
        Register(WINDOW_FRAME, REAL, Window_Real, true)->MinTime(WINDOW_MIN_SECONDS);
}

std::string Check_Baseline_Calls(int& whole_after_drag) {
    std::ostringstream faults;
    whole_after_drag = 0;
    for (const int count : Bench_Counts()) {
        const Recording recording = Record_Frames(count);
        if (recording.unexpected != 0)
            faults << count << " points: " << recording.unexpected << " unrecorded drawing calls\n";
        for (std::size_t i = 0; i < recording.frames.size(); ++i) {
            const RecordedFrame& frame = recording.frames[i];
            const std::string fault = Frame_Faults(frame);
            if (!fault.empty())
                faults << count << " points, frame " << i << " (" << frame.name << "): " << fault
                       << "\n";
            whole_after_drag += Drawn_Whole_After_Drag(frame) ? 1 : 0;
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
    // Fl::flush draws nothing in a window, and clears none of its damage, until the server has
    // exposed it: a window drawn once is ready for the frames.
    for (int step = 0; step < MAP_WAIT_STEPS && bench_window.window->damage() != 0; ++step)
        Fl::wait(MAP_WAIT_SECONDS);
    Fl::check();
    XSync(fl_display, False);
    return true;
}
