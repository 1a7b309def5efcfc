// Drag damage: the step of a drag, and the rectangle that a moved point can change.

#include "widget/DragDamage.h"

#include "widget/PointBounds.h"

namespace drawing {

namespace {

// Moving point i changes the curve's segments i - 3 to i, which lie within points i - 3 to
// i + 3; one point more on each side also covers the lines that join them to their neighbours.
constexpr std::int32_t DRAG_REACH = 4;
// A dragged point whose neighbourhood reaches farther than this from the widget's corner, in
// pixels, redraws the whole widget.
constexpr int FAR_LIMIT = 1 << 14;

DragDamage Whole_Widget() { return DragDamage{DragDamage::Extent::WHOLE_WIDGET, {}, 0}; }

// Adds `box`, cut down to the widget, unless it adds no pixel.
void Add(DragDamage& damage, const Box& box, const Box& widget) {
    const Box shown = box.Overlap(widget);
    if (shown.Empty())
        return;
    for (int k = 0; k < damage.count; ++k) {
        Box& held = damage.boxes[static_cast<std::size_t>(k)];
        if (held.Holds(shown))
            return;
        if (shown.Holds(held)) {
            held = shown;
            return;
        }
    }
    damage.boxes[static_cast<std::size_t>(damage.count++)] = shown;
    damage.extent = DragDamage::Extent::BOXES;
}

} // namespace

std::optional<Box> Drag_Damage_Box(const CubicBspline& edited, std::int32_t i,
                                   const LabelMetrics& metrics, int ox, int oy) {
    if (i < 0 || i >= edited.Num_Controls())
        return std::nullopt;
    // Everything that moving point i changes: the curve near it, its circle and polygon edges
    // (all within the points around it), and its label.
    const Box points = Pixel_Box(Point_Bounds(edited, i - DRAG_REACH, i + DRAG_REACH), ox, oy);
    const Box far{ox - FAR_LIMIT, oy - FAR_LIMIT, ox + FAR_LIMIT, oy + FAR_LIMIT};
    if (!far.Holds(points))
        return std::nullopt;
    float p[POINT_DIM];
    edited.C(static_cast<std::uint16_t>(i), p);
    return Moved_Point_Box(points, metrics, i, ox + Pixel(p[0]) - CIRCLE_OFFSET,
                           oy + Pixel(p[1]) - CIRCLE_OFFSET);
}

DragDamage Drag_Control(const DragTarget& target, std::int32_t i, const float (&point)[2]) {
    CubicBspline& edited = target.edited;
    const std::int32_t n = edited.Num_Controls();
    if (i < 0 || i >= n)
        return DragDamage{};
    const int ox = target.widget.left;
    const int oy = target.widget.top;
    const std::optional<Box> before = Drag_Damage_Box(edited, i, target.metrics, ox, oy);
    edited.Set_Control(point, static_cast<std::uint16_t>(i));
    target.controls.Moved(edited, i);
    const bool curve_drawn = DrawingCopy::Drawn(edited);
    if (curve_drawn && target.refine_needed)
        return Whole_Widget();
    const bool resampled = curve_drawn && target.copy.Moved(edited, i);
    const std::optional<Box> after = Drag_Damage_Box(edited, i, target.metrics, ox, oy);
    if (resampled || !before || !after)
        return Whole_Widget();
    DragDamage damage;
    Add(damage, *before, target.widget);
    Add(damage, *after, target.widget);
    return damage;
}

} // namespace drawing
