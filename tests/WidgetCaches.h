#ifndef TESTS_WIDGET_CACHES_H
#define TESTS_WIDGET_CACHES_H

// Checks a widget's caches against the values they stand for, computed from scratch: the
// drawing copy against one made anew from the edited curve, bit for bit, and every bound of a
// block of samples or of control points, or of a group of such blocks, against the bound
// computed anew. How a copy is made whole is the drawing code's own (DrawingCopy::Make, tested
// in drawing_copy_test.cpp); what is checked here is that the caches, updated around moved
// points, still equal it.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "widget/BlockBounds.h"
#include "widget/ControlBlocks.h"
#include "widget/DrawingCopy.h"
#include "widget/Editor.h"
#include "widget/Pixels.h"
#include "widget/PointBounds.h"
#include "widget/SplineWidget.h"

// The widget's own view of its caches (a friend of SplineWidget).
class SplineWidgetProbe {
  public:
    static const drawing::DrawingCopy& Copy(const SplineWidget& widget) {
        return widget.editor->Refined();
    }
    static const drawing::ControlBlocks& Control_Blocks(const SplineWidget& widget) {
        return widget.editor->Control_Blocks();
    }
};

// Bit for bit the same count, closed flag and points; "" when so, else what differs.
inline std::string Curve_Difference(const CubicBspline& got, const CubicBspline& expected) {
    std::ostringstream out;
    if (got.Num_Controls() != expected.Num_Controls() || got.Loop() != expected.Loop() ||
        got.Dim() != expected.Dim()) {
        out << got.Num_Controls() << (got.Loop() ? " closed" : " open") << " points against "
            << expected.Num_Controls() << (expected.Loop() ? " closed" : " open");
        return out.str();
    }
    std::vector<float> p(got.Dim()), q(got.Dim());
    for (std::uint16_t i = 0; i < got.Num_Controls(); ++i) {
        got.C(i, p.data());
        expected.C(i, q.data());
        if (std::memcmp(p.data(), q.data(), p.size() * sizeof(float)) != 0) {
            out << "point " << i << " is (" << p[0] << ", " << p[1] << "), not (" << q[0] << ", "
                << q[1] << ")";
            return out.str();
        }
    }
    return "";
}

// The first block whose cached bounds differ from `fresh(b)`, or "" when all are right.
template <class Fresh>
std::string Block_Difference(const char* what, const std::vector<drawing::Bounds>& cached,
                             std::int32_t blocks, Fresh fresh) {
    std::ostringstream out;
    if (static_cast<std::int32_t>(cached.size()) != blocks) {
        out << cached.size() << " " << what << " blocks bounded, not " << blocks;
        return out.str();
    }
    for (std::int32_t b = 0; b < blocks; ++b) {
        const drawing::Bounds expected = fresh(b);
        const drawing::Bounds& got = cached[static_cast<std::size_t>(b)];
        // Bit for bit: the cache must equal its fresh value exactly.
        if (std::memcmp(&got, &expected, sizeof expected) != 0) {
            out << what << " block " << b << " bounded (" << got.left << ", " << got.top << ", "
                << got.right << ", " << got.bottom << "), not (" << expected.left << ", "
                << expected.top << ", " << expected.right << ", " << expected.bottom << ")";
            return out.str();
        }
    }
    return "";
}

// The first group of blocks whose cached bounds differ from those of the group's blocks
// computed anew, `fresh(b)` for block b, or "" when all are right.
template <class Fresh>
std::string Group_Difference(const char* what, const std::vector<drawing::Bounds>& cached,
                             std::int32_t blocks, Fresh fresh) {
    std::vector<drawing::Bounds> fresh_blocks;
    for (std::int32_t b = 0; b < blocks; ++b)
        fresh_blocks.push_back(fresh(b));
    const std::int32_t groups = drawing::Blocks(blocks, drawing::BlockBounds::GROUP);
    const std::string group = std::string("group of ") + what;
    return Block_Difference(group.c_str(), cached, groups, [&](std::int32_t g) {
        return drawing::BlockBounds::Group_Bounds(fresh_blocks, g);
    });
}

// The control point blocks' bounds, and their groups', against those computed anew from
// `edited`; "" when all are right.
inline std::string Control_Blocks_Difference(const drawing::ControlBlocks& controls,
                                             const CubicBspline& edited) {
    const std::int32_t blocks =
        drawing::Blocks(edited.Num_Controls(), drawing::ControlBlocks::BLOCK);
    const auto fresh = [&](std::int32_t b) {
        return drawing::ControlBlocks::Block_Bounds(edited, b);
    };
    const std::string fault =
        Block_Difference("control point", controls.Bounds_Of_Blocks(), blocks, fresh);
    return fault.empty()
               ? Group_Difference("control point", controls.Bounds_Of_Groups(), blocks, fresh)
               : fault;
}

// The drawing copy's difference from a copy made anew from `edited`, and its sample blocks'
// and their groups' from their bounds computed anew; "" when there is none.
inline std::string Copy_Difference(const drawing::DrawingCopy& copy, const CubicBspline& edited,
                                   float tolerance) {
    drawing::DrawingCopy fresh(tolerance);
    fresh.Make(edited);
    const std::string curve = Curve_Difference(copy.Curve(), fresh.Curve());
    if (!curve.empty())
        return "drawing copy: " + curve;
    const CubicBspline& refined = copy.Curve();
    const std::int32_t blocks = drawing::Blocks(drawing::DrawingCopy::Last_Sample(refined),
                                                drawing::DrawingCopy::SAMPLE_BLOCK);
    const auto bound = [&](std::int32_t b) {
        return drawing::DrawingCopy::Sample_Block_Bounds(refined, b);
    };
    const std::string fault = Block_Difference("sample", copy.Sample_Blocks(), blocks, bound);
    return fault.empty() ? Group_Difference("sample", copy.Sample_Groups(), blocks, bound) : fault;
}

// What of the widget's caches differs from its value computed from scratch; "" when nothing
// does. Checked whenever the copy is current: a drag updates the caches at once, while after a
// new curve or "r" the next drawing makes them anew.
inline std::string Cache_Fault(const SplineWidget& widget) {
    const CubicBspline* const edited = widget.Spline();
    if (widget.Refine_Needed() || edited == nullptr || edited->Dim() != drawing::POINT_DIM)
        return "";
    if (drawing::DrawingCopy::Drawn(*edited)) {
        const std::string copy =
            Copy_Difference(SplineWidgetProbe::Copy(widget), *edited, SplineWidget::DRAW_TOLERANCE);
        if (!copy.empty())
            return copy;
    }
    return Control_Blocks_Difference(SplineWidgetProbe::Control_Blocks(widget), *edited);
}

#endif
