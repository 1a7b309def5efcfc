#include "bench/Curves.h"

#include <FL/Fl.H>

#include <cmath>
#include <stdexcept>

namespace {

constexpr std::uint16_t POINT_DIM = 2;
constexpr float STARTING_POINTS[][POINT_DIM] = {
    {200.0f, 150.0f}, {200.0f, 450.0f}, {600.0f, 150.0f}, {600.0f, 450.0f}};

} // namespace

const std::vector<int>& Bench_Counts() {
    static const std::vector<int> counts = {4, 35, 1027, 16387};
    return counts;
}

CubicBspline Edited_Curve(int count) {
    CubicBspline curve(POINT_DIM, false);
    for (const auto& start : STARTING_POINTS)
        curve.Append_Control(start);
    while (curve.Num_Controls() < count)
        curve.Refine(&curve);
    if (curve.Num_Controls() != count)
        throw std::invalid_argument("the \"r\" key never reaches this count");
    return curve;
}

CubicBspline Drawing_Copy(const CubicBspline& edited) {
    CubicBspline copy(POINT_DIM, true);
    edited.Refine_Tolerance(&copy, TOLERANCE);
    return copy;
}

FlatPoints Flatten(const CubicBspline& curve) {
    FlatPoints flat(2 * static_cast<std::size_t>(curve.Num_Controls()));
    for (std::uint16_t i = 0; i < curve.Num_Controls(); ++i)
        curve.C(i, &flat[2 * static_cast<std::size_t>(i)]);
    return flat;
}

DragStart Press_Middle(SplineWidget& widget) {
    float p[POINT_DIM];
    widget.Spline()->C(widget.Spline()->Num_Controls() / 2, p);
    Fl::e_x = static_cast<int>(std::floor(p[0]));
    Fl::e_y = static_cast<int>(std::floor(p[1]));
    widget.handle(FL_PUSH);
    if (widget.Selected() < 0)
        throw std::logic_error("the press picked no control point");
    return DragStart{widget.Selected(), Fl::e_x, Fl::e_y};
}

int Drag_X(const DragStart& start, std::int64_t frame) {
    return start.x + (frame % 2 == 0 ? 1 : 0);
}
