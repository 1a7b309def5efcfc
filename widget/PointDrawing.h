#ifndef WIDGET_POINT_DRAWING_H
#define WIDGET_POINT_DRAWING_H

// The sizes of what is drawn, and how far a control point's drawing reaches: the curve's width,
// the circle, the label (the point's index number) and its box. The frame and the drag damage
// both bound what they draw with these.

#include <algorithm>
#include <cstdint>

#include "widget/Pixels.h"

namespace drawing {

constexpr int CURVE_WIDTH = 4;
constexpr int CIRCLE_SIZE = 8; // the circle's box; the control point is at its centre
constexpr int CIRCLE_OFFSET = CIRCLE_SIZE / 2;
// Room, in pixels, around a box of points for what is drawn at them: the curve's width, the
// circles, and a pixel of rounding.
constexpr int POINT_MARGIN = CIRCLE_OFFSET + 2;

// What a label's box is measured with, in the font the labels are drawn in.
struct LabelMetrics {
    int digit_width; // no digit is wider
    int ascent;      // nothing rises higher above the baseline
    int descent;     // nothing hangs lower below it
};

// Glyphs may reach a little past their advance and the font's ascent and descent.
constexpr int LABEL_INK_MARGIN = 2;
// The most digits a label has (indices are below 65535).
constexpr int LABEL_DIGITS = 5;

// The number of decimal digits of i, which is not negative: 1 for 0 to 9.
inline int Digits(std::int32_t i) {
    int digits = 1;
    for (; i >= 10; i /= 10)
        ++digits;
    return digits;
}

// The box that the label of control point i covers when drawn with the left end of its
// baseline at (x, y).
inline Box Label_Box(const LabelMetrics& metrics, std::int32_t i, int x, int y) {
    return Box{x, y - metrics.ascent, x + Digits(i) * metrics.digit_width, y + metrics.descent}
        .Grown(LABEL_INK_MARGIN);
}

// How far anything drawn for a control point reaches from its pixel: its circle, a label of up to
// LABEL_DIGITS digits when the labels are drawn, and a pixel of rounding. Drawing passes over a
// block of points whose bounds, grown by this much, miss what is to be drawn: with the labels
// hidden, the circles' smaller reach passes over more of a dense curve's blocks.
inline int Point_Reach(const LabelMetrics& metrics, bool labels) {
    if (!labels)
        return CIRCLE_SIZE + 1;
    return std::max(
               {LABEL_DIGITS * metrics.digit_width, metrics.ascent + CIRCLE_OFFSET, CIRCLE_SIZE}) +
           LABEL_INK_MARGIN + 1;
}

// What drawing can change when point i moves among the points whose pixels `points` bounds
// (its neighbours, whose curve and edges it shapes), with its circle's corner at (x, y): all
// that is drawn within POINT_MARGIN of them, and point i's label.
inline Box Moved_Point_Box(const Box& points, const LabelMetrics& metrics, std::int32_t i, int x,
                           int y) {
    Box box = points.Grown(POINT_MARGIN);
    box.Include(Label_Box(metrics, i, x, y));
    return box;
}

} // namespace drawing

#endif
