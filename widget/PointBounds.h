#ifndef WIDGET_POINT_BOUNDS_H
#define WIDGET_POINT_BOUNDS_H

// The extremes of runs of control points, in the curve's coordinates and as pixels, and the
// blocks that points and samples are culled in.

#include <algorithm>
#include <cstdint>

#include "curve/CubicBspline.h"
#include "widget/Pixels.h"

namespace drawing {

// The extremes of a run of points, in the curve's coordinates: left, top, right, bottom.
struct Bounds {
    float left;
    float top;
    float right;
    float bottom;
};
// Bounds of no point at all: left above right.
constexpr Bounds EMPTY_BOUNDS = {1.0f, 1.0f, 0.0f, 0.0f};

// Bounds that hold both `a` and `b`; an empty one adds nothing.
inline Bounds Union(const Bounds& a, const Bounds& b) {
    if (a.left > a.right)
        return b;
    if (b.left > b.right)
        return a;
    return Bounds{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// The extremes of control points `from` to `to` of a two-coordinate curve. An open curve's run
// ends at its ends; a closed one's wraps round. A coordinate that is not a number counts as
// -PIXEL_LIMIT, where it is drawn.
Bounds Point_Bounds(const CubicBspline& curve, std::int32_t from, std::int32_t to);

// The pixels of `bounds` drawn with the curve's origin at (ox, oy): the floor keeps the
// extremes' order.
inline Box Pixel_Box(const Bounds& bounds, int ox, int oy) {
    if (bounds.left > bounds.right)
        return Box{};
    return Box{ox + Pixel(bounds.left), oy + Pixel(bounds.top), ox + Pixel(bounds.right),
               oy + Pixel(bounds.bottom)};
}

// The number of blocks of `per_block` items that hold `count` items.
inline std::int32_t Blocks(std::int32_t count, std::int32_t per_block) {
    return count <= 0 ? 0 : (count + per_block - 1) / per_block;
}

} // namespace drawing

#endif
