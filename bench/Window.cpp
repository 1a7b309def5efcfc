// The drag frame in a real X window, timed in pairs with a replay of the very drawing calls
// that the widget makes for that frame, under the same region: the replay is the floor that
// the toolkit and the X server set.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/Bench.h"
#include "bench/WidgetFrames.h"

namespace {

// Seconds that each repetition of a window frame runs for at least: a frame of the largest
// curve takes milliseconds, and a median needs a few dozen of them.
constexpr double WINDOW_MIN_SECONDS = 0.4;
// A fresh window is mapped and exposed quickly by a server without a window manager; this
// bounds the wait.
constexpr int MAP_WAIT_STEPS = 50;
constexpr double MAP_WAIT_SECONDS = 0.02;
// Drag frames 1 and 2 stand for all later ones, which repeat them by the frame's parity.
constexpr int STEADY_FRAMES = 3;

// The window of the window benchmarks, with one editor in it, opened once.
struct BenchWindow {
    std::unique_ptr<Fl_Window> window;
    SplineWidget* widget = nullptr;
};

BenchWindow& The_Window() {
    static BenchWindow bench_window;
    return bench_window;
}

// One recorded frame: the region it was drawn under and the calls it made.
struct RecordedFrame {
    ClipRegion region;
    std::vector<std::function<void()>> calls;
};

// Records the widget's steady drag frames at `count` points, by the frame's parity, with text
// measured by `metrics` so that the numbers are culled as in the window.
std::array<RecordedFrame, 2> Record_Steady_Frames(int count, Fl_Graphics_Driver* metrics) {
    RecordingDriver recorder(metrics);
    const DriverScope scope(&recorder);
    CubicBspline edited = Edited_Curve(count);
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    First_Frame(widget, recorder);
    const DragStart start = Press_Middle(widget);
    std::array<RecordedFrame, 2> steady;
    for (int frame = 0; frame < STEADY_FRAMES; ++frame) {
        RecordedFrame& recorded = steady[frame % 2];
        recorder.calls.clear();
        Widget_Frame(widget, recorder, start.index, Drag_X(start, frame), start.y, FrameKind::DRAG,
                     &recorded.region);
        recorded.calls = std::move(recorder.calls);
    }
    if (recorder.Unexpected() != 0)
        throw std::logic_error("the widget made drawing calls that cannot be replayed");
    return steady;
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

// A drag frame of the editor in the real window, as the toolkit makes it (the event, then
// Fl::flush, which draws the widget under the damaged region), paired with a replay of the
// drawing calls recorded from the same frame under the same region; both wait for the server.
void Window_Real(benchmark::State& state) {
    BenchWindow& bench_window = The_Window();
    Fl_Window& window = *bench_window.window;
    SplineWidget& widget = *bench_window.widget;
    const std::array<RecordedFrame, 2> steady =
        Record_Steady_Frames(Count(state), fl_graphics_driver);
    CubicBspline edited = Edited_Curve(Count(state));
    widget.Set_Spline(&edited);
    Fl::flush();
    const DragStart start = Press_Middle(widget);
    double cpu = 0.0;
    double replay_cpu = 0.0;
    Run_Paired(
        state,
        [&](std::int64_t frame) {
            const Clock::time_point begin = Clock::now();
            const double cpu_begin = Process_Cpu_Seconds();
            Fl::e_x = Drag_X(start, frame);
            Fl::e_y = start.y;
            widget.handle(FL_DRAG);
            Fl::flush();
            XSync(fl_display, False);
            cpu += Process_Cpu_Seconds() - cpu_begin;
            return Seconds_Since(begin);
        },
        [&](std::int64_t frame) {
            const RecordedFrame& recorded = steady[frame % 2];
            const Clock::time_point begin = Clock::now();
            const double cpu_begin = Process_Cpu_Seconds();
            window.make_current();
            fl_clip_region(X_Region(recorded.region, window));
            for (const std::function<void()>& call : recorded.calls)
                call();
            fl_clip_region(nullptr);
            XSync(fl_display, False);
            replay_cpu += Process_Cpu_Seconds() - cpu_begin;
            return Seconds_Since(begin);
        });
    using benchmark::Counter;
    state.counters[bench_name::CPU_SECONDS] = Counter(cpu, Counter::kAvgIterations);
    state.counters[bench_name::BASELINE_CPU_SECONDS] = Counter(replay_cpu, Counter::kAvgIterations);
    state.counters[bench_name::CPU_RATIO] = replay_cpu > 0.0 ? cpu / replay_cpu : 0.0;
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

void Register_Window_Benchmarks() {
    Register(bench_name::WINDOW_FRAME, bench_name::REAL, Window_Real, true)
        ->MinTime(WINDOW_MIN_SECONDS);
}
