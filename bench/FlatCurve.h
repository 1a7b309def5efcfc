#ifndef BENCH_FLAT_CURVE_H
#define BENCH_FLAT_CURVE_H

// The baseline of the benchmarks: the editor's arithmetic and drawing calls written plainly
// over one flat vector of (x, y) pairs, for open curves only. It shows what a drag frame must
// cost at the least, so that the editor's figures can be read as ratios to it.

#include <vector>

// The control points of an open curve: x0, y0, x1, y1, ...
using FlatPoints = std::vector<float>;

// One subdivision step: n points become 2n - 3.
FlatPoints Flat_Refine(const FlatPoints& points);
// True when every point that has two neighbours lies within `tol` of the line through them.
bool Flat_Within_Tolerance(const FlatPoints& points, float tol);
// One step, then more until the polygon is within `tol`.
FlatPoints Flat_Refine_Tolerance(const FlatPoints& points, float tol);
// The point of the curve at `t` (0 <= t < n - 3).
void Flat_Evaluate(const FlatPoints& points, float t, float out[2]);
// The parameter of curve sample i >= 1: just below the knot i.
float Flat_Sample_Parameter(int i);

// The editor's state in flat form: the edited points and the drawing copy made from them.
class FlatEditor {
  public:
    FlatEditor(int x, int y, int w, int h, FlatPoints points);

    // Moves point `index` to (x, y); the drawing copy is rebuilt at the next Draw.
    void Drag(int index, float x, float y);
    // The frame that the editor draws with numbers and polygon shown: background, clip,
    // curve, then the control points.
    void Draw();

  private:
    void Draw_Curve();
    void Draw_Controls() const;

    int x, y, w, h;
    FlatPoints points;
    FlatPoints drawn;
    bool stale = true;
};

#endif
