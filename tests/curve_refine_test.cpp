// Subdivision refinement of CubicBspline: Refine, Within_Tolerance and Refine_Tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "curve/CubicBspline.h"
#include "curve_testing.h"

namespace {

const char* const REFINE_ERROR = "CubicBspline::Refine - Too many control points";
const char* const APPEND_ERROR = "CubicBspline::Append_Control - Too many control points";

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();
// The tolerance the editor draws with.
constexpr float DRAWING_TOLERANCE = 0.5f;

const Points COLLINEAR_EVEN = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};

// A target that differs from every source below in dim, loop and points.
CubicBspline Other_Target() { return Make_Curve({{1, 2, 3}, {4, 5, 6}}, true, 3); }

// A curve of `count` one-coordinate points with the values 0, 1, 2, ...
CubicBspline Counting_Curve(std::int32_t count, bool loop) {
    std::vector<float> values(count);
    std::vector<const float*> source(count);
    for (std::int32_t i = 0; i < count; ++i) {
        values[i] = static_cast<float>(i);
        source[i] = &values[i];
    }
    return CubicBspline(1, static_cast<std::uint16_t>(count), source.data(), loop);
}

CubicBspline Refined(const CubicBspline& source) {
    CubicBspline target = Other_Target();
    source.Refine(&target);
    return target;
}

// The chain of refinements of `source`: element k is k steps on from it.
std::vector<CurveState> Refinement_Chain(const CubicBspline& source, int steps) {
    std::vector<CurveState> chain{State_Of(source)};
    CubicBspline curve = source;
    for (int k = 0; k < steps; ++k) {
        curve.Refine(&curve);
        chain.push_back(State_Of(curve));
    }
    return chain;
}

struct RefineCase {
    const char* name;
    Points source;
    bool loop;
    Points expected;
};

const RefineCase REFINE_CASES[] = {
    {"start curve",
     START_POINTS,
     false,
     {{200, 300}, {250, 375}, {400, 300}, {550, 225}, {600, 300}}},
    {"closed square",
     SQUARE_POINTS,
     true,
     {{50, 0},
      {87.5, 12.5},
      {100, 50},
      {87.5, 87.5},
      {50, 100},
      {12.5, 87.5},
      {0, 50},
      {12.5, 12.5}}},
    {"open of three", {{0, 0}, {8, 0}, {8, 16}}, false, {{4, 0}, {7, 2}, {8, 8}}},
    {"open of two", {{0, 0}, {8, 4}}, false, {{4, 2}}},
    // An open curve of fewer than two points has no edge to split.
    {"open of one", {{1, 2}}, false, {}},
    {"open empty", {}, false, {}},
    {"closed of one", {{1, 2}}, true, {{1, 2}, {1, 2}}},
    {"closed empty", {}, true, {}},
};

// Into another target and into itself: the same points, with the source's dim and loop.
TEST(CurveRefine, Values) {
    for (const RefineCase& test : REFINE_CASES) {
        SCOPED_TRACE(test.name);
        const CubicBspline source = Make_Curve(test.source, test.loop);
        const CurveState expected{2, test.loop, test.expected};
        EXPECT_EQ(State_Of(Refined(source)), expected);
        EXPECT_EQ(State_Of(source), (CurveState{2, test.loop, test.source}));

        CubicBspline self = source;
        self.Refine(&self);
        EXPECT_EQ(State_Of(self), expected);
        EXPECT_EQ(source.Refined_Count(), static_cast<std::int32_t>(test.expected.size()));
    }
}

// A separate target that already holds as many points of the same size takes the new values
// in its own arrays: every value, and the source's loop, must still be written.
TEST(CurveRefine, IntoATargetOfTheSameSizeOverwritesEveryValue) {
    for (const RefineCase& test : REFINE_CASES) {
        if (test.expected.empty())
            continue;
        SCOPED_TRACE(test.name);
        const CubicBspline source = Make_Curve(test.source, test.loop);
        CubicBspline target = Make_Curve(Points(test.expected.size(), {-7, 9}), !test.loop);
        source.Refine(&target);
        EXPECT_EQ(State_Of(target), (CurveState{2, test.loop, test.expected}));
    }

    // The same for the last polygon of a tolerance-driven refinement.
    const CubicBspline start = Make_Curve(START_POINTS, false);
    const std::vector<CurveState> chain = Refinement_Chain(start, 5);
    CubicBspline target = Make_Curve(Points(chain.back().points.size(), {-7, 9}), true);
    start.Refine_Tolerance(&target, DRAWING_TOLERANCE);
    EXPECT_EQ(State_Of(target), chain.back());
}

// The refined curve is the source curve at half the parameter.
TEST(CurveRefine, DocumentedCurveValues) {
    const struct {
        const char* name;
        Points source;
        bool loop;
        float t;
        Point expected;
    } cases[] = {
        {"start at 0", START_POINTS, false, 0, {266.66666f, 350}},
        {"start at 0.5", START_POINTS, false, 0.5f, {400, 300}},
        {"square at 3.5", SQUARE_POINTS, true, 3.5f, {50, 4.1666665f}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CubicBspline refined = Refined(Make_Curve(test.source, test.loop));
        float out[2];
        refined.EvaluatePoint(2 * test.t, out);
        EXPECT_FLOAT_EQ(out[0], test.expected[0]);
        EXPECT_FLOAT_EQ(out[1], test.expected[1]);
    }
}

TEST(CurveRefine, RefinedCount) {
    const struct {
        std::int32_t count;
        bool loop;
        std::int32_t expected;
    } cases[] = {
        {0, false, 0}, {1, false, 0},         {2, false, 1},         {3, false, 3},
        {4, false, 5}, {32769, false, 65535}, {32770, false, 65537}, {0, true, 0},
        {1, true, 2},  {32767, true, 65534},  {32768, true, 65536},  {65535, true, 131070},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CubicBspline::Refined_Count(test.count, test.loop), test.expected)
            << test.count << (test.loop ? " closed" : " open");
}

// For random curves of several sizes and dims, the refined curve at 2t is the source at t, and
// its derivative there is half the source's (the parameter runs twice as fast).
TEST(CurveRefine, RefinedCurveAtTwiceTheParameterIsTheSource) {
    constexpr unsigned SEED = 20240611;
    constexpr float COORDINATE_RANGE = 1000.0f;
    constexpr int PARAMETERS_PER_CURVE = 25;
    // Allowed error, relative to the largest coordinate of the curve.
    constexpr float RELATIVE_TOLERANCE = 1e-5f;
    const std::uint16_t sizes[] = {4, 5, 7, 12, 40};

    std::mt19937 random(SEED);
    std::uniform_real_distribution<float> coordinate(-COORDINATE_RANGE, COORDINATE_RANGE);
    for (const bool loop : {false, true}) {
        for (const std::uint16_t size : sizes) {
            for (std::uint16_t dim = 1; dim <= 4; ++dim) {
                SCOPED_TRACE(std::to_string(size) + " points of dim " + std::to_string(dim) +
                             (loop ? " closed" : " open"));
                Points points(size, Point(dim));
                float largest = 0;
                for (Point& p : points)
                    for (float& x : p) {
                        x = coordinate(random);
                        largest = std::max(largest, std::fabs(x));
                    }
                const CubicBspline source = Make_Curve(points, loop, dim);
                const CubicBspline refined = Refined(source);
                const float segments = static_cast<float>(loop ? size : size - 3);
                std::uniform_real_distribution<float> parameter(0, segments);
                const float allowed = RELATIVE_TOLERANCE * largest;

                for (int sample = 0; sample < PARAMETERS_PER_CURVE; ++sample) {
                    // Every knot, then random parameters; a closed curve also past one period.
                    const float t = sample < segments ? static_cast<float>(sample)
                                                      : parameter(random) * (loop ? 2 : 1);
                    Point at_t(dim), at_2t(dim), slope_t(dim), slope_2t(dim);
                    source.EvaluatePoint(t, at_t.data());
                    refined.EvaluatePoint(2 * t, at_2t.data());
                    source.EvaluateDerivative(t, slope_t.data());
                    refined.EvaluateDerivative(2 * t, slope_2t.data());
                    for (std::uint16_t q = 0; q < dim; ++q) {
                        EXPECT_NEAR(at_2t[q], at_t[q], allowed) << "t " << t;
                        EXPECT_NEAR(slope_2t[q], slope_t[q] / 2, allowed) << "t " << t;
                    }
                }
            }
        }
    }
}

struct FlatnessCase {
    const char* name;
    Points points;
    bool loop;
    float tol;
    bool within;
};

const FlatnessCase FLATNESS_CASES[] = {
    {"distance equal to tolerance", {{0, 0}, {1, 1}, {2, 0}}, false, 1.0f, true},
    {"distance just over tolerance", {{0, 0}, {1, 1}, {2, 0}}, false, 0.999f, false},
    {"negative tolerance, equal", {{0, 0}, {1, 1}, {2, 0}}, false, -1.0f, true},
    {"negative tolerance, over", {{0, 0}, {1, 1}, {2, 0}}, false, -0.999f, false},
    {"collinear beyond the end", {{0, 0}, {5, 0}, {2, 0}}, false, 0.0f, true},
    {"coinciding ends", {{0, 0}, {100, 100}, {0, 0}}, false, 0.0f, true},
    // The second triple bends by 1 / sqrt(2).
    {"later triple bent", {{0, 0}, {1, 0}, {2, 0}, {3, 2}}, false, 0.5f, false},
    // Each corner of the square lies 50 * sqrt(2) = 70.71 from the chord across it.
    {"closed square, loose", SQUARE_POINTS, true, 70.8f, true},
    {"closed square, tight", SQUARE_POINTS, true, 70.7f, false},
    {"open empty", {}, false, 0.0f, true},
    {"open of one", {{0, 0}}, false, 0.0f, true},
    {"open of two", {{0, 0}, {3, 7}}, false, 0.0f, true},
    {"closed of one", {{0, 0}}, true, 0.0f, true},
    {"closed of two", {{0, 0}, {3, 7}}, true, 0.0f, true},
    // The distance comes out NaN, and only a distance greater than the tolerance fails.
    {"NaN coordinate", {{0, 0}, {NOT_A_NUMBER, 1}, {2, 0}}, false, 0.0f, true},
};

TEST(CurveFlatness, WithinTolerance) {
    for (const FlatnessCase& test : FLATNESS_CASES) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Make_Curve(test.points, test.loop).Within_Tolerance(test.tol), test.within);
    }
}

// The starting curve's polygon flattens fourfold with each step: its largest distance of a
// middle point from the line through its neighbours is 300 before any step, then 75, 18.75,
// 4.6875, 1.171875 and 0.29296875, the first below the drawing tolerance.
TEST(CurveFlatness, StartingCurveFlattensFourfoldPerStep) {
    const struct {
        int steps;
        std::uint16_t count;
        float distance;
    } cases[] = {{0, 4, 300},     {1, 5, 75},        {2, 7, 18.75},
                 {3, 11, 4.6875}, {4, 19, 1.171875}, {5, 35, 0.29296875}};
    constexpr float MARGIN = 1e-4f;
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.steps) + " steps");
        CubicBspline curve = Make_Curve(START_POINTS, false);
        for (int k = 0; k < test.steps; ++k)
            curve.Refine(&curve);
        EXPECT_EQ(curve.Num_Controls(), test.count);
        EXPECT_TRUE(curve.Within_Tolerance(test.distance * (1 + MARGIN)));
        EXPECT_FALSE(curve.Within_Tolerance(test.distance * (1 - MARGIN)));
        EXPECT_EQ(curve.Within_Tolerance(DRAWING_TOLERANCE), test.steps == 5);
    }
}

struct ToleranceCase {
    const char* name;
    Points source;
    bool loop;
    float tol;
    int steps;
};

const ToleranceCase TOLERANCE_CASES[] = {
    {"start curve", START_POINTS, false, DRAWING_TOLERANCE, 5},
    {"closed square", SQUARE_POINTS, true, DRAWING_TOLERANCE, 4},
    // Already flat, yet always one step.
    {"collinear even points", COLLINEAR_EVEN, false, DRAWING_TOLERANCE, 1},
    // A NaN tolerance is met at once: no squared distance is greater than NaN.
    {"NaN tolerance", START_POINTS, false, NOT_A_NUMBER, 1},
};

// The target is the source refined just as often as needed: the step before was not within.
TEST(CurveRefineTolerance, StopsAtFirstStepWithinTolerance) {
    for (const ToleranceCase& test : TOLERANCE_CASES) {
        SCOPED_TRACE(test.name);
        const CubicBspline source = Make_Curve(test.source, test.loop);
        const std::vector<CurveState> chain = Refinement_Chain(source, test.steps);
        CubicBspline target = Other_Target();
        source.Refine_Tolerance(&target, test.tol);
        EXPECT_EQ(State_Of(target), chain.back());
        EXPECT_EQ(State_Of(source), chain.front());
        if (test.steps > 1) {
            EXPECT_FALSE(
                Make_Curve(chain[test.steps - 1].points, test.loop).Within_Tolerance(test.tol));
        }

        CubicBspline self = source;
        self.Refine_Tolerance(&self, test.tol);
        EXPECT_EQ(State_Of(self), chain.back());
    }
}

TEST(CurveRefineTolerance, DocumentedCounts) {
    const CubicBspline start = Make_Curve(START_POINTS, false);
    const CubicBspline square = Make_Curve(SQUARE_POINTS, true);
    const CubicBspline collinear = Make_Curve(COLLINEAR_EVEN, false);
    CubicBspline target(2, true);
    start.Refine_Tolerance(&target, DRAWING_TOLERANCE);
    EXPECT_EQ(target.Num_Controls(), 35);
    square.Refine_Tolerance(&target, DRAWING_TOLERANCE);
    EXPECT_EQ(target.Num_Controls(), 64);
    collinear.Refine_Tolerance(&target, DRAWING_TOLERANCE);
    EXPECT_EQ(target.Num_Controls(), 5);
}

// Tolerances and coordinates that are never met still end: the target is a refinement of the
// source that is within tolerance, or that one more step would not fit, or not grow.
TEST(CurveRefineTolerance, AlwaysEnds) {
    const struct {
        const char* name;
        Points source;
        bool loop;
        float tol;
    } cases[] = {
        {"open, zero tolerance", START_POINTS, false, 0.0f},
        {"closed, zero tolerance", SQUARE_POINTS, true, 0.0f},
        {"infinite coordinates", {{0, 0}, {INFINITE, 0}, {0, -INFINITE}, {1, 1}}, false, 0.0f},
        {"NaN coordinates", {{0, 0}, {NOT_A_NUMBER, 1}, {2, 0}, {3, 3}}, true, 0.0f},
        // Found by search: refining this triple (always 3 points again) keeps it bent for
        // ever in single precision.
        {"open triple that never flattens",
         {{-0x1.3ab5f4p+9f, 0x1.cdca6p+8f},
          {-0x1.cf30ep+6f, 0x1.ca67ap+7f},
          {-0x1.3aaeaep+9f, -0x1.9fbe08p+7f}},
         false,
         0.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CubicBspline source = Make_Curve(test.source, test.loop);
        CubicBspline target = Other_Target();
        source.Refine_Tolerance(&target, test.tol);

        const std::int32_t next = target.Refined_Count();
        EXPECT_TRUE(target.Within_Tolerance(test.tol) || next > CubicBspline::MAX_CONTROLS ||
                    next <= target.Num_Controls());
        CubicBspline step = source;
        step.Refine(&step);
        while (step.Num_Controls() < target.Num_Controls())
            step.Refine(&step);
        EXPECT_EQ(State_Of(target), State_Of(step));
    }
}

TEST(CurveRefineTolerance, ZeroToleranceStopsBelowTheLimit) {
    const struct {
        Points source;
        bool loop;
        std::uint16_t count;
    } cases[] = {
        // 4 -> 5 -> 7 -> ... -> 32771; one more step would need 65539.
        {START_POINTS, false, 32771},
        // 4 -> 8 -> ... -> 32768; one more step would need 65536.
        {SQUARE_POINTS, true, 32768},
    };
    for (const auto& test : cases) {
        CubicBspline target(2, false);
        Make_Curve(test.source, test.loop).Refine_Tolerance(&target, 0.0f);
        EXPECT_EQ(target.Num_Controls(), test.count);
    }
}

// Refine throws when the new count would not fit, and leaves source and target as they were.
TEST(CurveLimits, RefineRefusesPastTheLimit) {
    const struct {
        std::int32_t count;
        bool loop;
        bool fits;
    } cases[] = {
        {32767, true, true},
        {32768, true, false},
        {32769, false, true},
        {32770, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.count) + (test.loop ? " closed" : " open"));
        CubicBspline source = Counting_Curve(test.count, test.loop);
        const CurveState before = State_Of(source);
        CubicBspline target = Other_Target();
        if (test.fits) {
            source.Refine(&target);
            EXPECT_EQ(target.Num_Controls(), source.Refined_Count());
            continue;
        }
        EXPECT_EQ(Thrown_Message([&] { source.Refine(&target); }), REFINE_ERROR);
        EXPECT_EQ(State_Of(target), State_Of(Other_Target()));
        EXPECT_EQ(Thrown_Message([&] { source.Refine(&source); }), REFINE_ERROR);
        EXPECT_EQ(Thrown_Message([&] { source.Refine_Tolerance(&target, 1.0f); }), REFINE_ERROR);
        EXPECT_EQ(State_Of(target), State_Of(Other_Target()));
        EXPECT_EQ(State_Of(source), before);
    }
}

// An open curve of 32769 points refines to exactly 65535, the largest count there is: the step
// is taken, into a new target and into one of that very size alike.
TEST(CurveLimits, AnOpenStepToExactlyTheLimitIsTaken) {
    const CubicBspline source = Counting_Curve(32769, false);
    // The points 0, 1, 2, ... refine to 0.5, 1, 1.5, ...: edge points halfway, vertex points
    // on the old ones.
    Points expected(CubicBspline::MAX_CONTROLS);
    for (std::size_t j = 0; j < expected.size(); ++j)
        expected[j] = {0.5f * static_cast<float>(j + 1)};
    const CurveState refined{1, false, expected};

    CubicBspline fresh = Other_Target();
    source.Refine(&fresh);
    EXPECT_EQ(State_Of(fresh), refined);
    CubicBspline same_size = Counting_Curve(CubicBspline::MAX_CONTROLS, true);
    source.Refine(&same_size);
    EXPECT_EQ(State_Of(same_size), refined);

    // Refine_Tolerance takes that step too when the polygon is still bent: a zigzag of 16386
    // points goes to 32769 and then to 65535 points, and stops only there.
    Points zigzag(16386);
    for (std::size_t i = 0; i < zigzag.size(); ++i)
        zigzag[i] = {static_cast<float>(i), i % 2 == 0 ? 0.0f : 100.0f};
    CubicBspline target = Other_Target();
    Make_Curve(zigzag, false).Refine_Tolerance(&target, 0.0f);
    EXPECT_EQ(target.Num_Controls(), CubicBspline::MAX_CONTROLS);
}

TEST(CurveLimits, AppendRefusesPastTheLimit) {
    const float p = -1;
    CubicBspline curve = Counting_Curve(CubicBspline::MAX_CONTROLS - 1, false);
    curve.Append_Control(&p);
    const CurveState full = State_Of(curve);
    EXPECT_EQ(curve.Num_Controls(), CubicBspline::MAX_CONTROLS);
    EXPECT_EQ(full.points.back(), Point{-1});
    EXPECT_EQ(Thrown_Message([&] { curve.Append_Control(&p); }), APPEND_ERROR);
    EXPECT_EQ(State_Of(curve), full);
}

} // namespace
