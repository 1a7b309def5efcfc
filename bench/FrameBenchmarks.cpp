// Drag and full frames of the real SplineWidget without a display: its drag event, then its
// drawing into a stand-in graphics driver that only counts what it is sent, under the region
// that the event damaged (drag frame, with the numbers shown or hidden) or whole (full frame);
// and the drag step alone, the toolkit-free part of the drag event that moves the point and
// says what to redraw. All at the counts of Drag_Counts, up to 65535 points.

#include <FL/Fl.H>

#include "bench/Bench.h"
#include "bench/WidgetFrames.h"
#include "widget/ControlBlocks.h"
#include "widget/DragDamage.h"
#include "widget/DrawingCopy.h"

namespace {

// Whether the frames draw the control points' numbers, as the editor starts, or hide them
// ("l").
enum class Numbers { SHOWN, HIDDEN };

void Run_Frames(benchmark::State& state, FrameKind kind, Numbers numbers = Numbers::SHOWN) {
    StandInDriver driver(StandInDriver::Keep::COUNT, HELVETICA_12_LIKE);
    CubicBspline edited = Edited_Curve(Count(state));
    // Made after the driver is installed: its constructor selects a font through it.
    SplineWidget widget(0, 0, WIDGET_WIDTH, WIDGET_HEIGHT, nullptr, &edited);
    if (numbers == Numbers::HIDDEN) {
        Fl::e_keysym = 'l';
        widget.handle(FL_KEYBOARD);
        if (widget.Show_Labels())
            state.SkipWithError("\"l\" did not hide the numbers");
    }
    First_Frame(widget, driver);
    const DragStart start = Press_Middle(widget);
    const std::int64_t drawn_before = driver.Drawn();
    std::int64_t frame = 0;
    for (auto _ : state)
        Widget_Frame(widget, driver, start.index, Drag_X(start, frame++), start.y, kind);
    if (driver.Unexpected() != 0)
        state.SkipWithError("the widget made drawing calls of a kind it never makes");
    // Lines, circles and numbers sent per frame.
    state.counters["calls"] = benchmark::Counter(static_cast<double>(driver.Drawn() - drawn_before),
                                                 benchmark::Counter::kAvgIterations);
    state.SetComplexityN(Count(state));
}

void Drag_Frame(benchmark::State& state) { Run_Frames(state, FrameKind::DRAG); }

void Drag_Frame_Hidden(benchmark::State& state) {
    Run_Frames(state, FrameKind::DRAG, Numbers::HIDDEN);
}

void Full_Frame(benchmark::State& state) { Run_Frames(state, FrameKind::FULL); }

// Drag_Control on the middle point, one pixel right and back, on the state that a widget keeps
// after its first frame.
void Drag_Step(benchmark::State& state) {
    CubicBspline edited = Edited_Curve(Count(state));
    drawing::DrawingCopy copy(TOLERANCE);
    drawing::ControlBlocks controls;
    copy.Make(edited);
    controls.Rebuild(edited);
    const drawing::DragTarget target{edited,
                                     copy,
                                     controls,
                                     false,
                                     drawing::LabelMetrics{HELVETICA_12_LIKE.char_width,
                                                           HELVETICA_12_LIKE.ascent,
                                                           HELVETICA_12_LIKE.descent},
                                     drawing::Box{0, 0, WIDGET_WIDTH - 1, WIDGET_HEIGHT - 1}};
    const std::int32_t middle = edited.Num_Controls() / 2;
    float point[2];
    edited.C(static_cast<std::uint16_t>(middle), point);
    std::int64_t step = 0;
    for (auto _ : state) {
        const float to[2] = {point[0] + static_cast<float>(step++ % 2), point[1]};
        benchmark::DoNotOptimize(drawing::Drag_Control(target, middle, to));
    }
    state.SetComplexityN(Count(state));
}

} // namespace

void Register_Frame_Benchmarks() {
    Register("drag frame", Drag_Frame, Drag_Counts());
    Register("drag frame, numbers hidden", Drag_Frame_Hidden, Drag_Counts());
    Register("full frame", Full_Frame, Drag_Counts());
    Register("drag step", Drag_Step, Drag_Counts());
}
