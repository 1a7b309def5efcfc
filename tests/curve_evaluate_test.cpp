// Point and derivative evaluation of CubicBspline.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "curve/CubicBspline.h"
#include "curve_testing.h"

namespace {

// Both EvaluatePoint and EvaluateDerivative must throw exactly this text, so the derivative path
// reports its rejection under the point method's name.
const char* const PARAMETER_ERROR = "CubicBspline::EvaluatePoint - Parameter value out of range";

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();
// The first float whose floor does not fit a signed 32-bit int, and the last one below it.
constexpr float PAST_INT32 = 2147483648.0f;
// 2147483520 is a multiple of 4, so on the closed four-point square it lands on the same point as
// t = 0, just as 2e9 does.
constexpr float LAST_BELOW_INT32 = 2147483520.0f;

// A closed curve of one point is that point at every t and has zero slope. THREE_POINTS gives a
// closed curve of period 3, or an open one with no segment at all.
const Points ONE_POINT = {{7, -3}};
const Points THREE_POINTS = {{0, 0}, {30, 0}, {0, 60}};

enum class Kind { POINT, DERIVATIVE };

// Lets one table of cases drive both evaluation methods.
void Evaluate(const CubicBspline& curve, Kind kind, float t, float* out) {
    if (kind == Kind::POINT)
        curve.EvaluatePoint(t, out);
    else
        curve.EvaluateDerivative(t, out);
}

struct ValueCase {
    const char* name;
    Points points;
    bool loop;
    Kind kind;
    float t;
    Point expected;
};

// The square has four points, so its closed parameter repeats every 4. The values 4, 2e9 and
// LAST_BELOW_INT32 are all multiples of 4 and must give the value at 0. The open start curve has
// four points and so only one segment, on [0, 1).
const ValueCase VALUE_CASES[] = {
    {"start at 0", START_POINTS, false, Kind::POINT, 0.0f, {266.66666f, 350}},
    {"start at -0", START_POINTS, false, Kind::POINT, -0.0f, {266.66666f, 350}},
    {"start at 0.5", START_POINTS, false, Kind::POINT, 0.5f, {400, 300}},
    {"start slope at 0", START_POINTS, false, Kind::DERIVATIVE, 0.0f, {200, 0}},
    {"start slope at 0.5", START_POINTS, false, Kind::DERIVATIVE, 0.5f, {300, -150}},
    {"square at 0", SQUARE_POINTS, true, Kind::POINT, 0.0f, {83.333336f, 16.666666f}},
    {"square at 4", SQUARE_POINTS, true, Kind::POINT, 4.0f, {83.333336f, 16.666666f}},
    {"square at 3.5", SQUARE_POINTS, true, Kind::POINT, 3.5f, {50, 4.1666665f}},
    {"square slope at 0", SQUARE_POINTS, true, Kind::DERIVATIVE, 0.0f, {50, 50}},
    {"square at 2e9", SQUARE_POINTS, true, Kind::POINT, 2e9f, {83.333336f, 16.666666f}},
    {"square at last below 2^31",
     SQUARE_POINTS,
     true,
     Kind::POINT,
     LAST_BELOW_INT32,
     {83.333336f, 16.666666f}},
    // 2e9 leaves 2 over a multiple of 3: the curve at 2, (0 + 4 * 0 + 30) / 6, (60 + 0) / 6.
    {"three closed at 2e9", THREE_POINTS, true, Kind::POINT, 2e9f, {5, 10}},
    {"one closed at 0", ONE_POINT, true, Kind::POINT, 0.0f, {7, -3}},
    {"one closed at 7.75", ONE_POINT, true, Kind::POINT, 7.75f, {7, -3}},
    {"one closed slope", ONE_POINT, true, Kind::DERIVATIVE, 7.75f, {0, 0}},
};

// Whatever `out` held before does not matter.
TEST(CurveEvaluate, Values) {
    for (const ValueCase& test : VALUE_CASES) {
        SCOPED_TRACE(test.name);
        const CubicBspline curve = Make_Curve(test.points, test.loop);
        // Both buffers are evaluated into. `filled` starts with NaN and a huge value, which the
        // method must overwrite completely.
        float zeroed[2] = {0, 0};
        float filled[2] = {NOT_A_NUMBER, 1e30f};
        Evaluate(curve, test.kind, test.t, zeroed);
        Evaluate(curve, test.kind, test.t, filled);
        for (int q = 0; q < 2; ++q) {
            EXPECT_FLOAT_EQ(zeroed[q], test.expected[q]) << "coordinate " << q;
            // EXPECT_EQ, not EXPECT_FLOAT_EQ, demands that the two runs agree bit for bit. Only
            // the zeroed run is compared against the expected value with a float tolerance.
            EXPECT_EQ(filled[q], zeroed[q]) << "coordinate " << q;
        }
    }
}

// Four open points give one segment, so 1.0 is already rejected and 0.999 is as close to the end
// as the test goes.
TEST(CurveEvaluate, OpenRangeEndsJustBeforeLastKnot) {
    const CubicBspline curve = Make_Curve(START_POINTS, false);
    float out[2];
    curve.EvaluatePoint(0.999f, out);
    // Close to the end of the curve, (P1 + 4 P2 + P3) / 6.
    EXPECT_NEAR(out[0], 533.33333f, 1.0f);
    // The tolerance of 1 covers the 0.001 of parameter left before the end.
    EXPECT_NEAR(out[1], 250.0f, 1.0f);
}

// Point i of an open curve shapes only segments i - 3 to i. The editor's starting curve after
// three subdivision steps has 11 points and 8 segments; moving point 5, at (400, 300), up to
// (400, 170) changes segments 2 to 5 and leaves 0, 1, 6 and 7 exactly as they were.
TEST(CurveEvaluate, MovingOnePointChangesOnlyItsFourSegments) {
    CubicBspline before = Make_Curve(START_POINTS, false);
    for (int step = 0; step < 3; ++step)
        before.Refine(&before);
    // Index 5 and the count of 8 segments (11 - 3) below both depend on this count, so the test
    // stops if refinement gives a different number.
    ASSERT_EQ(before.Num_Controls(), 11);
    float moved[2];
    before.C(5, moved);
    ASSERT_EQ(Point(moved, moved + 2), (Point{400, 300}));
    moved[1] = 170;
    // `after` is a copy, so the move leaves `before` as it was.
    CubicBspline after = before;
    after.Set_Control(moved, 5);

    for (int segment = 0; segment < 8; ++segment) {
        const bool shaped_by_5 = segment >= 2 && segment <= 5;
        for (const float u : {0.25f, 0.5f, 0.75f}) {
            // Samples inside each segment only, away from the knots that segments share.
            const float t = static_cast<float>(segment) + u;
            float old_point[2], new_point[2];
            before.EvaluatePoint(t, old_point);
            after.EvaluatePoint(t, new_point);
            // Exact equality: a segment that point 5 does not shape must come out bit-identical.
            const bool same = old_point[0] == new_point[0] && old_point[1] == new_point[1];
            EXPECT_EQ(same, !shaped_by_5) << "t " << t;
        }
    }
}

struct RejectCase {
    const char* name;
    Points points;
    bool loop;
    float t;
};

// An open curve of n points covers [0, n - 3), so three points or none give no segment. A closed
// curve rejects even the smallest negative denormal, and 2^31 itself, though LAST_BELOW_INT32 is
// accepted.
const RejectCase REJECT_CASES[] = {
    {"open at end of range", START_POINTS, false, 1.0f},
    {"open far past range", START_POINTS, false, 1e6f},
    {"open of three points", THREE_POINTS, false, 0.0f},
    {"open empty", {}, false, 0.0f},
    {"negative", START_POINTS, false, -0.5f},
    {"closed negative", SQUARE_POINTS, true, -0.5f},
    {"closed tiny negative", SQUARE_POINTS, true, -std::numeric_limits<float>::denorm_min()},
    {"closed minus infinity", SQUARE_POINTS, true, -INFINITE},
    {"NaN", START_POINTS, false, NOT_A_NUMBER},
    {"closed NaN", SQUARE_POINTS, true, NOT_A_NUMBER},
    {"closed 2^31", SQUARE_POINTS, true, PAST_INT32},
    {"closed 3e9", SQUARE_POINTS, true, 3e9f},
    {"closed infinity", SQUARE_POINTS, true, INFINITE},
    {"closed empty", {}, true, 0.0f},
};

// Both methods reject with the same message and leave `out` unwritten.
TEST(CurveEvaluate, RejectsParametersThatNameNoSegment) {
    for (const RejectCase& test : REJECT_CASES) {
        for (const Kind kind : {Kind::POINT, Kind::DERIVATIVE}) {
            SCOPED_TRACE(std::string(test.name) +
                         (kind == Kind::POINT ? " (point)" : " (derivative)"));
            const CubicBspline curve = Make_Curve(test.points, test.loop);
            float out[2] = {-1, -2};
            EXPECT_EQ(Thrown_Message([&] { Evaluate(curve, kind, test.t, out); }), PARAMETER_ERROR);
            EXPECT_EQ(out[0], -1);
            EXPECT_EQ(out[1], -2);
        }
    }
}

} // namespace
