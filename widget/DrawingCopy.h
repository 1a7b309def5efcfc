#ifndef WIDGET_DRAWING_COPY_H
#define WIDGET_DRAWING_COPY_H

// The drawing copy of a curve: the curve subdivided until its polygon lies within a tolerance,
// from which the curve is drawn as a polyline through one sample per segment. It is rebuilt by
// a whole refinement, or, after moves of control points alone, updated around them; it keeps
// the bounds of its blocks of samples so that drawing can pass over those that cannot show.

#include <cmath>
#include <cstdint>
#include <vector>

#include "curve/CubicBspline.h"
#include "widget/PixelGeometry.h"

namespace drawing {

class DrawingCopy {
  public:
    // The curve is culled in blocks of this many samples.
    static constexpr std::int32_t SAMPLE_BLOCK = 16;
    // Each curve sample after the first lies this far before a knot, inside the segment that
    // ends there.
    static constexpr float SAMPLE_BACKSTEP = 0.001f;

    // An empty copy, to be refined to `tolerance` from the first Update on.
    explicit DrawingCopy(float tolerance);

    // The copy as of the last Update: the edited curve refined to the tolerance.
    const CubicBspline& Curve() const { return refined; }
    // The bounds of the points that each block of samples is drawn from, as of the last Update.
    const std::vector<Bounds>& Sample_Blocks() const { return sample_blocks; }

    // The edited curve changed other than by moving points: the next Update refines it whole.
    void Invalidate();
    // Control point i of the edited curve moved.
    void Moved(std::int32_t i);
    // Brings the copy up to date with `edited`, a curve of two coordinates and 4 points or more:
    // around the moved points when only moves came since the last Update and that gives the
    // very points a whole refinement gives, else by a whole refinement.
    // @return true when the copy's count changed, which moves every sample
    bool Update(const CubicBspline& edited);

    // The last sample of a copy: it is drawn through samples 0 to this, one per segment.
    static std::int32_t Last_Sample(const CubicBspline& copy);
    // The parameter of sample i: 0, then just below each knot. Drawing takes one per segment,
    // hence inline.
    static float Sample(std::int32_t i) {
        if (i == 0)
            return 0.0f;
        // Just below the knot i. In single precision i - 0.001 rounds back to i once i passes
        // 32768; the next float below i is then the closest sample in range.
        const float knot = static_cast<float>(i);
        const float t = knot - SAMPLE_BACKSTEP;
        return t < knot ? t : std::nextafter(knot, 0.0f);
    }
    // The bounds of the points that block b of samples of `copy` is drawn from.
    static Bounds Sample_Block_Bounds(const CubicBspline& copy, std::int32_t b);

  private:
    void Refine_Whole(const CubicBspline& edited);
    bool Update_Locally(const CubicBspline& edited);
    void Bound_Sample_Blocks(std::int32_t first, std::int32_t last);
    // Bounds anew the blocks of samples drawn from any of points `from` to `to` of the copy,
    // indices taken as they are, without wrapping round.
    void Bound_Blocks_Of_Points(std::int32_t from, std::int32_t to);

    float tolerance;
    CubicBspline refined;
    std::vector<Bounds> sample_blocks;
    // Whether only moves came since the copy was built, and the lowest and highest index moved.
    bool moves_only = false;
    std::int32_t moved_from;
    std::int32_t moved_to;
    // The count of the curve the copy was built from, and the number of subdivision steps it
    // took (-1 for a copy that is that curve itself).
    std::int32_t refined_from = 0;
    int refined_steps = -1;
};

} // namespace drawing

#endif
