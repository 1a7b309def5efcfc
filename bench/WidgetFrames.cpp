// The real widget driven through frames without a display.

#include "bench/WidgetFrames.h"

#include <FL/Fl.H>

#include <cmath>
#include <stdexcept>

#include "bench/Bench.h"

namespace {

// The rectangle that the widget damages when point `index` moves from where it is now; empty
// when the widget damages itself whole instead.
drawing::Box Drag_Box(const SplineWidget& widget, int index) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!widget.Drag_Bounds(static_cast<std::uint16_t>(index), x, y, w, h))
        return drawing::Box{};
    return drawing::Box{x, y, x + w - 1, y + h - 1};
}

// The region that the widget's events damaged, as the toolkit keeps it: the whole widget, or
// for a drag alone the rectangle where the dragged point's neighbourhood was (`before`) and
// the one where it is now.
ClipRegion Damaged_Region(const SplineWidget& widget, int index, const drawing::Box& before) {
    ClipRegion region;
    const drawing::Box after = Drag_Box(widget, index);
    if ((widget.damage() & FL_DAMAGE_ALL) == 0 && !before.Empty() && !after.Empty())
        region = ClipRegion{false, ClipRegion::MAX_BOXES, {before, after}};
    return region;
}

} // namespace

DragStart Press_Middle(SplineWidget& widget) {
    float p[2];
    widget.Spline()->C(widget.Spline()->Num_Controls() / 2, p);
    Fl::e_x = static_cast<int>(std::floor(p[0]));
    Fl::e_y = static_cast<int>(std::floor(p[1]));
    widget.handle(FL_PUSH);
    if (widget.Selected() < 0)
        throw std::logic_error("the press picked no control point");
    return DragStart{widget.Selected(), Fl::e_x, Fl::e_y};
}

int Drag_X(const DragStart& start, std::int64_t frame) {
    return start.x + (frame % 2 == 0 ? 1 : 0);
}

void First_Frame(SplineWidget& widget, NullDriver& driver) {
    widget.damage(FL_DAMAGE_ALL);
    driver.Start_Clip(ClipRegion{});
    widget.draw();
    widget.clear_damage();
}

double Widget_Frame(SplineWidget& widget, NullDriver& driver, int index, int x, int y,
                    FrameKind kind, ClipRegion* damaged) {
    const drawing::Box before = Drag_Box(widget, index);
    Fl::e_x = x;
    Fl::e_y = y;
    const Clock::time_point handle_start = Clock::now();
    widget.handle(FL_DRAG);
    const double handle_seconds = Seconds_Since(handle_start);
    if (kind == FrameKind::FULL)
        widget.damage(FL_DAMAGE_ALL);
    const ClipRegion region = Damaged_Region(widget, index, before);
    if (damaged != nullptr)
        *damaged = region;
    driver.Start_Clip(region);
    const Clock::time_point draw_start = Clock::now();
    widget.draw();
    widget.clear_damage();
    return handle_seconds + Seconds_Since(draw_start);
}
