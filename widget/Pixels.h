#ifndef WIDGET_PIXELS_H
#define WIDGET_PIXELS_H

// Pixels: the (x, y) points that drawing works on, the pixel of a coordinate and rectangles of
// pixels. Plain arithmetic, free of any toolkit.

#include <algorithm>
#include <cstdint>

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

} // namespace drawing

#endif
