#ifndef BENCH_FLAT_CURVE_H
#define BENCH_FLAT_CURVE_H

// The baseline of the benchmarks: the editor's arithmetic and drawing calls written plainly
// over one flat vector of (x, y) pairs, for open curves only. It shows what a drag frame must
// cost at the least, so that the editor's figures can be read as ratios to it.

#include <array>
#include <vector>

#include "bench/Drivers.h"

// The control points of an open curve: x0, y0, x1, y1, ...
using FlatPoints = std::vector<float>;
// The extremes of a run of points: left, top, right, bottom.
using FlatBounds = std::array<float, 4>;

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

// The editor's state in flat form: the edited points, the drawing copy made from them, and
// what the last events damaged. It follows the editor's rules plainly: a drag damages the
// rectangles around the moved point before and after the move, the drawing copy is updated
// only around the moved points after drags alone, and drawing skips what lies wholly outside
// the clip (whole blocks of samples and of points first, from bounds that drags keep up to
// date) and what repeats the circle, edge or curve line just drawn.
class FlatEditor {
  public:
    FlatEditor(int x, int y, int w, int h, FlatPoints points);

    // Moves point `index` to (x, y) and damages what the move can change; the drawing copy is
    // brought up to date at the next Draw.
    void Drag(int index, float x, float y);
    // Damages the whole editor, as an exposure does.
    void Redraw();
    // What the events since the last Draw damaged.
    const Damage& Damaged() const { return damage; }
    // The frame that the editor draws with numbers and polygon shown (background, clip, curve,
    // then the control points) under whatever clip is current; then nothing is damaged.
    void Draw();

  private:
    // Brings the drawing copy up to date; true when its count changed.
    bool Update_Drawn();
    // After drags alone, subdivides the run of points around the moved ones into the copy;
    // false, with the copy unchanged, when the copy's count may change.
    bool Update_Drawn_Locally();
    // Bounds blocks first to last of the drawing copy's samples, and every block of points,
    // so that drawing can pass over those that cannot show.
    void Bound_Copy_Blocks(int first, int last);
    void Bound_Control_Blocks();
    // The rectangle that moving point `index` from where it is now can change; false when it
    // reaches too far from the editor to be bounded so.
    bool Drag_Bounds(int index, ClipRect& rect) const;

    int x, y, w, h;
    FlatPoints points;
    FlatPoints drawn;
    bool stale = true;
    Damage damage;
    // Whether only drags changed the points since the copy was built, the lowest and highest
    // point moved, the count the copy was built from and its number of subdivision steps.
    bool moves_only = false;
    int moved_from;
    int moved_to = -1;
    int drawn_from = 0;
    int drawn_steps = -1;
    // The bounds of each block of samples of `drawn` and of each block of `points`.
    std::vector<FlatBounds> copy_blocks;
    std::vector<FlatBounds> control_blocks;
};

#endif
