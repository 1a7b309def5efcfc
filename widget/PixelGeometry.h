#ifndef WIDGET_PIXEL_GEOMETRY_H
#define WIDGET_PIXEL_GEOMETRY_H

// Pixel geometry of a drawn curve: rectangles of pixels, the pixel of a coordinate, the extremes
// of runs of control points, the boxes of index numbers and the clipping of lines. Plain
// arithmetic, free of any toolkit.

#include <array>
#include <cstdint>
#include <optional>

#include "curve/CubicBspline.h"

namespace drawing {

// Coordinates far outside any screen are held here, so their pixel stays a valid int.
constexpr float PIXEL_LIMIT = 1 << 24;

// The pixel of a coordinate: its floor, not the nearest integer. A coordinate that is not a
// number is drawn at -PIXEL_LIMIT.
int Pixel(float v);

// A rectangle of pixels, both edges included; empty while left > right.
struct Box {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return left > right || top > bottom; }
    void Include(int x, int y);
    void Include(const Box& other);
    Box Grown(int by) const;
    bool Meets(const Box& other) const;
    bool operator==(const Box& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// The box of a line's two end points, grown by `margin`.
Box Line_Box(int x1, int y1, int x2, int y2, int margin);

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
Box Pixel_Box(const Bounds& bounds, int ox, int oy);

// The number of blocks of `per_block` items that hold `count` items.
std::int32_t Blocks(std::int32_t count, std::int32_t per_block);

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

// The number of decimal digits of i (at least 0).
int Digits(std::int32_t i);

// The box that the number of control point i covers when drawn with the left end of its
// baseline at (x, y).
Box Label_Box(const LabelMetrics& metrics, std::int32_t i, int x, int y);

// A line between two pixels.
struct Line {
    int x1, y1, x2, y2;
};

// The part of the line from (x1, y1) to (x2, y2) that lies within `frame`, worked out in
// floating point and rounded to pixels; nothing when the line misses it. A line within the frame
// comes back as it is. The window system carries 16-bit coordinates, so a line to a far point
// must be cut down before it is drawn, not left to wrap round.
std::optional<Line> Clip_Line(int x1, int y1, int x2, int y2, const Box& frame);

} // namespace drawing

#endif
