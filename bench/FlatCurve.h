#ifndef BENCH_FLAT_CURVE_H
#define BENCH_FLAT_CURVE_H

// The baseline of the curve model's benchmarks: its arithmetic (one subdivision step, the
// flatness test, refinement to a tolerance, evaluation) written plainly over one flat vector of
// (x, y) pairs, for open curves only. It shows what that arithmetic costs at the least, so that
// the model's figures can be read as ratios to it.

#include <vector>

#include "curve/CubicBspline.h"

// The control points of an open curve: x0, y0, x1, y1, ...
using FlatPoints = std::vector<float>;

// The points of a two-coordinate curve in one flat vector.
FlatPoints Flatten(const CubicBspline& curve);
// One subdivision step: n points become 2n - 3.
FlatPoints Flat_Refine(const FlatPoints& points);
// True when every point that has two neighbours lies within `tol` of the line through them.
bool Flat_Within_Tolerance(const FlatPoints& points, float tol);
// One step, then more until the polygon is within `tol`.
FlatPoints Flat_Refine_Tolerance(const FlatPoints& points, float tol);
// The point of the curve at `t` (0 <= t < n - 3).
void Flat_Evaluate(const FlatPoints& points, float t, float out[2]);

#endif
