// The bounds of the blocks of control points, kept current across moves.

#include "widget/ControlBlocks.h"

#include <algorithm>

namespace drawing {

void ControlBlocks::Rebuild(const CubicBspline& curve) {
    const std::int32_t count = Blocks(curve.Num_Controls(), BLOCK);
    blocks.Resize(count);
    blocks.Set(0, count - 1, [&curve](std::int32_t b) { return Block_Bounds(curve, b); });
}

void ControlBlocks::Moved(const CubicBspline& curve, std::int32_t i) {
    if (!Sized_For(curve.Num_Controls()))
        return;
    // The point's block, and the next one, whose first edge starts at it.
    blocks.Set(i / BLOCK, (i + 1) / BLOCK,
               [&curve](std::int32_t b) { return Block_Bounds(curve, b); });
}

bool ControlBlocks::Sized_For(std::int32_t count) const {
    return blocks.Count() == Blocks(count, BLOCK);
}

Bounds ControlBlocks::Block_Bounds(const CubicBspline& curve, std::int32_t b) {
    // The polygon is drawn open on a closed curve too: the last block ends at the last point
    // rather than wrapping round to the first ones, which a move of those would then change.
    const std::int32_t last = std::min<std::int32_t>(b * BLOCK + BLOCK, curve.Num_Controls()) - 1;
    return Point_Bounds(curve, std::max<std::int32_t>(b * BLOCK - 1, 0), last);
}

} // namespace drawing
