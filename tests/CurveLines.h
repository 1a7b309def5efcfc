#ifndef TESTS_CURVE_LINES_H
#define TESTS_CURVE_LINES_H

// The polyline that the editor draws for a curve, computed independently of the widget, and a
// check that a frame drew exactly the part of it that can show. The samples (one per segment
// of the drawing copy, at 0 and then just below each knot) are worked out here again on
// purpose rather than taken from the drawing code, so that a wrong sample there shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "curve/CubicBspline.h"

// Lines as flat quadruples x0, y0, x1, y1 of pixels, in drawing order.
using LineCoordinates = std::vector<int>;

inline int Floor_Pixel(float v) { return static_cast<int>(std::floor(v)); }

// The lines through one sample per segment of a drawing copy (at 0, then just below each
// knot), for a widget at the window's origin.
inline LineCoordinates Sample_Lines(const CubicBspline& copy) {
    const int m = copy.Num_Controls();
    const int last = copy.Loop() ? m : m - 3;
    LineCoordinates lines;
    float previous[2];
    copy.EvaluatePoint(0.0f, previous);
    for (int i = 1; i <= last; ++i) {
        const float knot = static_cast<float>(i);
        float t = knot - 0.001f;
        if (!(t < knot))
            t = std::nextafter(knot, 0.0f);
        float p[2];
        copy.EvaluatePoint(t, p);
        lines.insert(lines.end(), {Floor_Pixel(previous[0]), Floor_Pixel(previous[1]),
                                   Floor_Pixel(p[0]), Floor_Pixel(p[1])});
        previous[0] = p[0];
        previous[1] = p[1];
    }
    return lines;
}

// Whether the drawn line (x0, y0) - (x1, y1) is the line a0 - a1 of the curve, or, for a line
// reaching out of the widget, a visible piece of it: the ends inside the widget are kept, and
// the others lie on the true line to within a pixel, in the window system's 16-bit range.
inline bool Is_Line_Or_Its_Visible_Part(const int* drawn, const int* line, int width, int height) {
    if (std::equal(drawn, drawn + 4, line))
        return true;
    const auto inside = [&](const int* p) {
        return p[0] >= 0 && p[1] >= 0 && p[0] < width && p[1] < height;
    };
    const double ax = line[0], ay = line[1];
    const double dx = line[2] - ax, dy = line[3] - ay;
    const double length2 = dx * dx + dy * dy;
    const auto on_line = [&](const int* p) {
        constexpr double SHORT_RANGE = 32767;
        if (std::abs(p[0]) > SHORT_RANGE || std::abs(p[1]) > SHORT_RANGE)
            return false;
        const double t = length2 == 0 ? 0 : ((p[0] - ax) * dx + (p[1] - ay) * dy) / length2;
        if (t < -1e-9 || t > 1 + 1e-9)
            return false;
        return std::hypot(ax + t * dx - p[0], ay + t * dy - p[1]) <= 1.0;
    };
    for (int end = 0; end < 2; ++end) {
        const int* const d = drawn + 2 * end;
        const int* const l = line + 2 * end;
        if (inside(l) ? !(d[0] == l[0] && d[1] == l[1]) : !on_line(d))
            return false;
    }
    return true;
}

// Drawing may leave out lines that cannot show or that repeat the line just drawn, and
// nothing else: `drawn` must be `all` in order with some lines left out, and every line of
// `all` with an end inside the width by height widget at the origin must be among them unless
// it equals the one drawn before it. A line reaching far out of the widget may be drawn as
// its visible part.
inline ::testing::AssertionResult Shows_Every_Visible_Line(const LineCoordinates& drawn,
                                                           const LineCoordinates& all, int width,
                                                           int height) {
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    const auto same = [&](const LineCoordinates& a, std::size_t i, const LineCoordinates& b,
                          std::size_t j) {
        return i + 3 < a.size() && j + 3 < b.size() &&
               Is_Line_Or_Its_Visible_Part(&a[i], &b[j], width, height);
    };
    std::size_t d = 0;
    for (std::size_t k = 0; k + 3 < all.size(); k += 4) {
        if (same(drawn, d, all, k)) {
            d += 4;
        } else if (d >= 4 && same(drawn, d - 4, all, k)) {
            // The line just drawn, again: it would change no pixel.
        } else if (inside(all[k], all[k + 1]) || inside(all[k + 2], all[k + 3])) {
            return ::testing::AssertionFailure()
                   << "line " << k / 4 << " (" << all[k] << ", " << all[k + 1] << ") - ("
                   << all[k + 2] << ", " << all[k + 3] << ") shows but is not drawn in order";
        }
    }
    if (d != drawn.size())
        return ::testing::AssertionFailure()
               << (drawn.size() - d) / 4 << " drawn lines are not lines of the curve";
    return ::testing::AssertionSuccess();
}

#endif
