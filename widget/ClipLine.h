#ifndef WIDGET_CLIP_LINE_H
#define WIDGET_CLIP_LINE_H

// Lines between pixels, cut down to a frame in floating point before they are drawn.

#include <optional>

#include "widget/Pixels.h"

namespace drawing {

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
