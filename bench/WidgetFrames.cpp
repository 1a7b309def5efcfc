// The real widget driven through frames without a display.

#include "bench/WidgetFrames.h"

#include <FL/Fl.H>

#include <cmath>
#include <stdexcept>

namespace {

// The drag damage rectangle of point `index` where it is now; empty when there is none.
drawing::Box Drag_Box(const SplineWidget& widget, int index) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!widget.Drag_Bounds(static_cast<std::uint16_t>(index), x, y, w, h))
        return drawing::Box{};
    return drawing::Box{x, y, x + w - 1, y + h - 1};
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

void First_Frame(SplineWidget& widget, StandInDriver& driver) {
    widget.damage(FL_DAMAGE_ALL);
    driver.Start_Clip(ClipRegion{});
    widget.draw();
    widget.clear_damage();
}

ClipRegion Widget_Frame(SplineWidget& widget, StandInDriver& driver, int index, int x, int y,
                        FrameKind kind) {
    // The region that the toolkit keeps of the event's damage: the whole widget, or for drag
    // damage alone the rectangles where the point's neighbourhood was and where it is now.
    const drawing::Box before = Drag_Box(widget, index);
    Fl::e_x = x;
    Fl::e_y = y;
    widget.handle(FL_DRAG);
    if (kind == FrameKind::FULL)
        widget.damage(FL_DAMAGE_ALL);
    ClipRegion region;
    const drawing::Box after = Drag_Box(widget, index);
    if ((widget.damage() & FL_DAMAGE_ALL) == 0 && !before.Empty() && !after.Empty())
        region = ClipRegion{false, ClipRegion::MAX_BOXES, {before, after}};
    driver.Start_Clip(region);
    widget.draw();
    widget.clear_damage();
    return region;
}
