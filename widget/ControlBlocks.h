#ifndef WIDGET_CONTROL_BLOCKS_H
#define WIDGET_CONTROL_BLOCKS_H

// The bounds of the blocks of control points of the edited curve, and of groups of them, kept
// current across moves, so that drawing can pass over the circles, labels and edges of blocks
// that cannot show.

#include <cstdint>
#include <vector>

#include "curve/CubicBspline.h"
#include "widget/BlockBounds.h"
#include "widget/PointBounds.h"

namespace drawing {

class ControlBlocks {
  public:
    // The control points are culled in blocks of this many points.
    static constexpr std::int32_t BLOCK = 64;

    // Bounds every block of `curve` anew.
    void Rebuild(const CubicBspline& curve);
    // Point i of `curve` moved: bounds anew the blocks whose drawing reaches it.
    void Moved(const CubicBspline& curve, std::int32_t i);
    // Per block, the bounds of its points and of the point before it, as of the last Rebuild
    // and the moves since.
    const std::vector<Bounds>& Bounds_Of_Blocks() const { return blocks.Of_Blocks(); }
    // The bounds of each group of BlockBounds::GROUP blocks.
    const std::vector<Bounds>& Bounds_Of_Groups() const { return blocks.Of_Groups(); }
    // Whether there is a bound for every block of a curve of `count` points.
    bool Sized_For(std::int32_t count) const;

    // Block b of `curve`'s points, with the point before it, from which its first edge comes.
    static Bounds Block_Bounds(const CubicBspline& curve, std::int32_t b);

  private:
    BlockBounds blocks;
};

} // namespace drawing

#endif
