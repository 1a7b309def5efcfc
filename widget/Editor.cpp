// The editor: picking, dragging, the keys and a new curve, each answered with what to draw
// again and what changed for the owner; and the drawing copy brought up to date before a frame.

#include "widget/Editor.h"

namespace drawing {

namespace {

// A point is picked when its squared distance from the pointer is below this (10 pixels).
constexpr double PICK_RADIUS_SQUARED = 100.0;

DragDamage Whole_Widget() { return DragDamage{DragDamage::Extent::WHOLE_WIDGET, {}, 0}; }

} // namespace

Editor::Editor(CubicBspline* spline, float tolerance) : spline(spline), refined(tolerance) {}

void Editor::Set_Spline(CubicBspline* s) {
    // Moving the picked index in another curve would edit a point the user never pressed.
    if (s != spline) {
        selected = -1;
        drag_moved = false;
    }
    spline = s;
    refine_needed = true;
}

const CubicBspline* Editor::Drawn_Spline() const {
    return spline != nullptr && spline->Dim() == POINT_DIM ? spline : nullptr;
}

bool Editor::Refine_Needed() const {
    return refine_needed || (spline != nullptr && spline->Revision() != seen_revision);
}

Answer Editor::Press(int x, int y) {
    selected = Nearest_Control(x, y);
    last_x = x;
    last_y = y;
    Answer answer;
    answer.used = true;
    return answer;
}

Answer Editor::Drag(int x, int y, const Place& place) {
    Answer answer;
    const Move move = Move_Selected(x, y, place, answer.redraw);
    answer.used = move != Move::NO_POINT;
    answer.moved = move == Move::MOVED;
    return answer;
}

Answer Editor::Last_Move(int x, int y, const Place& place) {
    // The toolkit may deliver the last pointer motion of a drag only after the release, so the
    // release position is where the drag ends. A click that did not move leaves the point be.
    if (x == last_x && y == last_y) {
        Answer answer;
        answer.used = true;
        return answer;
    }
    Answer answer = Drag(x, y, place);
    answer.used = true;
    return answer;
}

Answer Editor::Release() {
    Answer answer;
    answer.used = true;
    selected = -1;
    answer.released = true;
    answer.drag_moved = drag_moved;
    drag_moved = false;
    return answer;
}

Answer Editor::Key(int key) {
    Answer answer;
    answer.used = true;
    switch (key) {
    case 'r':
        answer.subdivided = Subdivide_Spline();
        if (answer.subdivided)
            answer.redraw = Whole_Widget();
        break;
    case 'p':
        show_polygon = !show_polygon;
        answer.redraw = Whole_Widget();
        break;
    case 'l':
        show_labels = !show_labels;
        answer.redraw = Whole_Widget();
        break;
    case 'q':
        answer.quit = true;
        break;
    default:
        answer.used = false;
    }
    return answer;
}

int Editor::Nearest_Control(int x, int y) const {
    const CubicBspline* const curve = Drawn_Spline();
    if (curve == nullptr)
        return -1;
    double best = PICK_RADIUS_SQUARED;
    int nearest = -1;
    const std::int32_t n = curve->Num_Controls();
    for (std::int32_t i = 0; i < n; ++i) {
        float p[POINT_DIM];
        curve->C(static_cast<std::uint16_t>(i), p);
        const double dx = static_cast<double>(p[0]) - x;
        const double dy = static_cast<double>(p[1]) - y;
        const double d = dx * dx + dy * dy;
        // Strictly less: of equally near points the lowest index stays.
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void Editor::Notice_Outside_Change() {
    if (spline->Revision() != seen_revision)
        refine_needed = true;
}

void Editor::Bring_Up_To_Date() {
    if (Drawn_Spline() == nullptr)
        return;
    Notice_Outside_Change();
    seen_revision = spline->Revision();
    // The blocks are bounded anew after every change of the curve as a whole.
    if (refine_needed)
        control_blocks.Rebuild(*spline);
    if (!refine_needed || !DrawingCopy::Drawn(*spline))
        return;
    refined.Make(*spline);
    refine_needed = false;
}

Scene Editor::Frame(const Placement& placement, const Box& visible) const {
    return Scene{*spline,      refined,           control_blocks,   show_labels,
                 show_polygon, placement.metrics, placement.widget, visible};
}

Editor::Move Editor::Move_Selected(int x, int y, const Place& place, DragDamage& redraw) {
    // The index is checked against the current count too: the curve's owner may have
    // shortened it since the press.
    if (selected < 0 || Drawn_Spline() == nullptr || selected >= spline->Num_Controls())
        return Move::NO_POINT;
    last_x = x;
    last_y = y;
    const float point[POINT_DIM] = {static_cast<float>(x), static_cast<float>(y)};
    float was[POINT_DIM];
    spline->C(static_cast<std::uint16_t>(selected), was);
    if (was[0] == point[0] && was[1] == point[1])
        return Move::SAME_PLACE;
    // A change made elsewhere since the last drawing may lie anywhere, with or without a curve
    // drawn: the drag damage of this point cannot hold it.
    const bool changed_elsewhere = spline->Revision() != seen_revision;
    Notice_Outside_Change();
    const Placement placement = place();
    const DragTarget target{*spline,       refined,           control_blocks,
                            refine_needed, placement.metrics, placement.widget};
    redraw = Drag_Control(target, selected, point);
    if (changed_elsewhere)
        redraw = Whole_Widget();
    // The step kept the copy and the bounds up to date, or left refine_needed set.
    seen_revision = spline->Revision();
    drag_moved = true;
    return Move::MOVED;
}

bool Editor::Subdivide_Spline() {
    if (Drawn_Spline() == nullptr)
        return false;
    // The editor draws every curve it makes from a copy at least one step finer: a step is
    // refused when the curve it makes could not be subdivided once more within the 16-bit
    // count. (A curve given too dense is drawn from itself; "r" never makes one.)
    const std::int32_t edited = spline->Refined_Count();
    const std::int32_t drawn = CubicBspline::Refined_Count(edited, spline->Loop());
    if (edited > CubicBspline::MAX_CONTROLS || drawn > CubicBspline::MAX_CONTROLS)
        return false;
    spline->Refine(spline);
    refine_needed = true;
    return true;
}

} // namespace drawing
