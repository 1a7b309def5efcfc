#ifndef WIDGET_DRAWING_COPY_H
#define WIDGET_DRAWING_COPY_H

// The drawing copy of a curve: the curve subdivided until its polygon lies within a tolerance,
// from which the curve is drawn as a polyline through one sample per segment. It is made by a
// whole refinement, and after the move of one control point brought up to date at once:
// around the point where that gives the very points a whole refinement gives, at the point
// alone where the copy is the curve itself (too dense to subdivide), else whole; it keeps the
// bounds of its blocks of samples so that drawing can pass over those that cannot show.

#include <cstdint>
#include <cstring>
#include <vector>

#include "curve/CubicBspline.h"
#include "widget/BlockBounds.h"
#include "widget/PointBounds.h"

namespace drawing {

class DrawingCopy {
  public:
    // The curve is culled in blocks of this many samples.
    static constexpr std::int32_t SAMPLE_BLOCK = 16;
    // Each curve sample after the first lies this far before a knot, inside the segment that
    // ends there.
    static constexpr float SAMPLE_BACKSTEP = 0.001f;

    // A curve is drawn, from its drawing copy, once it has this many control points.
    static constexpr std::int32_t FEWEST_POINTS = 4;
    static bool Drawn(const CubicBspline& edited) { return edited.Num_Controls() >= FEWEST_POINTS; }

    // An empty copy, to be refined to `tolerance` by the first Make.
    explicit DrawingCopy(float tolerance);

    // The edited curve refined to the tolerance, as of the last Make and the moves since.
    const CubicBspline& Curve() const { return refined; }
    // The bounds of the points that each block of samples is drawn from.
    const std::vector<Bounds>& Sample_Blocks() const { return sample_blocks.Of_Blocks(); }
    // The bounds of each group of BlockBounds::GROUP blocks of samples.
    const std::vector<Bounds>& Sample_Groups() const { return sample_blocks.Of_Groups(); }

    // Makes the copy anew from `edited`, a curve of two coordinates that is Drawn.
    void Make(const CubicBspline& edited);
    // Control point i of `edited` moved, and nothing else changed since the copy was made or
    // last updated: updates the copy around it when that gives the very points a whole
    // refinement gives (the point alone in a copy that is the curve itself), else makes it
    // whole.
    // @return true when the copy's count changed, which moves every sample
    bool Moved(const CubicBspline& edited, std::int32_t i);

    // The last sample of a copy: it is drawn through samples 0 to this, one per segment.
    static std::int32_t Last_Sample(const CubicBspline& copy);
    // The parameter of sample i: 0, then just below each knot. Drawing takes one per segment,
    // hence inline.
    static float Sample(std::int32_t i) {
        if (i == 0)
            return 0.0f;
        // Just below the knot i. In single precision i - 0.001 rounds back to i once i passes
        // 32768; the next float below i is then the closest sample in range. For a positive
        // float that is the one whose bits count one lower: std::nextafter's answer without
        // its library call, which half the samples of the densest copies would make.
        const float knot = static_cast<float>(i);
        const float t = knot - SAMPLE_BACKSTEP;
        if (t < knot)
            return t;
        std::uint32_t bits;
        std::memcpy(&bits, &knot, sizeof bits);
        --bits;
        float below;
        std::memcpy(&below, &bits, sizeof below);
        return below;
    }
    // The bounds of the points that block b of samples of `copy` is drawn from.
    static Bounds Sample_Block_Bounds(const CubicBspline& copy, std::int32_t b);

  private:
    bool Update_Locally(const CubicBspline& edited, std::int32_t moved);
    // The copy is the curve itself: copies the moved point into it.
    bool Update_Point(const CubicBspline& edited, std::int32_t moved);
    void Bound_Sample_Blocks(std::int32_t first, std::int32_t last);
    // Bounds anew the blocks of samples drawn from any of points `from` to `to` of the copy,
    // which may reach past its end on a closed copy by at most half its points.
    void Bound_Blocks_Around(std::int32_t from, std::int32_t to);
    // Bounds anew the blocks of samples drawn from any of points `from` to `to` of the copy,
    // indices taken as they are, without wrapping round.
    void Bound_Blocks_Of_Points(std::int32_t from, std::int32_t to);

    float tolerance;
    CubicBspline refined;
    BlockBounds sample_blocks;
    // The count of the curve the copy was made from, and the number of subdivision steps it
    // took: 0 for a copy that is that curve itself, too dense to subdivide, and -1 before the
    // first Make.
    std::int32_t refined_from = 0;
    int refined_steps = -1;
};

} // namespace drawing

#endif
