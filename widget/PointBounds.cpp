// The extremes of runs of control points.

#include "widget/PointBounds.h"

#include <algorithm>

namespace drawing {

namespace {

// The index of point i of a closed list of n points, for any i.
std::uint16_t Wrapped(std::int32_t i, std::int32_t n) {
    return static_cast<std::uint16_t>((i % n + n) % n);
}

} // namespace

Bounds Point_Bounds(const CubicBspline& curve, std::int32_t from, std::int32_t to) {
    const std::int32_t n = curve.Num_Controls();
    if (!curve.Loop()) {
        from = std::max<std::int32_t>(from, 0);
        to = std::min(to, n - 1);
    } else if (to - from + 1 >= n) {
        from = 0;
        to = n - 1;
    }
    if (n == 0 || from > to)
        return EMPTY_BOUNDS;
    const auto drawn = [](float v) { return v == v ? v : -PIXEL_LIMIT; };
    float p[POINT_DIM];
    curve.C(Wrapped(from, n), p);
    Bounds bounds{drawn(p[0]), drawn(p[1]), drawn(p[0]), drawn(p[1])};
    for (std::int32_t i = from + 1; i <= to; ++i) {
        curve.C(Wrapped(i, n), p);
        bounds.left = std::min(bounds.left, drawn(p[0]));
        bounds.top = std::min(bounds.top, drawn(p[1]));
        bounds.right = std::max(bounds.right, drawn(p[0]));
        bounds.bottom = std::max(bounds.bottom, drawn(p[1]));
    }
    return bounds;
}

} // namespace drawing
