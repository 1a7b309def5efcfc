#ifndef WIDGET_DRAG_DAMAGE_H
#define WIDGET_DRAG_DAMAGE_H

// Drag damage: the one step of a drag. It moves a control point of the edited curve, brings the
// drawing copy and the bounds of the blocks of control points up to date at once, and says what
// of the widget must be drawn again: nothing, one or two rectangles, or the whole widget. Free
// of any toolkit; the widget hands the answer on to its toolkit.

#include <array>
#include <cstdint>
#include <optional>

#include "curve/CubicBspline.h"
#include "widget/ControlBlocks.h"
#include "widget/DrawingCopy.h"
#include "widget/PointDrawing.h"

namespace drawing {

// What a drag asks to be drawn again.
struct DragDamage {
    enum class Extent {
        NOTHING,     // the move changed nothing that the widget shows
        BOXES,       // the first `count` of `boxes`
        WHOLE_WIDGET // every sample of the curve moved, or the move cannot be bounded simply
    };
    Extent extent = Extent::NOTHING;
    // Rectangles of window pixels, each within the widget: where the point's neighbourhood was
    // and where it is now, one when the other holds it or lies outside the widget.
    std::array<Box, 2> boxes{};
    int count = 0;
};

// What a drag works on: the widget's drawing state, and where the widget is.
struct DragTarget {
    CubicBspline& edited;    // two coordinates per point
    DrawingCopy& copy;       // made from `edited` unless `refine_needed`
    ControlBlocks& controls; // bounds `edited`'s blocks, or is rebuilt before the next drawing
    // The drawing copy is to be made anew before the next drawing: the curve changed as a whole
    // since the copy was made, and the whole widget is to be drawn anyway.
    bool refine_needed;
    LabelMetrics metrics; // of the font the labels are drawn in
    Box widget;           // the widget's pixels; the curve's origin is its top-left corner
};

// The drag damage of control point i of `edited`, drawn with its origin at (ox, oy), as it is
// now: the rectangle of pixels that drawing can change when the point moves, the curve near it,
// its circle, label and polygon edges. Nothing when there is no such point or its
// neighbourhood reaches so far from the origin that it cannot be bounded simply.
std::optional<Box> Drag_Damage_Box(const CubicBspline& edited, std::int32_t i,
                                   const LabelMetrics& metrics, int ox, int oy);

// Moves control point i of the target's curve to `point`, updates the copy and the block
// bounds, and returns the drag damage: the point's drag damage box before and after the move,
// or the whole widget when the copy changed its count (every sample moved), the copy is stale
// or a box cannot be bounded. Nothing happens for a point that does not exist.
DragDamage Drag_Control(const DragTarget& target, std::int32_t i, const float (&point)[2]);

} // namespace drawing

#endif
