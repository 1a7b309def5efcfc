// Running out of memory in the middle of a curve operation: each allocation the operation makes
// is failed in turn. After every failure nothing may have leaked and the objects must be as
// they were before (or, for Refine_Tolerance, the target a whole refinement of the source).
// Counting the allocations also shows which operations reuse a target's point arrays.
//
// This file replaces the global operator new and delete of its test program, so it is a program
// of its own: the other curve tests keep the sanitizer's own operators and their checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "curve/CubicBspline.h"
#include "curve_testing.h"

namespace {

constexpr long DISARMED = -1;
// Allocations still allowed before one fails; DISARMED lets every allocation through. Only
// that one allocation fails: the count then reads DISARMED and later ones succeed again.
long allocations_left = DISARMED;
// Blocks from operator new not yet given back.
long live_blocks = 0;

void* Allocate(std::size_t size) {
    if (allocations_left != DISARMED && allocations_left-- == 0)
        throw std::bad_alloc();
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    ++live_blocks;
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr)
        return;
    --live_blocks;
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace {

// Runs `operation` with its first allocation failing, then its second, and so on until it
// succeeds; after each failure checks that no block leaked and runs `check`. Returns the
// number of allocations the operation makes.
long Fail_Each_Allocation(const std::function<void()>& operation,
                          const std::function<void()>& check) {
    for (long failing = 0;; ++failing) {
        const long blocks_before = live_blocks;
        allocations_left = failing;
        bool failed = false;
        try {
            operation();
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        allocations_left = DISARMED;
        if (!failed)
            return failing;
        const long leaked = live_blocks - blocks_before;
        SCOPED_TRACE("allocation " + std::to_string(failing) + " failed");
        EXPECT_EQ(leaked, 0) << "blocks leaked";
        check();
    }
}

// The tolerance the editor draws with; the start curve needs 5 steps and 35 points for it.
constexpr float DRAWING_TOLERANCE = 0.5f;
constexpr int DRAWING_STEPS = 5;
constexpr long DRAWING_POINTS = 35;

CubicBspline Other_Target() { return Make_Curve({{1, 2, 3}, {4, 5, 6}}, true, 3); }

TEST(CurveOutOfMemory, ReplacedAllocatorCountsAndFails) {
    const long before = live_blocks;
    allocations_left = 1;
    int* const first = new int(1);
    EXPECT_THROW(delete new int(2), std::bad_alloc);
    allocations_left = DISARMED;
    EXPECT_EQ(live_blocks, before + 1);
    delete first;
    EXPECT_EQ(live_blocks, before);
}

// Operations on one curve or between two; each leaves both as they were when it fails.
struct TwoCurveCase {
    const char* name;
    std::function<void(CubicBspline& source, CubicBspline& target)> operation;
    long fewest_allocations; // at least one per new point, so every point's allocation failed
};

const float NEW_POINT[2] = {5, 6};

const TwoCurveCase TWO_CURVE_CASES[] = {
    {"append", [](CubicBspline& source, CubicBspline&) { source.Append_Control(NEW_POINT); }, 2},
    {"refine into other",
     [](CubicBspline& source, CubicBspline& target) { source.Refine(&target); }, 6},
    {"refine into self", [](CubicBspline& source, CubicBspline&) { source.Refine(&source); }, 6},
    {"assignment", [](CubicBspline& source, CubicBspline& target) { target = source; }, 5},
    {"copy constructor", [](CubicBspline& source, CubicBspline&) { CubicBspline copy(source); }, 5},
    {"constructor from parts",
     [](CubicBspline&, CubicBspline&) { Make_Curve(START_POINTS, false); }, 5},
    {"range error",
     [](CubicBspline& source, CubicBspline&) {
         float out[2];
         try {
             source.C(4, out);
         } catch (GenericException* e) {
             delete e;
         }
     },
     2},
};

TEST(CurveOutOfMemory, FailedOperationsLeakNothingAndChangeNothing) {
    for (const TwoCurveCase& test : TWO_CURVE_CASES) {
        SCOPED_TRACE(test.name);
        CubicBspline source = Make_Curve(START_POINTS, false);
        CubicBspline target = Other_Target();
        const CurveState source_before = State_Of(source);
        const CurveState target_before = State_Of(target);
        const long allocations =
            Fail_Each_Allocation([&] { test.operation(source, target); },
                                 [&] {
                                     EXPECT_EQ(State_Of(source), source_before);
                                     EXPECT_EQ(State_Of(target), target_before);
                                 });
        EXPECT_GE(allocations, test.fewest_allocations);
    }
}

// Refine_Tolerance takes several steps: a failure part way leaves the target whole, at the
// state before the call or after one of its steps.
TEST(CurveOutOfMemory, FailedRefineToleranceLeavesAWholeRefinement) {
    const CubicBspline source = Make_Curve(START_POINTS, false);
    const CurveState source_before = State_Of(source);
    std::vector<CurveState> chain{State_Of(Other_Target())};
    CubicBspline step = source;
    for (int k = 0; k < DRAWING_STEPS; ++k) {
        step.Refine(&step);
        chain.push_back(State_Of(step));
    }

    // The target lives inside the operation, so that whatever it holds is released in the
    // end and the block count shows only leaks.
    const long allocations = Fail_Each_Allocation(
        [&] {
            CubicBspline target = Other_Target();
            try {
                source.Refine_Tolerance(&target, DRAWING_TOLERANCE);
            } catch (const std::bad_alloc&) {
                const CurveState now = State_Of(target);
                EXPECT_NE(std::find(chain.begin(), chain.end(), now), chain.end()) << now;
                throw;
            }
            EXPECT_EQ(State_Of(target), chain.back());
        },
        [&] { EXPECT_EQ(State_Of(source), source_before); });
    EXPECT_GE(allocations, DRAWING_POINTS);
}

// A separate target that already holds as many points of the same size takes the new values in
// its own arrays: Refine then allocates nothing, and Refine_Tolerance only its scratch polygons,
// fewer blocks than the target has points.
TEST(CurveOutOfMemory, ATargetOfTheSameSizeKeepsItsArrays) {
    const CubicBspline source = Make_Curve(START_POINTS, false);
    CubicBspline refined(2, true);
    source.Refine(&refined);
    EXPECT_EQ(Fail_Each_Allocation([&] { source.Refine(&refined); }, [] {}), 0);

    CubicBspline drawn(2, true);
    source.Refine_Tolerance(&drawn, DRAWING_TOLERANCE);
    ASSERT_EQ(drawn.Num_Controls(), DRAWING_POINTS);
    EXPECT_LT(
        Fail_Each_Allocation([&] { source.Refine_Tolerance(&drawn, DRAWING_TOLERANCE); }, [] {}),
        DRAWING_POINTS);
}

TEST(CurveOutOfMemory, FailedExceptionCopiesLeakNothing) {
    const GenericException original("original");
    GenericException assigned("assigned");
    Fail_Each_Allocation([&] { GenericException copy(original); }, [] {});
    Fail_Each_Allocation([&] { assigned = original; },
                         [&] { EXPECT_STREQ(assigned.message, "assigned"); });
    EXPECT_STREQ(assigned.message, "original");
}

} // namespace
