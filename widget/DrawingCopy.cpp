// The drawing copy of a curve: whole refinement, the update around a moved point, samples and
// their block bounds.

#include "widget/DrawingCopy.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

// A moved control point changes the points of the copy that stem from the points up to 2
// before and 1 after it, and the flatness of the triples around those; a run of 4 points on
// each side more than covers both.
constexpr std::int32_t LOCAL_REACH = 4;

// The number of subdivision steps that make `to` points of `from`; -1 when none do.
int Steps_Between(std::int32_t from, std::int32_t to, bool loop) {
    int steps = 0;
    for (std::int32_t count = from; count < to; ++steps) {
        const std::int32_t next = CubicBspline::Refined_Count(count, loop);
        if (next <= count)
            return -1;
        count = next;
    }
    return steps;
}

// Points `from` to `to` of `curve` (wrapping round a closed one) as an open curve of their own.
CubicBspline Run_Of(const CubicBspline& curve, std::int32_t from, std::int32_t to) {
    const std::int32_t n = curve.Num_Controls();
    const std::int32_t length = to - from + 1;
    std::vector<float> values(static_cast<std::size_t>(length) * POINT_DIM);
    std::vector<const float*> points(static_cast<std::size_t>(length));
    for (std::int32_t j = 0; j < length; ++j) {
        float* const p = &values[static_cast<std::size_t>(j) * POINT_DIM];
        curve.C(static_cast<std::uint16_t>(((from + j) % n + n) % n), p);
        points[static_cast<std::size_t>(j)] = p;
    }
    return CubicBspline(POINT_DIM, static_cast<std::uint16_t>(length), points.data(), false);
}

} // namespace

DrawingCopy::DrawingCopy(float tolerance) : tolerance(tolerance), refined(POINT_DIM, true) {}

bool DrawingCopy::Moved(const CubicBspline& edited, std::int32_t i) {
    if (Update_Locally(edited, i))
        return false;
    const std::uint16_t before = refined.Num_Controls();
    Make(edited);
    return refined.Num_Controls() != before;
}

void DrawingCopy::Make(const CubicBspline& edited) {
    // A curve too dense to subdivide once more is already its own drawing copy.
    if (edited.Refined_Count() <= CubicBspline::MAX_CONTROLS)
        edited.Refine_Tolerance(&refined, tolerance);
    else
        refined = edited;
    refined_from = edited.Num_Controls();
    refined_steps = Steps_Between(refined_from, refined.Num_Controls(), edited.Loop());
    Bound_Sample_Blocks(0, Blocks(Last_Sample(refined), SAMPLE_BLOCK) - 1);
}

bool DrawingCopy::Update_Locally(const CubicBspline& edited, std::int32_t moved) {
    const std::int32_t n = edited.Num_Controls();
    const bool loop = edited.Loop();
    if (n != refined_from || refined_steps < 0 || moved < 0 || moved >= n || loop != refined.Loop())
        return false;
    if (refined_steps == 0)
        return Update_Point(edited, moved);
    // Subdividing any run of consecutive points gives a run of consecutive points of the whole
    // subdivision, the very same values: the run a..b, after k steps, is the whole's from
    // a * 2^k on. A run reaching far enough past the moved point covers everything of the copy
    // that depends on it, with the triples of points around it.
    std::int32_t from = moved - LOCAL_REACH;
    std::int32_t to = moved + LOCAL_REACH;
    if (!loop) {
        from = std::max<std::int32_t>(from, 0);
        to = std::min(to, n - 1);
    }
    if (to - from + 1 > n / 2)
        return false; // hardly cheaper than the whole, and a closed run must not meet itself
    CubicBspline run = Run_Of(edited, from, to);

    // The copy keeps its count only if every shallower subdivision still fails the flatness
    // test (a failing triple in the run fails the whole) and, where the copy stopped because it
    // was flat, its new points are flat too. Anything else is left to a whole refinement.
    const std::int32_t m = refined.Num_Controls();
    const std::int32_t next = CubicBspline::Refined_Count(m, loop);
    const bool stopped_flat = next <= CubicBspline::MAX_CONTROLS && next > m;
    for (int k = 1; k <= refined_steps; ++k) {
        run.Refine(&run);
        const bool flat = run.Within_Tolerance(tolerance);
        if (k < refined_steps ? flat : stopped_flat && !flat)
            return false;
    }
    const std::int32_t start = ((from % n + n) % n) << refined_steps;
    if (!loop && start + run.Num_Controls() > m)
        return false;
    for (std::int32_t j = 0; j < run.Num_Controls(); ++j) {
        float p[POINT_DIM];
        run.C(static_cast<std::uint16_t>(j), p);
        refined.Set_Control(p, static_cast<std::uint16_t>((start + j) % m));
    }
    // The blocks of samples whose points the run rewrote.
    Bound_Blocks_Around(start, start + run.Num_Controls() - 1);
    return true;
}

bool DrawingCopy::Update_Point(const CubicBspline& edited, std::int32_t moved) {
    // The copy is the curve itself, too dense to subdivide, and stays so at the same count:
    // the moved point is all that differs from the whole copy that Make takes, which on a curve
    // of tens of thousands of points costs a drag far more than drawing its frame does.
    if (edited.Refined_Count() <= CubicBspline::MAX_CONTROLS)
        return false;
    float p[POINT_DIM];
    edited.C(static_cast<std::uint16_t>(moved), p);
    refined.Set_Control(p, static_cast<std::uint16_t>(moved));
    Bound_Blocks_Around(moved, moved);
    return true;
}

void DrawingCopy::Bound_Blocks_Around(std::int32_t from, std::int32_t to) {
    // On a closed copy both the run and a block's points may wrap round its end, so the run is
    // also taken one round earlier and one round later; a run of at most half the points
    // reaches no farther.
    const std::int32_t m = refined.Num_Controls();
    const std::int32_t rounds = refined.Loop() ? 1 : 0;
    for (std::int32_t round = -rounds; round <= rounds; ++round)
        Bound_Blocks_Of_Points(from + round * m, to + round * m);
}

void DrawingCopy::Bound_Blocks_Of_Points(std::int32_t from, std::int32_t to) {
    // Block b is drawn from points 16b - 1 to 16b + 18 (see Sample_Block_Bounds). The range is
    // a point wider at the top, and division rounding towards zero only widens it further:
    // bounding a block too many costs little, one too few leaves a stale bound.
    Bound_Sample_Blocks((from - SAMPLE_BLOCK - 2) / SAMPLE_BLOCK, (to + 2) / SAMPLE_BLOCK);
}

void DrawingCopy::Bound_Sample_Blocks(std::int32_t first, std::int32_t last) {
    sample_blocks.Resize(Blocks(Last_Sample(refined), SAMPLE_BLOCK));
    sample_blocks.Set(first, last,
                      [this](std::int32_t b) { return Sample_Block_Bounds(refined, b); });
}

std::int32_t DrawingCopy::Last_Sample(const CubicBspline& copy) {
    // One sample per segment: m - 3 segments for an open copy of m points, m for a closed one.
    const std::int32_t m = copy.Num_Controls();
    return copy.Loop() ? m : m - 3;
}

Bounds DrawingCopy::Sample_Block_Bounds(const CubicBspline& copy, std::int32_t b) {
    // Samples first - 1 to end lie on segments first - 2 to end - 1 of the copy, each within
    // the convex hull of its four control points: block b, of samples 16b + 1 to 16b + 16 and
    // the one before, lies within points 16b - 1 to 16b + 18.
    const std::int32_t first = b * SAMPLE_BLOCK + 1;
    return Point_Bounds(copy, first - 2, first + SAMPLE_BLOCK + 1);
}

} // namespace drawing
