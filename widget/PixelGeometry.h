#ifndef WIDGET_PIXEL_GEOMETRY_H
#define WIDGET_PIXEL_GEOMETRY_H

// Pixel geometry of a drawn curve: rectangles of pixels, the pixel of a coordinate, the extremes
// of runs of control points, the boxes of index numbers and the clipping of lines. Plain
// arithmetic, free of any toolkit.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "curve/CubicBspline.h"

namespace drawing {

// The editor draws and edits curves of (x, y) points only.
constexpr std::uint16_t POINT_DIM = 2;

// Coordinates far outside any screen are held here, so their pixel stays a valid int.
constexpr float PIXEL_LIMIT = 1 << 24;

// The pixel of a coordinate: its floor, not the nearest integer. A coordinate that is not a
// number is drawn at -PIXEL_LIMIT. Drawing takes it of every point it sends, hence inline.
inline int Pixel(float v) {
    if (!(v > -PIXEL_LIMIT))
        return static_cast<int>(-PIXEL_LIMIT);
    if (v > PIXEL_LIMIT)
        return static_cast<int>(PIXEL_LIMIT);
    // The floor without a library call: truncation, one lower for negative fractions. Exact,
    // since every float within the limit has an int of its own.
    const int truncated = static_cast<int>(v);
    return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// A rectangle of pixels, both edges included; empty while left > right.
struct Box {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return left > right || top > bottom; }
    void Include(int x, int y) {
        if (Empty()) {
            *this = Box{x, y, x, y};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    void Include(const Box& other) {
        if (other.Empty())
            return;
        Include(other.left, other.top);
        Include(other.right, other.bottom);
    }
    Box Grown(int by) const {
        return Empty() ? *this : Box{left - by, top - by, right + by, bottom + by};
    }
    // The pixels of both boxes; empty when they do not meet.
    Box Overlap(const Box& other) const {
        return Box{std::max(left, other.left), std::max(top, other.top),
                   std::min(right, other.right), std::min(bottom, other.bottom)};
    }
    bool Holds(const Box& other) const {
        return other.Empty() || (!Empty() && left <= other.left && top <= other.top &&
                                 other.right <= right && other.bottom <= bottom);
    }
    bool Meets(const Box& other) const {
        return !Empty() && !other.Empty() && left <= other.right && other.left <= right &&
               top <= other.bottom && other.top <= bottom;
    }
    bool operator==(const Box& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// The box of a line's two end points, grown by `margin`.
inline Box Line_Box(int x1, int y1, int x2, int y2, int margin) {
    Box box;
    box.Include(x1, y1);
    box.Include(x2, y2);
    return box.Grown(margin);
}

// The extremes of a run of points, in the curve's coordinates: left, top, right, bottom.
using Bounds = std::array<float, 4>;
// Bounds of no point at all: left above right.
constexpr Bounds EMPTY_BOUNDS = {1.0f, 1.0f, 0.0f, 0.0f};

// The extremes of control points `from` to `to` of a two-coordinate curve. An open curve's run
// ends at its ends; a closed one's wraps round. A coordinate that is not a number counts as
// -PIXEL_LIMIT, where it is drawn.
Bounds Point_Bounds(const CubicBspline& curve, std::int32_t from, std::int32_t to);

// The pixels of `bounds` drawn with the curve's origin at (ox, oy): the floor keeps the
// extremes' order.
inline Box Pixel_Box(const Bounds& bounds, int ox, int oy) {
    if (bounds[0] > bounds[2])
        return Box{};
    return Box{ox + Pixel(bounds[0]), oy + Pixel(bounds[1]), ox + Pixel(bounds[2]),
               oy + Pixel(bounds[3])};
}

// The number of blocks of `per_block` items that hold `count` items.
inline std::int32_t Blocks(std::int32_t count, std::int32_t per_block) {
    return count <= 0 ? 0 : (count + per_block - 1) / per_block;
}

// What an index number's box is measured with, in the font the numbers are drawn in.
struct LabelMetrics {
    int digit_width; // no digit is wider
    int ascent;      // nothing rises higher above the baseline
    int descent;     // nothing hangs lower below it
};

// Glyphs may reach a little past their advance and the font's ascent and descent.
constexpr int LABEL_INK_MARGIN = 2;
// The most digits an index number has (indices are below 65535).
constexpr int LABEL_DIGITS = 5;

// The number of decimal digits of i, which is not negative: 1 for 0 to 9.
inline int Digits(std::int32_t i) {
    int digits = 1;
    for (; i >= 10; i /= 10)
        ++digits;
    return digits;
}

// The box that the number of control point i covers when drawn with the left end of its
// baseline at (x, y).
inline Box Label_Box(const LabelMetrics& metrics, std::int32_t i, int x, int y) {
    return Box{x, y - metrics.ascent, x + Digits(i) * metrics.digit_width, y + metrics.descent}
        .Grown(LABEL_INK_MARGIN);
}

// A line between two pixels, from (x1, y1) to (x2, y2).
struct Line {
    int x1, y1, x2, y2;

    bool operator==(const Line& other) const {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
};

// The part of the line from (x1, y1) to (x2, y2) that lies within `frame`, worked out in
// floating point and rounded to pixels; nothing when the line misses it. A line within the frame
// comes back as it is. The window system carries 16-bit coordinates, so a line to a far point
// must be cut down before it is drawn, not left to wrap round.
std::optional<Line> Clip_Line(int x1, int y1, int x2, int y2, const Box& frame);

} // namespace drawing

#endif
