// The curves that the benchmarks run on.

#include "bench/Curves.h"

#include <stdexcept>

#include "widget/DrawingCopy.h"

namespace {

constexpr std::uint16_t POINT_DIM = 2;
constexpr float STARTING_POINTS[][POINT_DIM] = {
    {200.0f, 150.0f}, {200.0f, 450.0f}, {600.0f, 150.0f}, {600.0f, 450.0f}};

} // namespace

const std::vector<int>& Bench_Counts() {
    // Each count is 2^k + 3, since a step turns n points into 2n - 3: 4, 5, 7, 11, ..., 35, ...,
    // 1027, ..., 16387.
    static const std::vector<int> counts = {4, 35, 1027, 16387};
    return counts;
}

const std::vector<int>& Drag_Counts() {
    static const std::vector<int> counts = {4, 35, 1027, 16387, 32771, CubicBspline::MAX_CONTROLS};
    return counts;
}

CubicBspline Edited_Curve(int count) {
    CubicBspline curve(POINT_DIM, false);
    for (const auto& start : STARTING_POINTS)
        curve.Append_Control(start);
    // 32771 points refine to 65539, past the 16-bit count; 32769 refine to 65535.
    const bool most = count == CubicBspline::MAX_CONTROLS;
    // For 65535 the loop stops at (65535 + 3) / 2 + 2 = 32771 points; dropping two leaves 32769,
    // whose one step gives 65535. Any other count stops at the first count not below it.
    while (curve.Num_Controls() < (most ? (count + 3) / 2 + 2 : count))
        curve.Refine(&curve);
    if (most) {
        for (int dropped = 0; dropped < 2; ++dropped)
            curve.Delete_Control(static_cast<std::uint16_t>(curve.Num_Controls() - 1));
        curve.Refine(&curve);
    }
    // A count not of the form 2^k + 3 overshoots and is refused here: 100, for example, stops at
    // 131.
    if (curve.Num_Controls() != count)
        throw std::invalid_argument("the \"r\" key never reaches this count");
    return curve;
}

CubicBspline Drawing_Copy(const CubicBspline& edited) {
    drawing::DrawingCopy copy(TOLERANCE);
    copy.Make(edited);
    return copy.Curve();
}
