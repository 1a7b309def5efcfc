// Unit tests of the drawing copy: made anew it is the edited curve refined whole by the curve
// model (or that curve itself, when too dense to subdivide); after any moves it holds exactly
// what a copy made anew gives; and the bounds of its blocks of samples, and of their groups,
// are those computed anew.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "WidgetCaches.h"
#include "curve/CubicBspline.h"
#include "widget/DrawingCopy.h"
#include "widget/Pixels.h"
#include "widget/SplineWidget.h"

namespace {

// The widget's tolerance, so that the copies are those the widget draws from.
constexpr float TOLERANCE = SplineWidget::DRAW_TOLERANCE;

// Points on a wavy line across an 800 by 600 window, so that the copy takes several steps.
// Made in one go rather than appended point by point, since each append copies the pointers
// of all the points before it, which tens of thousands of points make slow.
CubicBspline Wavy(int count, bool loop) {
    using Point = std::array<float, drawing::POINT_DIM>;
    std::vector<Point> points(static_cast<std::size_t>(count));
    std::vector<const float*> pointers;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        Point& p = points[static_cast<std::size_t>(i)];
        p = {100 + 600 * t, 300 + 150 * std::sin(12 * t)};
        pointers.push_back(p.data());
    }
    return CubicBspline(drawing::POINT_DIM, static_cast<std::uint16_t>(count), pointers.data(),
                        loop);
}

// A copy made anew is the curve model's refinement to the tolerance, bit for bit; a curve
// that one more step would take past the 16-bit count is drawn as it is, its own copy. Open
// and closed, sparse and dense. The other tests compare copies with ones made anew, so this is
// where making one is checked against the curve model.
TEST(DrawingCopy, MakeRefinesWholeOrKeepsACurveTooDenseToSubdivide) {
    for (const auto& [count, loop] :
         {std::pair{4, false}, std::pair{9, true}, std::pair{1027, false}, std::pair{16387, false},
          std::pair{32769, false}, std::pair{32767, true}}) {
        SCOPED_TRACE(std::to_string(count) + (loop ? " closed" : " open"));
        const CubicBspline curve = Wavy(count, loop);
        ASSERT_LE(curve.Refined_Count(), CubicBspline::MAX_CONTROLS);
        drawing::DrawingCopy copy(TOLERANCE);
        copy.Make(curve);
        CubicBspline expected(2, loop);
        curve.Refine_Tolerance(&expected, TOLERANCE);
        EXPECT_EQ(Curve_Difference(copy.Curve(), expected), "");
    }
    for (const auto& [count, loop] : {std::pair{32770, false}, std::pair{32768, true}}) {
        SCOPED_TRACE(std::to_string(count) + (loop ? " closed" : " open"));
        const CubicBspline curve = Wavy(count, loop);
        ASSERT_GT(curve.Refined_Count(), CubicBspline::MAX_CONTROLS);
        drawing::DrawingCopy copy(TOLERANCE);
        copy.Make(curve);
        EXPECT_EQ(Curve_Difference(copy.Curve(), curve), "");
    }
}

// Moves point i of `curve` to (x, y) and tells the copy; true when the copy changed its count.
bool Move(CubicBspline& curve, drawing::DrawingCopy& copy, int i, float x, float y) {
    const float p[2] = {x, y};
    curve.Set_Control(p, static_cast<std::uint16_t>(i));
    return copy.Moved(curve, i);
}

// After moves near and far the copy is always the whole refinement, whether it was refined
// whole or updated around the move, and it tells when its count changed; random open and
// closed curves of several sizes, and curves too dense to subdivide, which are their own
// copies; random moves, then moves at both ends, where a closed copy's blocks wrap round, and
// in the middle.
TEST(DrawingCopy, AlwaysEqualsAWholeRefinement) {
    std::mt19937 random(20261212);
    for (const auto& [count, loop] :
         {std::pair{4, false}, std::pair{9, true}, std::pair{35, false}, std::pair{40, true},
          std::pair{1027, false}, std::pair{300, true}, std::pair{32771, false},
          std::pair{32768, true}}) {
        SCOPED_TRACE(std::to_string(count) + (loop ? " closed" : " open"));
        CubicBspline curve = Wavy(count, loop);
        drawing::DrawingCopy copy(TOLERANCE);
        copy.Make(curve);
        ASSERT_EQ(Copy_Difference(copy, curve, TOLERANCE), "");
        std::uniform_int_distribution<int> index(0, count - 1), small(-6, 6), anywhere(-100, 900);
        // Fewer on the curves too dense to subdivide, whose every check copies tens of
        // thousands of points; the moves at the ends and the middle follow on all.
        const int moves = curve.Refined_Count() > CubicBspline::MAX_CONTROLS ? 6 : 80;
        for (int move = 0; move < moves; ++move) {
            const int i = index(random);
            float p[2];
            curve.C(static_cast<std::uint16_t>(i), p);
            const bool far = move % 5 == 0;
            const std::uint16_t before = copy.Curve().Num_Controls();
            const bool resampled =
                Move(curve, copy, i, far ? anywhere(random) : std::floor(p[0]) + small(random),
                     far ? anywhere(random) : std::floor(p[1]) + small(random));
            ASSERT_EQ(Copy_Difference(copy, curve, TOLERANCE), "") << "move " << move;
            EXPECT_EQ(resampled, copy.Curve().Num_Controls() != before) << "move " << move;
        }
        const int middle = count / 2;
        for (const int i :
             {0, 1, 2, middle - 1, middle, middle + 1, count - 3, count - 2, count - 1}) {
            for (const bool far : {false, true}) {
                float p[2];
                curve.C(static_cast<std::uint16_t>(i), p);
                const std::uint16_t before = copy.Curve().Num_Controls();
                const bool resampled =
                    Move(curve, copy, i, far ? anywhere(random) : std::floor(p[0]) + small(random),
                         far ? anywhere(random) : std::floor(p[1]) + small(random));
                ASSERT_EQ(Copy_Difference(copy, curve, TOLERANCE), "")
                    << "point " << i << (far ? " moved far" : " moved near");
                EXPECT_EQ(resampled, copy.Curve().Num_Controls() != before) << "point " << i;
            }
        }
        if (curve.Refined_Count() > CubicBspline::MAX_CONTROLS) {
            EXPECT_EQ(copy.Curve().Num_Controls(), count);
        }
    }
}

// A kink in a straight run of points takes several steps to flatten; moved back into line, one
// step is enough again, and the copy must shrink with it.
TEST(DrawingCopy, ShrinksWhenAKinkIsStraightened) {
    CubicBspline line(2, false);
    for (int i = 0; i < 40; ++i) {
        const float p[2] = {100 + 15.0f * i, i == 20 ? 260.0f : 300.0f};
        line.Append_Control(p);
    }
    drawing::DrawingCopy copy(TOLERANCE);
    copy.Make(line);
    const int kinked = copy.Curve().Num_Controls();
    for (const float y : {270.0f, 290.0f, 300.0f}) {
        Move(line, copy, 20, 400, y);
        EXPECT_EQ(Copy_Difference(copy, line, TOLERANCE), "") << y;
    }
    EXPECT_EQ(copy.Curve().Num_Controls(), 2 * 40 - 3);
    EXPECT_GT(kinked, 2 * 40 - 3);
}

// A copy made anew from another curve of the same count holds that curve's refinement, and
// later moves update it around them from the new curve.
TEST(DrawingCopy, MakeStartsTheCopyAnew) {
    CubicBspline first = Wavy(35, false);
    CubicBspline second = Wavy(35, false);
    const float p[2] = {400, 50};
    second.Set_Control(p, 17);
    drawing::DrawingCopy copy(TOLERANCE);
    copy.Make(first);
    copy.Make(second);
    EXPECT_EQ(Copy_Difference(copy, second, TOLERANCE), "");
    Move(second, copy, 30, 700, 300);
    EXPECT_EQ(Copy_Difference(copy, second, TOLERANCE), "");
}

// Every sample that a block of samples draws its lines through lies within the bounds that
// drawing culls the block by, also where the copy has long segments: random points with runs
// set far apart along a line, open and closed, and a curve so dense that its copy is
// subdivided only once. Computed apart from the caches: the convex hull property, sample by
// sample.
TEST(DrawingCopy, BlockBoundsHoldEverySampleTheyDraw) {
    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> x(0, 800), y(0, 600), far(600, 2500);
    std::vector<CubicBspline> curves;
    for (const auto& [count, loop] :
         {std::pair{8, false}, std::pair{8, true}, std::pair{300, false}, std::pair{300, true}}) {
        CubicBspline curve(2, loop);
        for (int i = 0; i < count; ++i) {
            const float p[2] = {x(random), y(random)};
            curve.Append_Control(p);
        }
        curves.push_back(curve);
    }
    curves.push_back(Wavy(16387, false));
    for (CubicBspline& curve : curves) {
        // Runs of a few points stretched far along a line.
        std::uniform_int_distribution<int> start(0, curve.Num_Controls() - 4);
        for (int run = 0; run < 3; ++run) {
            const int first = start(random);
            float p[2];
            curve.C(static_cast<std::uint16_t>(first), p);
            const float step = far(random);
            for (int k = 1; k <= 3; ++k) {
                const float q[2] = {p[0] + k * step, p[1]};
                curve.Set_Control(q, static_cast<std::uint16_t>(first + k));
            }
        }
        drawing::DrawingCopy copy(TOLERANCE);
        copy.Make(curve);
        const CubicBspline& refined = copy.Curve();
        const std::int32_t last = drawing::DrawingCopy::Last_Sample(refined);
        const std::int32_t block = drawing::DrawingCopy::SAMPLE_BLOCK;
        SCOPED_TRACE(std::to_string(curve.Num_Controls()) + (curve.Loop() ? " closed" : " open"));
        for (std::int32_t b = 0; b * block + 1 <= last; ++b) {
            const drawing::Bounds bounds = drawing::DrawingCopy::Sample_Block_Bounds(refined, b);
            for (std::int32_t i = b * block; i <= std::min(last, b * block + block); ++i) {
                float p[2];
                refined.EvaluatePoint(drawing::DrawingCopy::Sample(i), p);
                // Rounding may put a sample a hair outside; drawing adds pixels of margin.
                const float slack = 0.01f + 1e-5f * (std::fabs(p[0]) + std::fabs(p[1]));
                ASSERT_TRUE(p[0] >= bounds.left - slack && p[1] >= bounds.top - slack &&
                            p[0] <= bounds.right + slack && p[1] <= bounds.bottom + slack)
                    << "block " << b << ", sample " << i << " at (" << p[0] << ", " << p[1] << ")";
            }
        }
    }
}

// Samples lie just below each knot, still inside the segment that ends there, also where
// subtracting the step in single precision would round back onto the knot.
TEST(DrawingCopy, SamplesLieJustBelowEachKnot) {
    EXPECT_EQ(drawing::DrawingCopy::Sample(0), 0.0f);
    for (const int i : {1, 2, 1000, 32768, 32769, 65535}) {
        const float t = drawing::DrawingCopy::Sample(i);
        EXPECT_LT(t, static_cast<float>(i)) << i;
        EXPECT_GE(t, static_cast<float>(i) - 0.001f - 0.01f) << i;
    }
    // From knot 32768 on, the sample is the closest float below the knot.
    for (int i = 32768; i <= CubicBspline::MAX_CONTROLS; ++i) {
        const float knot = static_cast<float>(i);
        ASSERT_EQ(drawing::DrawingCopy::Sample(i), std::nextafter(knot, 0.0f)) << i;
    }
}

} // namespace
