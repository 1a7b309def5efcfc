// Lines cut down to a frame.

#include "widget/ClipLine.h"

#include <algorithm>
#include <cmath>

namespace drawing {

std::optional<Line> Clip_Line(int x1, int y1, int x2, int y2, const Box& frame) {
    const auto inside = [&frame](int x, int y) {
        return x >= frame.left && x <= frame.right && y >= frame.top && y <= frame.bottom;
    };
    if (inside(x1, y1) && inside(x2, y2))
        return Line{x1, y1, x2, y2};
    if (frame.Empty())
        return std::nullopt;
    // Liang and Barsky: the line is x1 + t dx, y1 + t dy for t in [0, 1]; each edge of the frame
    // cuts the range of t down from one side.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    double enter = 0.0;
    double leave = 1.0;
    // Keeps the t where the line is on the inner side of one edge: p t <= q.
    const auto cut = [&enter, &leave](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!cut(-dx, x1 - static_cast<double>(frame.left)) ||
        !cut(dx, frame.right - static_cast<double>(x1)) ||
        !cut(-dy, y1 - static_cast<double>(frame.top)) ||
        !cut(dy, frame.bottom - static_cast<double>(y1)))
        return std::nullopt;
    // An end inside the frame stays exactly where it is.
    const auto at = [](int start, double delta, double t) {
        return t == 0.0 ? start : static_cast<int>(std::lround(start + t * delta));
    };
    return Line{at(x1, dx, enter), at(y1, dy, enter), leave == 1.0 ? x2 : at(x1, dx, leave),
                leave == 1.0 ? y2 : at(y1, dy, leave)};
}

} // namespace drawing
