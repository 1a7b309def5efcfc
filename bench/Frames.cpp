// Drag and full frames without a display, timed in pairs: the real SplineWidget, driven by its
// drag event and drawing into a graphics driver that draws nothing, beside the same frame made
// straight from the widget's drawing pieces (the drag step, Drag_Control, then Draw_Frame into
// a sink that does nothing). The pair's ratio is what the toolkit's side of the widget adds to
// its drawing rules; the pieces' frame is timed in two parts, the drag step and the drawing.

#include "bench/Bench.h"
#include "bench/WidgetFrames.h"
#include "widget/ControlBlocks.h"
#include "widget/DragDamage.h"
#include "widget/DrawingCopy.h"
#include "widget/FrameModel.h"

namespace {

using drawing::Box;

// The numbers' metrics in NullDriver's font, as the widget measures them there.
constexpr drawing::LabelMetrics NULL_METRICS{NULL_DIGIT_WIDTH, NULL_ASCENT, NULL_DESCENT};
// The editor starts with the numbers and the polygon shown.
constexpr bool SHOW_LABELS = true;
constexpr bool SHOW_POLYGON = true;
// The widget's pixels: it sits at the corner of its window.
constexpr Box WIDGET_BOX{0, 0, WIDGET_WIDTH - 1, WIDGET_HEIGHT - 1};

// Takes a frame and draws nothing; counts what it is sent.
class NullSink : public drawing::FrameSink {
  public:
    std::int64_t drawn = 0;

    void Curve_Pen() override {}
    void Control_Pen() override {}
    void Line(int, int, int, int) override { ++drawn; }
    void Circle(int, int, int) override { ++drawn; }
    void Number(const char*, int, int) override { ++drawn; }
};

// The drawing state that the widget keeps, without the widget: the edited curve, its drawing
// copy and the bounds of its blocks of points, after a first whole frame.
struct Pieces {
    explicit Pieces(int count) : edited(Edited_Curve(count)), copy(TOLERANCE) {
        copy.Refine(edited);
        controls.Rebuild(edited);
    }
    CubicBspline edited;
    drawing::DrawingCopy copy;
    drawing::ControlBlocks controls;
};

// Seconds spent in each part of the pieces' frames.
struct Parts {
    double step = 0.0;
    double draw = 0.0;
};

// One frame from the pieces: the drag step moves point `index` to (x, y); the frame is drawn
// under the bounding box of its drag damage, which is what the toolkit's clip tells the
// widget, or whole. Returns the frame's seconds.
double Pieces_Frame(Pieces& pieces, NullSink& sink, int index, int x, int y, FrameKind kind,
                    Parts& parts) {
    const Clock::time_point start = Clock::now();
    const float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    const drawing::DragDamage damage =
        drawing::Drag_Control(drawing::DragTarget{pieces.edited, pieces.copy, pieces.controls,
                                                  false, NULL_METRICS, WIDGET_BOX},
                              index, point);
    const Clock::time_point stepped = Clock::now();
    Box visible = WIDGET_BOX;
    if (kind == FrameKind::DRAG && damage.extent != drawing::DragDamage::Extent::WHOLE_WIDGET) {
        visible = Box{};
        for (int k = 0; k < damage.count; ++k)
            visible.Include(damage.boxes[static_cast<std::size_t>(k)]);
    }
    const drawing::Scene scene{
        pieces.edited, pieces.copy,  pieces.controls, SHOW_LABELS,
        SHOW_POLYGON,  NULL_METRICS, WIDGET_BOX,      visible,
    };
    drawing::Draw_Frame(scene, sink);
    const Clock::time_point drawn = Clock::now();
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    parts.step += seconds(start, stepped);
    parts.draw += seconds(stepped, drawn);
    return seconds(start, drawn);
}

// Frames of the widget into the null driver, paired with the same frames from the pieces, both
// after a first whole frame and a press on the middle point. Both must draw the same number of
// lines, circles and numbers, or they did not make the same frame.
void Run_Frames(benchmark::State& state, FrameKind kind) {
    NullDriver driver;
    const DriverScope scope(&driver);
    CubicBspline edited = Edited_Curve(Count(state));
    // Made after the driver is installed: its constructor selects a font through it.
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    First_Frame(widget, driver);
    const DragStart start = Press_Middle(widget);
    Pieces pieces(Count(state));
    NullSink sink;
    Parts parts;
    const std::int64_t drawn_before = driver.Drawn();
    Run_Paired(
        state,
        [&](std::int64_t frame) {
            return Widget_Frame(widget, driver, start.index, Drag_X(start, frame), start.y, kind);
        },
        [&](std::int64_t frame) {
            return Pieces_Frame(pieces, sink, start.index, Drag_X(start, frame), start.y, kind,
                                parts);
        });
    if (driver.Drawn() - drawn_before != sink.drawn || driver.Unexpected() != 0)
        state.SkipWithError("the widget and its drawing pieces drew different frames");
    using benchmark::Counter;
    state.counters[bench_name::STEP_SECONDS] = Counter(parts.step, Counter::kAvgIterations);
    state.counters[bench_name::DRAW_SECONDS] = Counter(parts.draw, Counter::kAvgIterations);
    state.counters[bench_name::CALLS] =
        Counter(static_cast<double>(sink.drawn), Counter::kAvgIterations);
}

void Drag_Frame(benchmark::State& state) { Run_Frames(state, FrameKind::DRAG); }

void Full_Frame(benchmark::State& state) { Run_Frames(state, FrameKind::FULL); }

} // namespace

void Register_Frame_Benchmarks() {
    Register(bench_name::DRAG_FRAME, bench_name::WIDGET, Drag_Frame, true);
    Register(bench_name::FULL_FRAME, bench_name::WIDGET, Full_Frame, true);
}
