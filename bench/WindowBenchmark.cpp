// The drag frame in a real X window, timed in pairs with a replay of the very drawing calls
// that the widget makes for that frame, under the same region: the replay is the floor that
// the toolkit and the X server set. Both are timed on the wall clock, which sees the X server's
// work, and on this process's CPU clock, which sees only the program's own.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/WidgetFrames.h"

namespace {

// Seconds that each repetition runs for at least: a frame of the largest curve takes
// milliseconds, and a fit needs a few dozen of them.
constexpr double WINDOW_MIN_SECONDS = 0.4;
// A fresh window is mapped and exposed quickly by a server without a window manager; this
// bounds the wait.
constexpr int MAP_WAIT_STEPS = 50;
constexpr double MAP_WAIT_SECONDS = 0.02;
// Drag frames 1 and 2 stand for all later ones, which repeat them by the frame's parity.
constexpr int STEADY_FRAMES = 3;

// The window of the benchmark, with one editor in it, opened once.
struct BenchWindow {
    std::unique_ptr<Fl_Window> window;
    SplineWidget* widget = nullptr;
};

BenchWindow& The_Window() {
    static BenchWindow bench_window;
    return bench_window;
}

// A recorded drawing call, ready to be made again at the least cost: the replay is a floor.
struct ReplayCall {
    enum class Op { LINE, ARC, TEXT, COLOR, LINE_STYLE, RECTF, PUSH_CLIP, POP_CLIP, FONT };
    Op op;
    int a[4];
    double angles[2];
    std::string text;
};

// One recorded frame: the region it was drawn under and the calls it made.
struct RecordedFrame {
    ClipRegion region;
    std::vector<ReplayCall> calls;
};

ReplayCall Ready(const DrawCall& call) {
    using Op = ReplayCall::Op;
    static const std::map<std::string, Op> OPS = {{"line", Op::LINE},
                                                  {"arc", Op::ARC},
                                                  {"text", Op::TEXT},
                                                  {"color", Op::COLOR},
                                                  {"line_style", Op::LINE_STYLE},
                                                  {"rectf", Op::RECTF},
                                                  {"push_clip", Op::PUSH_CLIP},
                                                  {"pop_clip", Op::POP_CLIP},
                                                  {"font", Op::FONT}};
    const auto found = OPS.find(call.op);
    if (found == OPS.end())
        throw std::logic_error("the widget made a drawing call that cannot be replayed: " +
                               call.op);
    ReplayCall ready{found->second, {0, 0, 0, 0}, {0.0, 0.0}, call.text};
    for (std::size_t i = 0; i < call.args.size() && i < 4; ++i)
        ready.a[i] = static_cast<int>(call.args[i]);
    if (found->second == Op::ARC) {
        ready.angles[0] = call.args[4];
        ready.angles[1] = call.args[5];
    }
    return ready;
}

// Records the widget's steady drag frames at `count` points, by the frame's parity, with text
// measured by `metrics` so that the numbers are culled as in the window.
std::array<RecordedFrame, 2> Record_Steady_Frames(int count, Fl_Graphics_Driver* metrics) {
    StandInDriver recorder;
    recorder.Measure_With(metrics);
    CubicBspline edited = Edited_Curve(count);
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    First_Frame(widget, recorder);
    const DragStart start = Press_Middle(widget);
    std::array<RecordedFrame, 2> steady;
    for (int frame = 0; frame < STEADY_FRAMES; ++frame) {
        RecordedFrame& recorded = steady[frame % 2];
        recorder.calls.clear();
        recorded.region = Widget_Frame(widget, recorder, start.index, Drag_X(start, frame), start.y,
                                       FrameKind::DRAG);
        recorded.calls.clear();
        for (const DrawCall& call : recorder.calls)
            recorded.calls.push_back(Ready(call));
    }
    return steady;
}

// Makes a recorded call again through the toolkit's drawing functions.
void Replay(const ReplayCall& call) {
    const int* const a = call.a;
    switch (call.op) {
    case ReplayCall::Op::LINE:
        fl_line(a[0], a[1], a[2], a[3]);
        return;
    case ReplayCall::Op::ARC:
        fl_arc(a[0], a[1], a[2], a[3], call.angles[0], call.angles[1]);
        return;
    case ReplayCall::Op::TEXT:
        fl_draw(call.text.c_str(), a[0], a[1]);
        return;
    case ReplayCall::Op::COLOR:
        fl_color(static_cast<Fl_Color>(a[0]));
        return;
    case ReplayCall::Op::LINE_STYLE:
        fl_line_style(a[0], a[1], nullptr);
        return;
    case ReplayCall::Op::RECTF:
        fl_rectf(a[0], a[1], a[2], a[3]);
        return;
    case ReplayCall::Op::PUSH_CLIP:
        fl_push_clip(a[0], a[1], a[2], a[3]);
        return;
    case ReplayCall::Op::POP_CLIP:
        fl_pop_clip();
        return;
    case ReplayCall::Op::FONT:
        fl_font(a[0], a[1]);
        return;
    }
}

// The clip region that the toolkit draws a damaged window under: the damaged rectangles within
// the window, or none for the whole window.
Fl_Region X_Region(const ClipRegion& damage, const Fl_Window& window) {
    if (damage.everything)
        return nullptr;
    Fl_Region region = XCreateRegion();
    const drawing::Box shown{0, 0, window.w() - 1, window.h() - 1};
    for (int i = 0; i < damage.count; ++i) {
        const drawing::Box box = damage.boxes[i].Overlap(shown);
        if (box.Empty())
            continue;
        XRectangle rect{static_cast<short>(box.left), static_cast<short>(box.top),
                        static_cast<unsigned short>(box.right - box.left + 1),
                        static_cast<unsigned short>(box.bottom - box.top + 1)};
        XUnionRectWithRegion(&rect, region, region);
    }
    return region;
}

// Seconds spent so far on one half of the pair, on both clocks.
struct Spent {
    double wall = 0.0;
    double cpu = 0.0;

    // Runs `half` and adds its seconds; returns its wall-clock seconds.
    template <class Half> double Time(Half half) {
        const Clock::time_point begin = Clock::now();
        const double cpu_begin = Process_Cpu_Seconds();
        half();
        XSync(fl_display, False);
        cpu += Process_Cpu_Seconds() - cpu_begin;
        const double seconds = Seconds_Since(begin);
        wall += seconds;
        return seconds;
    }
};

// A drag frame of the editor in the real window, as the toolkit makes it (the event, then
// Fl::flush, which draws the widget under the damaged region), and a replay of the drawing
// calls recorded from the same frame under the same region, in alternating order; both wait
// for the server. The benchmark's time is the frame's; its counters give the replay's
// seconds and the ratios of the totals, on the wall clock and on the program's CPU clock.
void Window_Frame(benchmark::State& state) {
    BenchWindow& bench_window = The_Window();
    Fl_Window& window = *bench_window.window;
    SplineWidget& widget = *bench_window.widget;
    const std::array<RecordedFrame, 2> steady =
        Record_Steady_Frames(Count(state), fl_graphics_driver);
    CubicBspline edited = Edited_Curve(Count(state));
    widget.Set_Spline(&edited);
    Fl::flush();
    const DragStart start = Press_Middle(widget);
    Spent frames;
    Spent replays;
    std::int64_t frame = 0;
    for (auto _ : state) {
        const auto drag = [&] {
            Fl::e_x = Drag_X(start, frame);
            Fl::e_y = start.y;
            widget.handle(FL_DRAG);
            Fl::flush();
        };
        const auto replay = [&] {
            const RecordedFrame& recorded = steady[frame % 2];
            window.make_current();
            fl_clip_region(X_Region(recorded.region, window));
            for (const ReplayCall& call : recorded.calls)
                Replay(call);
            fl_clip_region(nullptr);
        };
        // Each goes first every other frame, so neither always finds the server busier.
        double seconds = 0.0;
        if (frame % 2 == 0) {
            seconds = frames.Time(drag);
            replays.Time(replay);
        } else {
            replays.Time(replay);
            seconds = frames.Time(drag);
        }
        state.SetIterationTime(seconds);
        ++frame;
    }
    using benchmark::Counter;
    state.counters["replay_seconds"] = Counter(replays.wall, Counter::kAvgIterations);
    state.counters["ratio"] = frames.wall / replays.wall;
    state.counters["cpu_seconds"] = Counter(frames.cpu, Counter::kAvgIterations);
    state.counters["replay_cpu_seconds"] = Counter(replays.cpu, Counter::kAvgIterations);
    state.counters["cpu_ratio"] = frames.cpu / replays.cpu;
    state.SetComplexityN(Count(state));
    widget.handle(FL_RELEASE);
    widget.Set_Spline(nullptr);
    Fl::flush();
}

} // namespace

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

void Register_Window_Benchmark() {
    Register("window frame", Window_Frame, Drag_Counts())
        ->UseManualTime()
        ->MinTime(WINDOW_MIN_SECONDS);
}
