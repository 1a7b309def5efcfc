#ifndef TESTS_E2E_PICK_MODEL_H
#define TESTS_E2E_PICK_MODEL_H

// The tests' own model of picking: the control point that a press at (x, y) picks, the nearest
// one strictly closer than 10 pixels, the lowest index among equally near ones. The end-to-end
// checks learn from it which point a press takes. It is worked out apart from the widget and
// in another way, so that a slip in the widget's arithmetic shows up instead of being repeated:
// - the widget keeps a running minimum of squared distances in double, bounded from the start
//   by the radius squared, and keeps the first of equal distances by a strict comparison;
// - this model first keeps the points inside the 20-pixel square around the press, by exact
//   comparisons; takes their squared distances in long double, compared with the whole radius
//   squared; and chooses the least (distance, index) pair of all the points within. Its
//   distances are exact when each coordinate is zero or at least 1/32 in size: the differences
//   are then multiples of 2^-28 below 10, so squares and sum fit in 64 bits of mantissa.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "curve/CubicBspline.h"
#include "widget/Pixels.h"

namespace pick_model {

// A press picks points strictly closer than this many pixels.
constexpr int PICK_RADIUS = 10;
// The distances above are exact only with a mantissa this long (x86's extended precision).
constexpr int EXACT_DIGITS = 64;
static_assert(std::numeric_limits<long double>::digits >= EXACT_DIGITS,
              "picking distances are exact in long double only with a 64-bit mantissa");

// Whether `coordinate` lies strictly within the radius of `pointer` along one axis; false for
// NaN. The bounds are whole numbers, exact in double, and so is the float, so the comparison
// is exact.
inline bool Within_Square(float coordinate, int pointer) {
    const double value = coordinate;
    return value > static_cast<double>(pointer) - PICK_RADIUS &&
           value < static_cast<double>(pointer) + PICK_RADIUS;
}

// The index of the point that a press at (x, y) picks; -1 for none.
inline int Picked(const CubicBspline& curve, int x, int y) {
    constexpr long double RADIUS_SQUARED = PICK_RADIUS * PICK_RADIUS;
    // Every point strictly within the radius, as (squared distance, index).
    std::vector<std::pair<long double, int>> within;
    for (int i = 0; i < curve.Num_Controls(); ++i) {
        float p[drawing::POINT_DIM];
        curve.C(static_cast<std::uint16_t>(i), p);
        if (!Within_Square(p[0], x) || !Within_Square(p[1], y))
            continue;
        const long double dx = static_cast<long double>(p[0]) - x;
        const long double dy = static_cast<long double>(p[1]) - y;
        const long double squared = dx * dx + dy * dy;
        if (squared < RADIUS_SQUARED)
            within.emplace_back(squared, i);
    }
    if (within.empty())
        return -1;
    return std::min_element(within.begin(), within.end())->second;
}

} // namespace pick_model

#endif
