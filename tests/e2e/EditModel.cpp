// The plain model of the editor widget's edits: picking (through the tests' own PickModel.h),
// dragging, releasing, the focus and the keys, written anew here rather than taken from the
// widget.

#include "EditModel.h"

#include "PickModel.h"

void EditModel::Press(int x, int y) {
    focused = true;
    picked = pick_model::Picked(curve, x, y);
    last_x = x;
    last_y = y;
}

void EditModel::Drag(int x, int y) { Move(x, y); }

void EditModel::Release(int x, int y) {
    // The drag ends where the button comes up; a click that did not move leaves the point be.
    if (x != last_x || y != last_y)
        Move(x, y);
    picked = -1;
}

bool EditModel::Move(int x, int y) {
    // The curve may have been replaced by a shorter one since the press.
    if (picked < 0 || picked >= curve.Num_Controls())
        return false;
    const float p[2] = {static_cast<float>(x), static_cast<float>(y)};
    curve.Set_Control(p, static_cast<std::uint16_t>(picked));
    last_x = x;
    last_y = y;
    return true;
}

void EditModel::Key(char key) {
    if (!focused)
        return;
    switch (key) {
    case 'r':
        Refine();
        break;
    case 'p':
        polygon = !polygon;
        break;
    case 'l':
        labels = !labels;
        break;
    default:
        break;
    }
}

bool EditModel::Subdivides(const CubicBspline& curve) {
    const std::int32_t edited = curve.Refined_Count();
    const std::int32_t drawn = CubicBspline::Refined_Count(edited, curve.Loop());
    return edited <= CubicBspline::MAX_CONTROLS && drawn <= CubicBspline::MAX_CONTROLS;
}

void EditModel::Refine() {
    if (Subdivides(curve))
        curve.Refine(&curve);
}
