// Seeded random events for the editor widget in a window of a layout, the curves they start
// from, and how many come before each drawing.

#include "RandomEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "EditModel.h"
#include "LayoutWindow.h"
#include "widget/DrawingCopy.h"
#include "widget/SplineWidget.h"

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

// Places where a point's circle, number and neighbourhood miss the widget (Outside_Place):
// beside it in the window, where the window has room right of it or below it, and past both the
// window and the widget on three sides. Each comes with a strip inside the part of the widget
// that the window shows, next to it, where the one pickable point of a run stays, and with the
// space beyond it, as far as a drag still redraws only what it changes (the widget's limit is
// 2^14 pixels from its corner): a run's point dragged there makes the drawing copy deeper.
constexpr int NEAR_OUTSIDE = 1000;
constexpr int FAR_OUTSIDE = 15000;
// Places beside the widget keep this far from it and from the window's edges, and are made
// only where that leaves them this wide.
constexpr int BESIDE_GAP = 15;
constexpr int WINDOW_INSET = 5;
constexpr int BESIDE_LEAST = 20;
// Places outside start this far past the window's edges (and the widget's, when it reaches
// farther), and reach this far along the widget's sides past its corners.
constexpr int PAST_RIGHT = 20;
constexpr int PAST_LEFT = 30;
constexpr int PAST_BOTTOM = 20;
constexpr int ALONG_SIDE = 300;
constexpr int ALONG_BOTTOM = 200;
// A door lies from DOOR_NEAR to DOOR_FAR pixels inside an edge of the shown part of the widget,
// and DOOR_END pixels from its corners.
constexpr int DOOR_NEAR = 5;
constexpr int DOOR_FAR = 15;
constexpr int DOOR_END = 30;

// A run reaches this far each way from its pickable point: as far as a drag's redrawn
// neighbourhood, and one more.
constexpr int RUN_REACH = 5;
constexpr int RUN_LENGTH = 2 * RUN_REACH + 1;
// The points of a run lie this close to its centre, so that the run is about as flat as the
// rest of the curve and a drag of its pickable point far away or back makes the drawing copy
// deeper or shallower.
constexpr int RUN_SPREAD = 30;

// Runs of neighbouring points set far apart along a line. A run of 2 to LINE_RUN_MOST points
// is set off from the curve by a long step from the point next to it at one end (its anchor,
// which stays, in the widget), then goes on along a line across that step by short and long
// steps; from its other end the curve goes straight back to the point next to it there. Long
// steps are tens of times the short ones and the points next to the run lie a fraction of a
// pixel apart: the drawing copy there, subdivided once more, has long segments of very
// different lengths side by side, and samples that lie well away from the points next to them.
constexpr int LINE_RUN_MOST = 4;
constexpr int SHORT_STEP_LEAST = 2;
constexpr int SHORT_STEP_MOST = 40;
constexpr int LONG_STEP_LEAST = 600;
constexpr int LONG_STEP_MOST = 2500;
// The step off the curve is at most this many times the room from the anchor to the widget's
// inset edge that way, so that the copy's samples along it near the anchor lie in the widget.
constexpr int ROOM_TIMES = 5;
// The runs of a curve take, each at the end of a block of samples, every way of meeting it in
// turn: the anchor before the run or after it, and the run ALIGN_LEAST to ALIGN_MOST points
// away from the point of the curve nearest the sample that ends the block (the last sample of
// the block and the first of the next). That sample then lies on the step off the curve, or
// at the anchor, in the widget.
constexpr int ALIGN_LEAST = 1;
constexpr int ALIGN_MOST = 2;
constexpr int ALIGNMENTS = 2 * (ALIGN_MOST - ALIGN_LEAST + 1);
// Directions of the lines, as whole-number vectors: their lengths are exact square roots, the
// same with every library. The step off the curve goes rightwards: a drag's box reaches farther
// right of and above the dragged point, where its number is drawn, than left of it, so a
// cluster's box then stays clear of the points behind it on the step. The step leaves the curve,
// and a run's line turns from the step, by at least the angle whose cosine is MOST_COSINE, so
// that neither the curve nor the way back to it from the run's far end runs alongside the step.
struct Direction {
    int dx;
    int dy;
};
constexpr Direction OFF_DIRECTIONS[] = {{1, 0}, {3, 4},  {4, -3}, {12, 5}, {12, -5},
                                        {1, 1}, {1, -1}, {2, 1},  {2, -1}};
constexpr Direction LINE_DIRECTIONS[] = {{1, 0},   {0, 1},  {-1, 0}, {0, -1},  {3, 4},   {4, -3},
                                         {-3, -4}, {-4, 3}, {5, 12}, {-12, 5}, {12, -5}, {-5, -12},
                                         {1, 1},   {-1, 1}, {1, -1}, {-1, -1}};
constexpr double MOST_COSINE = 0.75;
// A cluster on a long segment of the copy: CLUSTER_LENGTH neighbouring points of another part
// of the curve, its middle one at a whole pixel and the others CLUSTER_SPACING apart on a short
// straight line through it (flat, so that the copy does not deepen for them). A press at the
// middle one picks it; its drag then redraws only a small box on the segment. Each segment
// that ends at the sample ending a block gets one when it is at least CLUSTER_SEGMENT long, at
// a fraction of it from that sample, in hundredths.
constexpr int CLUSTER_LENGTH = RUN_LENGTH;
constexpr float CLUSTER_SPACING = 0.125f;
constexpr float CLUSTER_SEGMENT = 20.0f;
constexpr int CLUSTER_FRACTION_LEAST = 2;
constexpr int CLUSTER_FRACTION_MOST = 15;
// Anchors and clusters lie at least this far inside the widget's edges.
constexpr int INSET = 12;
// Clusters and runs stay this many points apart along the curve, so that a drag of one leaves
// the copy's samples at the others alone.
constexpr int RUN_GAP = 24;
// How many places for a run or a cluster are tried before one is given up.
constexpr int PLACE_TRIES = 200;
// Of the presses that aim at clusters, one in this many is a new curve instead.
constexpr int AIMED_CURVES = 6;
// How far a fine drag moves the pointer each way.
constexpr int FINE_STEP = 3;
// How often, against 12 for a press near a point and 3 for one anywhere in the window, a press
// lands on one of the host's widgets beside the spline widget (taking the focus from it).
constexpr int NEIGHBOUR_WEIGHT = 2;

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

// Whether a point, in widget coordinates, lies `inset` pixels inside the edges of `visible`, the
// part of the widget that the window shows, where a press can pick it.
bool Inside(const Rect& visible, double x, double y, int inset) {
    return x >= inset && x < visible.w - inset && y >= inset && y < visible.h - inset;
}

bool Pickable(const Rect& visible, const float (&p)[2]) { return Inside(visible, p[0], p[1], 0); }

// How far from (x, y), inside the inset edges of the part of the widget that the window shows,
// a ray in direction `way` (of length `length`) goes before it leaves them.
double Room(const Rect& visible, double x, double y, const Direction& way, double length) {
    double room = 1e9;
    if (way.dx != 0)
        room = std::min(room, ((way.dx > 0 ? visible.w - INSET : INSET) - x) * length / way.dx);
    if (way.dy != 0)
        room = std::min(room, ((way.dy > 0 ? visible.h - INSET : INSET) - y) * length / way.dy);
    return room;
}

// The places outside the widget in a layout, as the notes on NEAR_OUTSIDE above say.
std::vector<EventSource::Outside_Place> Outside_Places(const Layout& layout) {
    using Area = EventSource::Area;
    const Rect& widget = layout.Widget();
    const Rect visible = layout.Shown_Widget();
    // The window's edges in widget coordinates, and the edges past both window and widget.
    const int window_right = layout.window_w - widget.x - 1;
    const int window_bottom = layout.window_h - widget.y - 1;
    const int past_right = std::max(window_right, widget.w - 1) + PAST_RIGHT;
    const int past_bottom = std::max(window_bottom, widget.h - 1) + PAST_BOTTOM;
    const Area right_door{visible.w - DOOR_FAR, DOOR_END, visible.w - DOOR_NEAR,
                          visible.h - DOOR_END};
    const Area left_door{DOOR_NEAR, DOOR_END, DOOR_FAR, visible.h - DOOR_END};
    const Area bottom_door{DOOR_END, visible.h - DOOR_FAR, visible.w - DOOR_END,
                           visible.h - DOOR_NEAR};
    std::vector<EventSource::Outside_Place> places;
    const Area right{widget.w + BESIDE_GAP, WINDOW_INSET - widget.y, window_right - WINDOW_INSET,
                     window_bottom - WINDOW_INSET};
    if (right.right - right.left >= BESIDE_LEAST)
        places.push_back({right, right_door, right});
    const Area below{WINDOW_INSET - widget.x, widget.h + BESIDE_GAP, window_right - WINDOW_INSET,
                     window_bottom - WINDOW_INSET};
    if (below.bottom - below.top >= BESIDE_LEAST)
        places.push_back({below, bottom_door, below});
    places.push_back(
        {{past_right, -ALONG_SIDE, std::max(NEAR_OUTSIDE, past_right), widget.h + ALONG_SIDE},
         right_door,
         {NEAR_OUTSIDE, -FAR_OUTSIDE / 2, FAR_OUTSIDE, FAR_OUTSIDE / 2}});
    places.push_back({{-NEAR_OUTSIDE, -ALONG_SIDE, -widget.x - PAST_LEFT, widget.h + ALONG_SIDE},
                      left_door,
                      {-FAR_OUTSIDE, -FAR_OUTSIDE / 2, -NEAR_OUTSIDE, FAR_OUTSIDE / 2}});
    places.push_back(
        {{-ALONG_BOTTOM, past_bottom, widget.w + ALONG_BOTTOM, std::max(NEAR_OUTSIDE, past_bottom)},
         bottom_door,
         {-FAR_OUTSIDE / 2, NEAR_OUTSIDE, FAR_OUTSIDE / 2, FAR_OUTSIDE}});
    return places;
}

double Length(const Direction& way) {
    return std::sqrt(static_cast<double>(way.dx) * way.dx + static_cast<double>(way.dy) * way.dy);
}

// The drawing copy that the widget makes of `curve`, made by the widget's own drawing code,
// and the subdivision steps it took, counted from the two counts: -1 when the copy is the
// curve itself, too dense to subdivide (a copy that is subdivided has more points).
CubicBspline Drawing_Copy(const CubicBspline& curve, int& steps) {
    drawing::DrawingCopy made(SplineWidget::DRAW_TOLERANCE);
    made.Make(curve);
    const CubicBspline& copy = made.Curve();
    steps = copy.Num_Controls() == curve.Num_Controls() ? -1 : 0;
    for (std::int32_t count = curve.Num_Controls(); count < copy.Num_Controls(); ++steps)
        count = CubicBspline::Refined_Count(count, curve.Loop());
    return copy;
}

// Sample i of a drawing copy, as drawing evaluates it.
void Sample_Point(const CubicBspline& copy, std::int32_t i, float (&p)[2]) {
    copy.EvaluatePoint(drawing::DrawingCopy::Sample(i), p);
}

// Whether points i and j of a curve of n points lie at least `gap` apart along it (round its end
// too when closed).
bool Apart(int i, int j, int n, bool loop, int gap) {
    const int d = std::abs(i - j);
    return (loop ? std::min(d, n - d) : d) >= gap;
}

} // namespace

std::string Describe(const Event& event, const Layout& layout) {
    const Rect& widget = layout.Widget();
    std::ostringstream text;
    const auto at = [&event, &widget] {
        std::ostringstream where;
        where << "(" << event.x << ", " << event.y << ") of the window, (" << event.x - widget.x
              << ", " << event.y - widget.y << ") of the widget";
        return where.str();
    };
    switch (event.action) {
    case Action::Press: {
        text << "press at " << at();
        const Child* const hit = layout.Child_At(event.x, event.y);
        if (hit == nullptr)
            text << " (on no widget)";
        else if (hit->part != Part::Spline)
            text << " (on " << Part_Name(hit->part) << ")";
        break;
    }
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
    case Action::Far_Point_Redraw:
        text << "Set_Control of point " << event.index << " to "
             << Point_Text(event.point[0], event.point[1]) << ", then redraw()";
        break;
    }
    return text.str();
}

EventSource::EventSource(std::uint32_t seed, const Plan& plan, const Layout& layout)
    : random(seed), plan(plan), layout(layout), widget(layout.Widget()),
      visible(layout.Shown_Widget()), outside_places(Outside_Places(layout)) {}

int EventSource::Fewest_Points() const {
    return plan.outside_runs != 0 ? plan.outside_runs * RUN_LENGTH : START_POINTS;
}

CubicBspline EventSource::First_Curve() {
    std::ostringstream made;
    CubicBspline curve(2, plan.loop);
    if (plan.most_points != 0 && plan.refinements == 0) {
        made << (plan.loop ? "a closed" : "an open") << " curve of ";
        const int count = random.Int(Fewest_Points(), std::max(Fewest_Points(), plan.most_points));
        made << count << " random points";
        curve = Random_Curve(count, plan.loop, 0);
        Put_Outside(curve, plan.outside_runs);
        if (plan.outside_runs != 0)
            made << ", " << plan.outside_runs << " runs of them then put outside the widget";
        Put_Far(curve, plan.far_points);
        if (plan.far_points != 0)
            made << ", " << plan.far_points << " of them then put far away";
    } else {
        curve = Refined_Curve(plan.loop, made);
    }
    first_made = made.str();
    return curve;
}

CubicBspline EventSource::Refined_Curve(bool loop, std::ostringstream& made) {
    // A plan that subdivides random points takes START_POINTS of them, or up to most_points.
    const int count =
        plan.most_points != 0 ? random.Int(START_POINTS, plan.most_points) : START_POINTS;
    CubicBspline curve = Random_Curve(count, loop, 0);
    int steps = 0;
    // No further than the widget's "r" goes, as the tests' model of it says; or as far as the
    // count allows, past "r", when the plan's curves come from the host.
    const auto subdivides = [this](const CubicBspline& c) {
        return plan.host_dense ? c.Refined_Count() <= CubicBspline::MAX_CONTROLS
                               : EditModel::Subdivides(c);
    };
    for (; steps < plan.refinements && subdivides(curve); ++steps)
        curve.Refine(&curve);
    made << (loop ? "a closed" : "an open") << " curve of " << count << " random points subdivided "
         << steps << " times (" << curve.Num_Controls() << " points)";
    Put_Outside(curve, plan.outside_runs);
    if (plan.outside_runs != 0)
        made << ", " << plan.outside_runs << " runs of them then put outside the widget";
    Put_Far(curve, plan.far_points);
    if (plan.far_points != 0)
        made << ", " << plan.far_points << " of them then put far away";
    if (plan.line_runs != 0) {
        Put_Line_Runs(curve, plan.line_runs);
        made << ", " << moved_along_lines << " of them set far apart along " << plan.line_runs
             << " lines where blocks of samples end, " << cluster_points.size()
             << " clusters of others on the long segments there";
    }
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

int EventSource::Batch() {
    // A plan that draws after every event draws no number, and so keeps its events.
    return plan.batch_most > 1 ? random.Int(1, plan.batch_most) : 1;
}

Event EventSource::Idle_Event(const CubicBspline& shown) {
    enum { NEAR, ANYWHERE, REFINE, SWITCH, CURVE, FAR, AIMED, AIMED_CURVE, NEIGHBOUR };
    // Plans that aim at clusters take new curves, with new clusters, more often.
    const std::vector<int> weights = {12,
                                      3,
                                      plan.refine_weight,
                                      2,
                                      1,
                                      plan.far_weight,
                                      plan.aim_weight,
                                      plan.aim_weight / AIMED_CURVES,
                                      NEIGHBOUR_WEIGHT};
    int x = 0, y = 0;
    switch (random.Weighted(weights)) {
    case NEAR:
        Near_Point(shown, x, y);
        return Press(x, y);
    case ANYWHERE:
        Anywhere(x, y);
        return Press(x, y);
    case REFINE:
        return Key('r');
    case SWITCH:
        return Key(random.Pick(SWITCHES));
    case CURVE:
        return Another_Curve(shown);
    case FAR:
        return Far_Point(shown);
    case AIMED:
        return Aimed_Press(shown);
    case AIMED_CURVE:
        return Another_Curve(shown);
    default:
        On_Neighbour(x, y);
        return Press(x, y);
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
        CURVE,
        FINE_DRAG,
        RELEASE_HERE
    };
    // Weights of 0 come last, so that a plan without them draws the same events.
    const std::vector<int> weights = {
        10, 3, 2, 10, 1, 2, 1, 1, 1, 1, 1, 2 * plan.aim_weight, plan.aim_weight};
    int x = pointer_x, y = pointer_y;
    switch (random.Weighted(weights)) {
    case NUDGE_DRAG:
        return Pointer(Action::Drag, x + random.Int(-NUDGE, NUDGE), y + random.Int(-NUDGE, NUDGE));
    case WINDOW_DRAG:
        Anywhere(x, y);
        return Pointer(Action::Drag, x, y);
    case BEYOND_DRAG:
        return Pointer(Action::Drag, random.Int(-BEYOND, layout.window_w + BEYOND),
                       random.Int(-BEYOND, layout.window_h + BEYOND));
    case OUTSIDE_DRAG:
        Outside(x, y);
        return Pointer(Action::Drag, x, y);
    case FAR_DRAG:
        // One coordinate far away, the other anywhere near the window.
        if (random.One_In(2))
            return Pointer(Action::Drag, random.Pick(FAR_POINTER),
                           random.Int(-BEYOND, layout.window_h));
        return Pointer(Action::Drag, random.Int(-BEYOND, layout.window_w),
                       random.Pick(FAR_POINTER));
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
    case CURVE:
        return Another_Curve(shown);
    case FINE_DRAG:
        return Pointer(Action::Drag, x + random.Int(-FINE_STEP, FINE_STEP),
                       y + random.Int(-FINE_STEP, FINE_STEP));
    default:
        return Pointer(Action::Release, x, y);
    }
}

Event EventSource::Press(int x, int y) {
    // The X server sends a press only where the window is.
    return Pointer(Action::Press, std::clamp(x, 0, layout.window_w - 1),
                   std::clamp(y, 0, layout.window_h - 1));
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
    } else if (plan.line_runs != 0) {
        // A curve made as the first one was, closed or open.
        const bool loop = random.One_In(2);
        event.curve = std::make_shared<CubicBspline>(Refined_Curve(loop, made));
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
    // The owner tells the widget by Set_Spline with the same curve, or by redraw() alone.
    event.action = random.One_In(2) ? Action::Far_Point : Action::Far_Point_Redraw;
    event.index =
        static_cast<std::uint16_t>(random.Int(0, static_cast<int>(shown.Num_Controls()) - 1));
    Far_Away(event.point);
    return event;
}

Event EventSource::Aimed_Press(const CubicBspline& shown) {
    // At the middle of a cluster, which picks it, or near a point at the end of a block of
    // samples, when it lies where the window shows the widget.
    const bool cluster = !cluster_points.empty() && (block_end_points.empty() || !random.One_In(4));
    float p[2] = {-1.0f, -1.0f};
    std::uint16_t i = 0;
    if (cluster)
        // Each cluster in turn.
        i = cluster_points[static_cast<std::size_t>(next_cluster++) % cluster_points.size()];
    else if (!block_end_points.empty())
        i = block_end_points[static_cast<std::size_t>(
            random.Int(0, static_cast<int>(block_end_points.size()) - 1))];
    if ((cluster || !block_end_points.empty()) && i < shown.Num_Controls())
        shown.C(i, p);
    int x = 0, y = 0;
    if (!Pickable(visible, p)) {
        Near_Point(shown, x, y);
        return Press(x, y);
    }
    const int offset = cluster ? 0 : FINE_STEP;
    x = Window_Pixel(p[0], widget.x) + random.Int(-offset, offset);
    y = Window_Pixel(p[1], widget.y) + random.Int(-offset, offset);
    return Press(x, y);
}

void EventSource::Random_Point(float (&p)[2]) {
    if (random.One_In(OUTSIDE_ONE_IN)) {
        p[0] = static_cast<float>(random.Int(-OUTSIDE_MARGIN, widget.w + OUTSIDE_MARGIN));
        p[1] = static_cast<float>(random.Int(-OUTSIDE_MARGIN, widget.h + OUTSIDE_MARGIN));
        return;
    }
    // Anywhere in the widget, also where it reaches past the window's edge.
    p[0] = static_cast<float>(random.Int(0, widget.w - 1));
    p[1] = static_cast<float>(random.Int(0, widget.h - 1));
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
        const Outside_Place& where = Any_Place();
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
    // A point where the window shows the widget, where a press can pick it, unless none is.
    std::vector<std::uint16_t> shown_points;
    for (int i = 0; i < shown.Num_Controls(); ++i) {
        float p[2];
        shown.C(static_cast<std::uint16_t>(i), p);
        if (Pickable(visible, p))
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
    x = Window_Pixel(p[0], widget.x) + random.Int(-offset, offset);
    y = Window_Pixel(p[1], widget.y) + random.Int(-offset, offset);
}

void EventSource::Anywhere(int& x, int& y) {
    x = random.Int(0, layout.window_w - 1);
    y = random.Int(0, layout.window_h - 1);
}

void EventSource::On_Neighbour(int& x, int& y) {
    std::vector<const Child*> neighbours;
    for (const Child& child : layout.children)
        if (child.part != Part::Spline)
            neighbours.push_back(&child);
    if (neighbours.empty()) {
        Anywhere(x, y);
        return;
    }
    const Rect& r =
        neighbours[static_cast<std::size_t>(random.Int(0, static_cast<int>(neighbours.size()) - 1))]
            ->rect;
    x = random.Int(r.x, r.x + r.w - 1);
    y = random.Int(r.y, r.y + r.h - 1);
}

void EventSource::Outside(int& x, int& y) {
    const Outside_Place& where = Any_Place();
    const Area& area = random.One_In(2) ? where.place : where.beyond;
    x = widget.x + random.Int(area.left, area.right);
    y = widget.y + random.Int(area.top, area.bottom);
}

const EventSource::Outside_Place& EventSource::Any_Place() {
    return outside_places[static_cast<std::size_t>(
        random.Int(0, static_cast<int>(outside_places.size()) - 1))];
}

void EventSource::Put_Line_Runs(CubicBspline& curve, int runs) {
    cluster_points.clear();
    block_end_points.clear();
    moved_along_lines = 0;
    const int n = curve.Num_Controls();
    int steps = 0;
    const CubicBspline first_copy = Drawing_Copy(curve, steps);
    const std::int32_t block = drawing::DrawingCopy::SAMPLE_BLOCK;
    const std::int32_t blocks =
        drawing::Blocks(drawing::DrawingCopy::Last_Sample(first_copy), block);
    if (steps < 0 || runs <= 0 || blocks < 4 * runs)
        return;
    // The ways of meeting the end of a block, in a random order.
    int ways[ALIGNMENTS];
    for (int k = 0; k < ALIGNMENTS; ++k)
        ways[k] = k;
    for (int k = ALIGNMENTS - 1; k > 0; --k)
        std::swap(ways[k], ways[random.Int(0, k)]);
    std::vector<int> placed; // the points of the runs and the middles of the clusters
    std::vector<std::int32_t> block_ends;
    // Each run goes to a part of its own of the curve, at the end of a block of samples: its
    // last sample e lies just before knot e of the copy, nearest copy point e + 1, which point
    // (e + 2^steps) / 2^steps of the curve became.
    for (int run = 0; run < runs; ++run) {
        const int way = ways[run % ALIGNMENTS];
        const bool anchor_before = way % 2 == 0;
        const int align = ALIGN_LEAST + way / 2;
        for (int attempt = 0; attempt < PLACE_TRIES; ++attempt) {
            const std::int32_t b =
                random.Int(run * blocks / runs + 1, (run + 1) * blocks / runs - 2);
            const std::int32_t end = b * block + block;
            const int nearest = static_cast<int>((end + (1 << steps)) >> steps);
            const int count = random.Int(2, LINE_RUN_MOST);
            // The run's points in the order they are set, from the anchor on.
            const int first = anchor_before ? nearest + align : nearest - align;
            const int anchor = anchor_before ? first - 1 : first + 1;
            const int other_end = anchor_before ? first + count - 1 : first - count + 1;
            if (std::min(anchor, other_end) - 1 < 0 || std::max(anchor, other_end) + 1 >= n)
                continue;
            float from[2];
            curve.C(static_cast<std::uint16_t>(anchor), from);
            const Direction& off = random.Pick(OFF_DIRECTIONS);
            const Direction& along = random.Pick(LINE_DIRECTIONS);
            const double off_length = Length(off);
            const double along_length = Length(along);
            const double cosine =
                (static_cast<double>(off.dx) * along.dx + static_cast<double>(off.dy) * along.dy) /
                (off_length * along_length);
            // The step leaves the curve at an angle, so that the curve does not run alongside.
            float before[2], after[2];
            curve.C(static_cast<std::uint16_t>(anchor - 1), before);
            curve.C(static_cast<std::uint16_t>(anchor + 1), after);
            const double tx = static_cast<double>(after[0]) - before[0];
            const double ty = static_cast<double>(after[1]) - before[1];
            const double tangent = std::sqrt(tx * tx + ty * ty);
            const double across =
                tangent > 0.0 ? (tx * off.dx + ty * off.dy) / (tangent * off_length) : 0.0;
            if (!Inside(visible, from[0], from[1], INSET) || std::abs(cosine) > MOST_COSINE ||
                std::abs(across) > MOST_COSINE)
                continue;
            const double room = Room(visible, from[0], from[1], off, off_length);
            const int longest =
                static_cast<int>(std::min<double>(LONG_STEP_MOST, ROOM_TIMES * room));
            if (longest < LONG_STEP_LEAST)
                continue;
            const double step = random.Int(LONG_STEP_LEAST, longest);
            double x = from[0] + step * off.dx / off_length;
            double y = from[1] + step * off.dy / off_length;
            std::vector<float> points;
            for (int k = 0; k < count; ++k) {
                if (k > 0) {
                    const double next = random.One_In(2)
                                            ? random.Int(LONG_STEP_LEAST, LONG_STEP_MOST)
                                            : random.Int(SHORT_STEP_LEAST, SHORT_STEP_MOST);
                    x += next * along.dx / along_length;
                    y += next * along.dy / along_length;
                }
                points.push_back(static_cast<float>(x));
                points.push_back(static_cast<float>(y));
            }
            // The way back from the far end leaves the step too.
            const double bx = x - from[0];
            const double by = y - from[1];
            if (std::abs(bx * off.dx + by * off.dy) >
                MOST_COSINE * std::sqrt(bx * bx + by * by) * off_length)
                continue;
            for (int k = 0; k < count; ++k) {
                const float p[2] = {points[static_cast<std::size_t>(2 * k)],
                                    points[static_cast<std::size_t>(2 * k + 1)]};
                const int i = anchor_before ? first + k : first - k;
                curve.Set_Control(p, static_cast<std::uint16_t>(i));
                placed.push_back(i);
            }
            for (int i = std::max(0, nearest - 2); i <= std::min(n - 1, nearest + 2); ++i)
                block_end_points.push_back(static_cast<std::uint16_t>(i));
            moved_along_lines += count;
            block_ends.push_back(end);
            break;
        }
    }
    // The clusters, in the copy that the runs made.
    const CubicBspline copy = Drawing_Copy(curve, steps);
    const std::int32_t last = drawing::DrawingCopy::Last_Sample(copy);
    for (const std::int32_t end : block_ends) {
        if (end + 1 > last)
            continue;
        float at[2];
        Sample_Point(copy, end, at);
        for (const std::int32_t other : {end - 1, end + 1}) {
            float to[2];
            Sample_Point(copy, other, to);
            const float dx = to[0] - at[0];
            const float dy = to[1] - at[1];
            if (!(dx * dx + dy * dy >= CLUSTER_SEGMENT * CLUSTER_SEGMENT))
                continue;
            const float fraction =
                static_cast<float>(random.Int(CLUSTER_FRACTION_LEAST, CLUSTER_FRACTION_MOST)) /
                100.0f;
            const float x = std::floor(at[0] + fraction * dx);
            const float y = std::floor(at[1] + fraction * dy);
            if (!Inside(visible, x, y, INSET))
                continue;
            Put_Cluster(curve, x, y, dx, dy, placed);
        }
    }
}

void EventSource::Put_Cluster(CubicBspline& curve, float x, float y, float dx, float dy,
                              std::vector<int>& placed) {
    const int n = curve.Num_Controls();
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    for (int attempt = 0; attempt < PLACE_TRIES; ++attempt) {
        const int start = random.Int(1, n - CLUSTER_LENGTH - 1);
        const int middle = start + CLUSTER_LENGTH / 2;
        if (!std::all_of(placed.begin(), placed.end(), [&](int i) {
                return Apart(i, middle, n, curve.Loop(), RUN_GAP + CLUSTER_LENGTH);
            }))
            continue;
        // The curve's way to the cluster and back crosses the segment rather than running
        // along it.
        float p[2];
        curve.C(static_cast<std::uint16_t>(start - 1), p);
        const double wx = static_cast<double>(p[0]) - x;
        const double wy = static_cast<double>(p[1]) - y;
        if (std::abs(wx * dx + wy * dy) > MOST_COSINE * std::sqrt(wx * wx + wy * wy) * length)
            continue;
        for (int k = 0; k < CLUSTER_LENGTH; ++k) {
            const float q[2] = {x + static_cast<float>(k - CLUSTER_LENGTH / 2) * CLUSTER_SPACING,
                                y};
            curve.Set_Control(q, static_cast<std::uint16_t>(start + k));
        }
        placed.push_back(middle);
        cluster_points.push_back(static_cast<std::uint16_t>(middle));
        return;
    }
}
