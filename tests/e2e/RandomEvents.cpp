// Seeded random events for the editor widget and the curves they start from.

#include "RandomEvents.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "LayoutWindow.h"

namespace {

constexpr int START_POINTS = 4;
// New curves given in the middle of a sequence have up to this many points.
constexpr int NEW_CURVE_MOST = 200;
// A curve of the same count as the shown one differs from it in up to this many points.
constexpr int CHANGED_MOST = 3;
// Pointer offsets from a control point: within this each way the point is picked; up to the
// miss offset it may be missed.
constexpr int PICK_OFFSET = 7;
constexpr int MISS_OFFSET = 14;
constexpr int NUDGE = 25;
// How far past the window's edges a pointer goes in an ordinary drag.
constexpr int BEYOND = 400;
// Most points lie in the widget; one in OUTSIDE_ONE_IN lies in this margin around it, beside
// the widget, outside the window or both.
constexpr int OUTSIDE_MARGIN = 300;
constexpr int OUTSIDE_ONE_IN = 5;
// Coordinates past what X's 16-bit coordinates hold, including the float limit of the
// widget's pixels (2^24) and beyond it.
constexpr float FAR_COORDINATES[] = {40000.0f,   -40000.0f,   70000.0f,   -70000.0f,
                                     1000000.0f, -3000000.0f, 20000000.0f};
// Pointer coordinates far outside the window, around the 16-bit limits.
constexpr int FAR_POINTER[] = {40000, -40000, 32767, 32768, -32769, 65536, 100000, -100000};
constexpr char SWITCHES[] = {'p', 'l'};

// A rectangle of widget coordinates, both ends included.
struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// Places where a point's circle, number and neighbourhood miss the widget: beside it in the
// window (below the box), and outside the window on three sides. Each comes with a strip
// inside the widget next to it, where the one pickable point of a run stays, and with the
// space beyond it, as far as a drag still redraws only what it changes (the widget's limit is
// 2^14 pixels from its corner): a run's point dragged there makes the drawing copy deeper.
struct Outside_Place {
    Area place;
    Area door;
    Area beyond;
};
constexpr int NEAR_OUTSIDE = 1000;
constexpr int FAR_OUTSIDE = 15000;
constexpr Outside_Place OUTSIDE_PLACES[] = {
    {{WIDGET_W + 15, 70, WINDOW_W - WIDGET_X - 5, WINDOW_H - WIDGET_Y - 5},
     {WIDGET_W - 15, 30, WIDGET_W - 5, WIDGET_H - 30},
     {WIDGET_W + 15, 70, WINDOW_W - WIDGET_X - 5, WINDOW_H - WIDGET_Y - 5}},
    {{WINDOW_W + 20, -300, NEAR_OUTSIDE, 600},
     {WIDGET_W - 15, 30, WIDGET_W - 5, WIDGET_H - 30},
     {NEAR_OUTSIDE, -FAR_OUTSIDE / 2, FAR_OUTSIDE, FAR_OUTSIDE / 2}},
    {{-NEAR_OUTSIDE, -300, -WIDGET_X - 30, 600},
     {5, 30, 15, WIDGET_H - 30},
     {-FAR_OUTSIDE, -FAR_OUTSIDE / 2, -NEAR_OUTSIDE, FAR_OUTSIDE / 2}},
    {{-200, WINDOW_H + 20, 600, NEAR_OUTSIDE},
     {30, WIDGET_H - 15, WIDGET_W - 30, WIDGET_H - 5},
     {-FAR_OUTSIDE / 2, NEAR_OUTSIDE, FAR_OUTSIDE / 2, FAR_OUTSIDE}},
};
// A run reaches this far each way from its pickable point: as far as a drag's redrawn
// neighbourhood, and one more.
constexpr int RUN_REACH = 5;
constexpr int RUN_LENGTH = 2 * RUN_REACH + 1;
// The points of a run lie this close to its centre, so that the run is about as flat as the
// rest of the curve and a drag of its pickable point far away or back makes the drawing copy
// deeper or shallower.
constexpr int RUN_SPREAD = 30;

// The window pixel that shows a curve coordinate, kept within what an int holds.
int Window_Pixel(float v, int offset) {
    constexpr float LIMIT = 1e8f;
    return offset + static_cast<int>(std::floor(std::clamp(v, -LIMIT, LIMIT)));
}

std::string Point_Text(float x, float y) {
    std::ostringstream text;
    text << "(" << x << ", " << y << ")";
    return text.str();
}

bool In_Widget(const float (&p)[2]) {
    return p[0] >= 0.0f && p[0] < WIDGET_W && p[1] >= 0.0f && p[1] < WIDGET_H;
}

} // namespace

std::string Describe(const Event& event) {
    std::ostringstream text;
    const auto at = [&event] {
        std::ostringstream where;
        where << "(" << event.x << ", " << event.y << ") of the window, (" << event.x - WIDGET_X
              << ", " << event.y - WIDGET_Y << ") of the widget";
        return where.str();
    };
    switch (event.action) {
    case Action::Press:
        text << "press at " << at();
        break;
    case Action::Drag:
        text << "drag to " << at();
        break;
    case Action::Release:
        text << "release at " << at();
        break;
    case Action::Key:
        text << "key '" << event.key << "'";
        break;
    case Action::New_Curve:
        text << "Set_Spline with " << event.made;
        break;
    case Action::Far_Point:
        text << "Set_Control of point " << event.index << " to "
             << Point_Text(event.point[0], event.point[1]) << ", then Set_Spline";
        break;
    }
    return text.str();
}

EventSource::EventSource(std::uint32_t seed, const Plan& plan) : random(seed), plan(plan) {}

int EventSource::Fewest_Points() const {
    return plan.outside_runs != 0 ? plan.outside_runs * RUN_LENGTH : START_POINTS;
}

CubicBspline EventSource::First_Curve() {
    std::ostringstream made;
    made << (plan.loop ? "a closed" : "an open") << " curve of ";
    CubicBspline curve(2, plan.loop);
    if (plan.most_points != 0) {
        const int count = random.Int(Fewest_Points(), std::max(Fewest_Points(), plan.most_points));
        made << count << " random points";
        curve = Random_Curve(count, plan.loop, 0);
    } else {
        curve = Random_Curve(START_POINTS, plan.loop, 0);
        for (int i = 0; i < plan.refinements; ++i)
            curve.Refine(&curve);
        made << START_POINTS << " random points subdivided " << plan.refinements << " times ("
             << curve.Num_Controls() << " points)";
    }
    Put_Outside(curve, plan.outside_runs);
    if (plan.outside_runs != 0)
        made << ", " << plan.outside_runs << " runs of them then put outside the widget";
    Put_Far(curve, plan.far_points);
    if (plan.far_points != 0)
        made << ", " << plan.far_points << " of them then put far away";
    first_made = made.str();
    return curve;
}

Event EventSource::Next(const CubicBspline& shown) {
    Event event = held ? Held_Event(shown) : Idle_Event(shown);
    if (event.action == Action::Press || event.action == Action::Drag ||
        event.action == Action::Release) {
        pointer_x = event.x;
        pointer_y = event.y;
        held = event.action != Action::Release;
    }
    return event;
}

Event EventSource::Idle_Event(const CubicBspline& shown) {
    enum { NEAR, ANYWHERE, REFINE, SWITCH, CURVE, FAR };
    const std::vector<int> weights = {12, 3, plan.refine_weight, 2, 1, plan.far_weight};
    int x = 0, y = 0;
    switch (random.Weighted(weights)) {
    case NEAR:
        Near_Point(shown, x, y);
        return Pointer(Action::Press, x, y);
    case ANYWHERE:
        Anywhere(x, y);
        return Pointer(Action::Press, x, y);
    case REFINE:
        return Key('r');
    case SWITCH:
        return Key(random.Pick(SWITCHES));
    case CURVE:
        return Another_Curve(shown);
    default:
        return Far_Point(shown);
    }
}

Event EventSource::Held_Event(const CubicBspline& shown) {
    enum {
        NUDGE_DRAG,
        WINDOW_DRAG,
        BEYOND_DRAG,
        OUTSIDE_DRAG,
        FAR_DRAG,
        RELEASE_THERE,
        RELEASE_AWAY,
        RELEASE_X,
        RELEASE_Y,
        KEY,
        CURVE
    };
    const std::vector<int> weights = {10, 3, 2, 10, 1, 2, 1, 1, 1, 1, 1};
    int x = pointer_x, y = pointer_y;
    switch (random.Weighted(weights)) {
    case NUDGE_DRAG:
        return Pointer(Action::Drag, x + random.Int(-NUDGE, NUDGE), y + random.Int(-NUDGE, NUDGE));
    case WINDOW_DRAG:
        Anywhere(x, y);
        return Pointer(Action::Drag, x, y);
    case BEYOND_DRAG:
        return Pointer(Action::Drag, random.Int(-BEYOND, WINDOW_W + BEYOND),
                       random.Int(-BEYOND, WINDOW_H + BEYOND));
    case OUTSIDE_DRAG:
        Outside(x, y);
        return Pointer(Action::Drag, x, y);
    case FAR_DRAG:
        // One coordinate far away, the other anywhere near the window.
        if (random.One_In(2))
            return Pointer(Action::Drag, random.Pick(FAR_POINTER), random.Int(-BEYOND, WINDOW_H));
        return Pointer(Action::Drag, random.Int(-BEYOND, WINDOW_W), random.Pick(FAR_POINTER));
    case RELEASE_THERE:
        return Pointer(Action::Release, x, y);
    case RELEASE_AWAY:
        Anywhere(x, y);
        return Pointer(Action::Release, x, y);
    case RELEASE_X:
        return Pointer(Action::Release, x + random.Int(-NUDGE, NUDGE), y);
    case RELEASE_Y:
        return Pointer(Action::Release, x, y + random.Int(-NUDGE, NUDGE));
    case KEY:
        return random.One_In(2) ? Key('r') : Key(random.Pick(SWITCHES));
    default:
        return Another_Curve(shown);
    }
}

Event EventSource::Pointer(Action action, int x, int y) {
    Event event;
    event.action = action;
    event.x = x;
    event.y = y;
    return event;
}

Event EventSource::Key(char key) {
    Event event;
    event.action = Action::Key;
    event.key = key;
    return event;
}

Event EventSource::Another_Curve(const CubicBspline& shown) {
    Event event;
    event.action = Action::New_Curve;
    std::ostringstream made;
    if (random.One_In(3)) {
        // Another curve of the same count: the shown one with a few points elsewhere.
        auto curve = std::make_shared<CubicBspline>(shown);
        const int changes = random.Int(1, CHANGED_MOST);
        for (int k = 0; k < changes; ++k) {
            float p[2];
            Random_Point(p);
            curve->Set_Control(p, static_cast<std::uint16_t>(
                                      random.Int(0, static_cast<int>(shown.Num_Controls()) - 1)));
        }
        made << "a copy of the shown curve with " << changes << " points moved";
        event.curve = std::move(curve);
    } else {
        // A random curve in the manner of the sequence's first one.
        const bool loop = random.One_In(2);
        const int most = plan.most_points != 0 ? plan.most_points : NEW_CURVE_MOST;
        const int count = random.Int(Fewest_Points(), std::max(Fewest_Points(), most));
        const int far_points = plan.far_weight > 0 ? random.Int(0, 2) : 0;
        made << (loop ? "a closed" : "an open") << " curve of " << count << " random points";
        CubicBspline curve = Random_Curve(count, loop, 0);
        Put_Outside(curve, plan.outside_runs);
        if (plan.outside_runs != 0)
            made << ", " << plan.outside_runs << " runs of them outside the widget";
        Put_Far(curve, far_points);
        if (far_points != 0)
            made << ", " << far_points << " of them far away";
        event.curve = std::make_shared<CubicBspline>(curve);
    }
    event.made = made.str();
    return event;
}

Event EventSource::Far_Point(const CubicBspline& shown) {
    Event event;
    event.action = Action::Far_Point;
    event.index =
        static_cast<std::uint16_t>(random.Int(0, static_cast<int>(shown.Num_Controls()) - 1));
    Far_Away(event.point);
    return event;
}

void EventSource::Random_Point(float (&p)[2]) {
    if (random.One_In(OUTSIDE_ONE_IN)) {
        p[0] = static_cast<float>(random.Int(-OUTSIDE_MARGIN, WIDGET_W + OUTSIDE_MARGIN));
        p[1] = static_cast<float>(random.Int(-OUTSIDE_MARGIN, WIDGET_H + OUTSIDE_MARGIN));
        return;
    }
    p[0] = static_cast<float>(random.Int(0, WIDGET_W - 1));
    p[1] = static_cast<float>(random.Int(0, WIDGET_H - 1));
}

void EventSource::Far_Away(float (&p)[2]) {
    // One coordinate or both far away; the other one anywhere a point may be.
    Random_Point(p);
    const int which = random.Int(0, 2);
    if (which != 1)
        p[0] = random.Pick(FAR_COORDINATES);
    if (which != 0)
        p[1] = random.Pick(FAR_COORDINATES);
}

CubicBspline EventSource::Random_Curve(int count, bool loop, int far_points) {
    CubicBspline curve(2, loop);
    for (int i = 0; i < count; ++i) {
        float p[2];
        Random_Point(p);
        curve.Append_Control(p);
    }
    Put_Far(curve, far_points);
    return curve;
}

void EventSource::Put_Far(CubicBspline& curve, int points) {
    for (int k = 0; k < points; ++k) {
        float p[2];
        Far_Away(p);
        curve.Set_Control(p, static_cast<std::uint16_t>(
                                 random.Int(0, static_cast<int>(curve.Num_Controls()) - 1)));
    }
}

void EventSource::Put_Outside(CubicBspline& curve, int runs) {
    const int n = curve.Num_Controls();
    if (runs == 0 || n < runs * RUN_LENGTH)
        return;
    // Runs side by side from a random start, each around its middle point.
    const int start = random.Int(0, n - runs * RUN_LENGTH);
    for (int run = 0; run < runs; ++run) {
        const Outside_Place& where = random.Pick(OUTSIDE_PLACES);
        const Area& place = where.place;
        const int cx = random.Int(place.left, place.right);
        const int cy = random.Int(place.top, place.bottom);
        const Area cluster{
            std::max(place.left, cx - RUN_SPREAD), std::max(place.top, cy - RUN_SPREAD),
            std::min(place.right, cx + RUN_SPREAD), std::min(place.bottom, cy + RUN_SPREAD)};
        const int middle = start + run * RUN_LENGTH + RUN_REACH;
        for (int i = middle - RUN_REACH; i <= middle + RUN_REACH; ++i) {
            const Area& area = i == middle ? where.door : cluster;
            const float p[2] = {static_cast<float>(random.Int(area.left, area.right)),
                                static_cast<float>(random.Int(area.top, area.bottom))};
            curve.Set_Control(p, static_cast<std::uint16_t>(i));
        }
    }
}

void EventSource::Near_Point(const CubicBspline& shown, int& x, int& y) {
    // A point in the widget, where a press can pick it, unless none is.
    std::vector<std::uint16_t> shown_points;
    for (int i = 0; i < shown.Num_Controls(); ++i) {
        float p[2];
        shown.C(static_cast<std::uint16_t>(i), p);
        if (In_Widget(p))
            shown_points.push_back(static_cast<std::uint16_t>(i));
    }
    const int last =
        static_cast<int>(shown_points.empty() ? shown.Num_Controls() : shown_points.size()) - 1;
    const int pick = random.Int(0, last);
    float p[2];
    shown.C(shown_points.empty() ? static_cast<std::uint16_t>(pick)
                                 : shown_points[static_cast<std::size_t>(pick)],
            p);
    const int offset = random.One_In(4) ? MISS_OFFSET : PICK_OFFSET;
    x = Window_Pixel(p[0], WIDGET_X) + random.Int(-offset, offset);
    y = Window_Pixel(p[1], WIDGET_Y) + random.Int(-offset, offset);
}

void EventSource::Anywhere(int& x, int& y) {
    x = random.Int(0, WINDOW_W - 1);
    y = random.Int(0, WINDOW_H - 1);
}

void EventSource::Outside(int& x, int& y) {
    const Outside_Place& where = random.Pick(OUTSIDE_PLACES);
    const Area& area = random.One_In(2) ? where.place : where.beyond;
    x = WIDGET_X + random.Int(area.left, area.right);
    y = WIDGET_Y + random.Int(area.top, area.bottom);
}
