#ifndef BENCH_CURVES_H
#define BENCH_CURVES_H

// The curves that the benchmarks run on: the editor's starting curve refined in place, as the
// "r" key does, to each control-point count that the benchmarks cover.

#include <cstdint>
#include <vector>

#include "bench/FlatCurve.h"
#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

constexpr int WIDGET_WIDTH = 800;
constexpr int WIDGET_HEIGHT = 600;
constexpr float TOLERANCE = SplineWidget::DRAW_TOLERANCE;

// Counts that the "r" key reaches from the starting 4 points (2^k + 3). The editor refuses
// the step after the last one, whose drawing copy would pass the 16-bit count.
const std::vector<int>& Bench_Counts();

// The starting curve refined in place until it has `count` points; `count` must be 2^k + 3.
CubicBspline Edited_Curve(int count);
// The drawing copy that the editor makes of `edited`.
CubicBspline Drawing_Copy(const CubicBspline& edited);
// The same points in one flat vector.
FlatPoints Flatten(const CubicBspline& curve);

// Where a drag frame starts: the control point that a press at (x, y) picks.
struct DragStart {
    int index;
    int x;
    int y;
};
// Presses the widget on its middle control point, which it then drags.
DragStart Press_Middle(SplineWidget& widget);
// The pointer's x in drag frame `frame` (from 0): one pixel right of the press in even frames,
// back on it in odd ones, so the curve stays where it is however many frames run.
int Drag_X(const DragStart& start, std::int64_t frame);

#endif
