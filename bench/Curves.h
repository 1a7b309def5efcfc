#ifndef BENCH_CURVES_H
#define BENCH_CURVES_H

// The curves that the benchmarks run on: the editor's starting curve refined in place, as the
// "r" key does, to each control-point count that the benchmarks cover (past the key's last
// count, as a host program may hand the widget), and the drawing copy that the editor makes of
// it.

#include <vector>

#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

constexpr int WIDGET_WIDTH = 800;
constexpr int WIDGET_HEIGHT = 600;
constexpr float TOLERANCE = SplineWidget::DRAW_TOLERANCE;

// Counts that the "r" key reaches from the starting 4 points (2^k + 3). The editor refuses
// the step after the last one, which could not be subdivided once more within the 16-bit count.
const std::vector<int>& Bench_Counts();
// The counts that a drag runs at: those of the "r" key, then curves too dense to subdivide
// that only a host program hands the widget, 32771 (2^15 + 3) and 65535, the most there are.
const std::vector<int>& Drag_Counts();

// The starting curve refined in place until it has `count` points, a count of Drag_Counts():
// 2^k + 3 as the "r" key makes, or 65535, the curve of 32771 points less its last two points
// and refined once more (the same shape, short of its last ends).
CubicBspline Edited_Curve(int count);
// The drawing copy that the editor makes of `edited`, by the editor's own DrawingCopy.
CubicBspline Drawing_Copy(const CubicBspline& edited);

#endif
