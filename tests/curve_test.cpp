// Control-point store of CubicBspline, and GenericException.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "curve/CubicBspline.h"
#include "curve_testing.h"

namespace {

// Set_Control and Delete_Control say "Posn" where C says "Index". The tests compare the whole
// text, so each message must stay exactly as written.
const char* const C_ERROR = "CubicBspline::C - Index out of range";
const char* const SET_ERROR = "CubicBspline::Set_Control - Posn out of range";
const char* const DELETE_ERROR = "CubicBspline::Delete_Control - Posn out of range";

// A value no operation of these tests ever produces: shows that an array was not written.
constexpr float UNTOUCHED = -12345.0f;

CubicBspline Appended_Start_Curve() {
    CubicBspline curve(2, false);
    for (const Point& p : START_POINTS)
        curve.Append_Control(p.data());
    return curve;
}

TEST(CurveStore, NewCurveIsEmpty) {
    const CubicBspline curve(2, false);
    EXPECT_EQ(curve.Num_Controls(), 0);
    EXPECT_EQ(curve.Dim(), 2);
    EXPECT_FALSE(curve.Loop());
    EXPECT_TRUE(CubicBspline(3, true).Loop());
}

TEST(CurveStore, AppendKeepsOrderAndValues) {
    const CubicBspline curve = Appended_Start_Curve();
    EXPECT_EQ(curve.Num_Controls(), 4);
    EXPECT_EQ(Points_Of(curve), START_POINTS);
}

// Every range error: the exact message, and neither the curve nor `out` is changed.
struct RangeCase {
    const char* name;
    std::size_t count; // first points of START_POINTS in the curve
    // For C the array receives the point, for Set_Control it supplies the new point, and
    // Delete_Control ignores it.
    std::function<void(CubicBspline&, float*)> operation;
    const char* message;
};

// 65535 is the value -1 takes in 16 bits. Since at most MAX_CONTROLS (65535) points fit, no curve
// has that index; the largest valid one is 65534. "Delete past end" uses a three-point curve, so
// index 3 is one past its end.
const RangeCase RANGE_CASES[] = {
    {"C on empty", 0, [](CubicBspline& c, float* out) { c.C(0, out); }, C_ERROR},
    {"C past end", 4, [](CubicBspline& c, float* out) { c.C(4, out); }, C_ERROR},
    {"C of -1", 4, [](CubicBspline& c, float* out) { c.C(65535, out); }, C_ERROR},
    {"Set on empty", 0, [](CubicBspline& c, float* p) { c.Set_Control(p, 0); }, SET_ERROR},
    {"Set past end", 4, [](CubicBspline& c, float* p) { c.Set_Control(p, 4); }, SET_ERROR},
    {"Set of -1", 4, [](CubicBspline& c, float* p) { c.Set_Control(p, 65535); }, SET_ERROR},
    {"Delete on empty", 0, [](CubicBspline& c, float*) { c.Delete_Control(0); }, DELETE_ERROR},
    {"Delete past end", 3, [](CubicBspline& c, float*) { c.Delete_Control(3); }, DELETE_ERROR},
    {"Delete of -1", 4, [](CubicBspline& c, float*) { c.Delete_Control(65535); }, DELETE_ERROR},
};

TEST(CurveStore, RangeErrorsThrowAndChangeNothing) {
    for (const RangeCase& test : RANGE_CASES) {
        SCOPED_TRACE(test.name);
        const Points points(START_POINTS.begin(), START_POINTS.begin() + test.count);
        CubicBspline curve = Make_Curve(points, false);
        // The UNTOUCHED fill shows that a failing C leaves `out` unwritten, and that a failing
        // Set_Control does not write back into its source.
        float array[2] = {UNTOUCHED, UNTOUCHED};
        EXPECT_EQ(Thrown_Message([&] { test.operation(curve, array); }), test.message);
        EXPECT_EQ(Points_Of(curve), points);
        EXPECT_EQ(array[0], UNTOUCHED);
        EXPECT_EQ(array[1], UNTOUCHED);
    }
}

TEST(CurveStore, SetReplacesOnlyItsPoint) {
    CubicBspline curve = Appended_Start_Curve();
    const float p[2] = {1.5f, -2.25f};
    curve.Set_Control(p, 3);
    Points expected = START_POINTS;
    expected[3] = {1.5f, -2.25f};
    EXPECT_EQ(Points_Of(curve), expected);
}

TEST(CurveStore, DeleteMovesLaterPointsDown) {
    CubicBspline curve = Appended_Start_Curve();
    // Deleting index 1 shifts points 2 and 3 down to 1 and 2. The next delete of index 2 therefore
    // removes what was START_POINTS[3].
    curve.Delete_Control(1);
    EXPECT_EQ(Points_Of(curve), (Points{START_POINTS[0], START_POINTS[2], START_POINTS[3]}));
    curve.Delete_Control(2);
    EXPECT_EQ(Points_Of(curve), (Points{START_POINTS[0], START_POINTS[2]}));
}

TEST(CurveStore, EmptiedCurveTakesNewPoints) {
    CubicBspline curve = Appended_Start_Curve();
    // Always deleting index 0 empties the curve after four calls, one per appended point.
    for (int i = 0; i < 4; ++i)
        curve.Delete_Control(0);
    EXPECT_EQ(curve.Num_Controls(), 0);
    curve.Append_Control(START_POINTS[2].data());
    EXPECT_EQ(Points_Of(curve), (Points{START_POINTS[2]}));
}

TEST(CurveStore, CallerArraysAreNotKept) {
    CubicBspline curve(2, false);
    // Trace: {1, 2} is appended, then {9, 2}, then Set_Control makes point 1 {9, 9}. Neither the
    // later p[0] = 7 nor out[0] = 5 may reach the curve.
    float p[2] = {1, 2};
    curve.Append_Control(p);
    p[0] = 9;
    curve.Append_Control(p);
    p[1] = 9;
    curve.Set_Control(p, 1);
    p[0] = 7;
    float out[2];
    curve.C(0, out);
    out[0] = 5;
    EXPECT_EQ(Points_Of(curve), (Points{{1, 2}, {9, 9}}));
}

TEST(CurveStore, ConstructorFromPartsCopiesDeeply) {
    Points source = START_POINTS;
    const std::unique_ptr<CubicBspline> curve =
        std::make_unique<CubicBspline>(Make_Curve(source, true));
    // Changing the source points after construction must not show in the curve.
    source[0][0] = -1;
    EXPECT_EQ(State_Of(*curve), (CurveState{2, true, START_POINTS}));

    // A count of 0 with a null array still keeps the given dim 4 and the closed flag.
    const CubicBspline empty(4, 0, nullptr, true);
    EXPECT_EQ(State_Of(empty), (CurveState{4, true, {}}));
}

// Copies, made by construction or by assignment, share nothing with their original.
TEST(CurveStore, CopiesAreIndependent) {
    using Copier = std::function<std::unique_ptr<CubicBspline>(const CubicBspline&)>;
    const Copier copiers[] = {
        [](const CubicBspline& original) { return std::make_unique<CubicBspline>(original); },
        [](const CubicBspline& original) {
            // The target starts with another dim, loop and points, all of which it must lose.
            auto copy = std::make_unique<CubicBspline>(Make_Curve({{1, 2, 3}}, false, 3));
            *copy = original;
            return copy;
        },
    };
    const float moved[2] = {-1, -1};
    for (const Copier& make_copy : copiers) {
        auto original = std::make_unique<CubicBspline>(Make_Curve(START_POINTS, true));
        const std::unique_ptr<CubicBspline> copy = make_copy(*original);
        EXPECT_EQ(State_Of(*copy), State_Of(*original));

        // Each side is changed after copying, and neither change may show in the other.
        copy->Set_Control(moved, 0);
        EXPECT_EQ(Points_Of(*original), START_POINTS);
        original->Set_Control(moved, 1);
        original->Delete_Control(3);
        original.reset();
        Points expected = START_POINTS;
        expected[0] = {-1, -1};
        EXPECT_EQ(State_Of(*copy), (CurveState{2, true, expected}));
    }
}

TEST(CurveStore, SelfAssignmentChangesNothing) {
    CubicBspline curve = Make_Curve(START_POINTS, true);
    CubicBspline& same = curve;
    // Assigning a curve to itself through a reference must keep its dim, loop and points.
    curve = same;
    EXPECT_EQ(State_Of(curve), (CurveState{2, true, START_POINTS}));
}

// An open curve of two coordinates that holds as many points as a curve can.
CubicBspline Full_Curve() {
    // An open step gives 2n - 3 points, and 2 * 32769 - 3 = 65535.
    constexpr int FULL_BEFORE_ONE_STEP = 32769; // refines to exactly MAX_CONTROLS
    Points points(FULL_BEFORE_ONE_STEP);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<float>(i), static_cast<float>(i % 7)};
    CubicBspline curve = Make_Curve(points, false);
    curve.Refine(&curve);
    return curve;
}

// Each operation that changes a curve adds one to its revision, whether it changes points,
// their number or the closed flag; reading, a failed or refused operation and self-assignment
// add none.
TEST(CurveStore, EveryChangeAndOnlyAChangeAddsToTheRevision) {
    struct Operation {
        const char* name;
        std::function<void(CubicBspline&)> apply;
        // The exact amount the revision must grow by.
        std::uint64_t added;
        bool full = false; // applied to a curve of MAX_CONTROLS points, else to the start
    };
    const float p[2] = {1, 2};
    const CubicBspline square = Make_Curve(SQUARE_POINTS, true);
    // Revision counts changing calls, not changed values: writing point 0 back unchanged still
    // adds 1. Refine_Tolerance adds 1 even when it takes several steps, as the start curve does at
    // 0.5.
    const Operation operations[] = {
        {"Set_Control", [&](CubicBspline& c) { c.Set_Control(p, 1); }, 1},
        {"Set_Control to the same value",
         [](CubicBspline& c) { c.Set_Control(START_POINTS[0].data(), 0); }, 1},
        {"Append_Control", [&](CubicBspline& c) { c.Append_Control(p); }, 1},
        {"Delete_Control", [](CubicBspline& c) { c.Delete_Control(0); }, 1},
        {"Refine into itself", [](CubicBspline& c) { c.Refine(&c); }, 1},
        {"Refine_Tolerance into itself", [](CubicBspline& c) { c.Refine_Tolerance(&c, 0.5f); }, 1},
        {"assignment", [&](CubicBspline& c) { c = square; }, 1},
        {"self-assignment", [](CubicBspline& c) { c = *&c; }, 0},
        {"reads",
         [](CubicBspline& c) {
             float out[2];
             c.C(0, out);
             c.EvaluatePoint(0.5f, out);
             c.EvaluateDerivative(0.5f, out);
             // None of these reads may change the revision.
             c.Within_Tolerance(0.5f);
         },
         0},
        {"failed Set_Control",
         [&](CubicBspline& c) { Thrown_Message([&] { c.Set_Control(p, 9); }); }, 0},
        {"failed Delete_Control",
         [](CubicBspline& c) { Thrown_Message([&] { c.Delete_Control(9); }); }, 0},
        {"Refine refused at the count limit",
         [](CubicBspline& c) { Thrown_Message([&] { c.Refine(&c); }); }, 0, true},
        {"Refine_Tolerance refused at the count limit",
         [](CubicBspline& c) { Thrown_Message([&] { c.Refine_Tolerance(&c, 0.5f); }); }, 0, true},
        {"Append_Control refused at the count limit",
         [&](CubicBspline& c) { Thrown_Message([&] { c.Append_Control(p); }); }, 0, true},
        {"Set_Control at the count limit", [&](CubicBspline& c) { c.Set_Control(p, 65534); }, 1,
         true},
    };
    const CubicBspline full = Full_Curve();
    ASSERT_EQ(full.Num_Controls(), CubicBspline::MAX_CONTROLS);
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        CubicBspline curve = operation.full ? full : Appended_Start_Curve();
        const std::uint64_t before = curve.Revision();
        operation.apply(curve);
        EXPECT_EQ(curve.Revision(), before + operation.added);
    }

    // Refining into another curve changes that one, twice over when it is refined into again
    // with the same count, where it keeps its arrays.
    const CubicBspline source = Appended_Start_Curve();
    CubicBspline target(2, false);
    source.Refine(&target);
    // The first Refine moves the fresh target from 0 to 1. The second finds the same count of 5
    // and keeps its arrays, yet still adds 1, giving 2.
    source.Refine(&target);
    EXPECT_EQ(target.Revision(), 2u);
    // Refining into another curve leaves the source's revision as it was.
    EXPECT_EQ(source.Revision(), Appended_Start_Curve().Revision());
    // A copy starts afresh.
    EXPECT_EQ(CubicBspline(target).Revision(), 0u);
}

TEST(CurveError, KeepsItsOwnCopyOfTheText) {
    char text[] = "first";
    const GenericException e(text);
    text[0] = 'F';
    EXPECT_STREQ(e.message, "first");
    // The message pointer differs from the caller's buffer, so the exception holds its own copy.
    EXPECT_NE(e.message, text);
}

TEST(CurveError, CopiesAreDeep) {
    auto original = std::make_unique<GenericException>("original");
    const GenericException constructed(*original);
    GenericException assigned("other");
    assigned = *original;
    EXPECT_NE(constructed.message, original->message);
    EXPECT_NE(assigned.message, original->message);
    // Destroying the original shows that neither copy points into its freed text.
    original.reset();
    EXPECT_STREQ(constructed.message, "original");
    EXPECT_STREQ(assigned.message, "original");

    GenericException& same = assigned;
    // Self-assignment must leave the message readable and unchanged.
    assigned = same;
    EXPECT_STREQ(assigned.message, "original");
}

} // namespace
