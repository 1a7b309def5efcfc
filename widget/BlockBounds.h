#ifndef WIDGET_BLOCK_BOUNDS_H
#define WIDGET_BLOCK_BOUNDS_H

// The bounds of the blocks that a curve's points or samples are culled in, and of groups of
// blocks: drawing tests a group first and passes over all its blocks at once when the group
// cannot show, so that a frame of a dense curve tests few bounds away from what it draws.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "widget/PointBounds.h"

namespace drawing {

class BlockBounds {
  public:
    // A group holds this many blocks; the last one may hold fewer.
    static constexpr std::int32_t GROUP = 16;

    // Keeps bounds for `count` blocks; those added are to be set.
    void Resize(std::int32_t count) {
        blocks.resize(static_cast<std::size_t>(count));
        groups.resize(static_cast<std::size_t>(drawing::Blocks(count, GROUP)));
    }
    // Sets blocks `first` to `last` (those of them that exist) to `bound(b)`, and bounds their
    // groups anew.
    template <class Bound> void Set(std::int32_t first, std::int32_t last, const Bound& bound) {
        first = std::max<std::int32_t>(first, 0);
        last = std::min(last, Count() - 1);
        if (first > last)
            return;
        for (std::int32_t b = first; b <= last; ++b)
            blocks[static_cast<std::size_t>(b)] = bound(b);
        for (std::int32_t g = first / GROUP; g <= last / GROUP; ++g)
            groups[static_cast<std::size_t>(g)] = Group_Bounds(blocks, g);
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(blocks.size()); }
    // Per block, its bounds.
    const std::vector<Bounds>& Of_Blocks() const { return blocks; }
    // Per group g, the bounds of blocks g * GROUP on (Group_Bounds).
    const std::vector<Bounds>& Of_Groups() const { return groups; }

    // The bounds that hold every bound of group g of `blocks`; empty when they all are.
    static Bounds Group_Bounds(const std::vector<Bounds>& blocks, std::int32_t g) {
        const std::int32_t count = static_cast<std::int32_t>(blocks.size());
        Bounds all = EMPTY_BOUNDS;
        for (std::int32_t b = g * GROUP; b < std::min(count, g * GROUP + GROUP); ++b)
            all = Union(all, blocks[static_cast<std::size_t>(b)]);
        return all;
    }

  private:
    std::vector<Bounds> blocks;
    std::vector<Bounds> groups;
};

} // namespace drawing

#endif
