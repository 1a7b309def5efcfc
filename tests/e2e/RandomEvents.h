// Seeded random events for the editor widget in a window of a layout: presses near its control
// points, anywhere in the window and on the host's widgets beside it, drags near and far (out to
// coordinates past 16 bits) and by a pixel or two, releases where the drag ended or away from it,
// the keys "r", "p" and "l", and new curves given to the widget, with the curves that sequences of
// them start from and how many events come before each drawing. Some curves have runs of
// neighbouring points set far apart along a line where a block of the drawing copy's samples ends,
// so that the copy has long segments there, and clusters of other points put on those long
// segments, where a drag redraws a small part of them.

#ifndef TESTS_E2E_RANDOM_EVENTS_H
#define TESTS_E2E_RANDOM_EVENTS_H

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutWindow.h"
#include "PortableRandom.h"
#include "curve/CubicBspline.h"

enum class Action {
    Press,
    Drag,
    Release,
    Key,
    New_Curve,        // the widget is given another curve (Set_Spline)
    Far_Point,        // the curve's owner moves a point itself (Set_Control), then calls Set_Spline
    Far_Point_Redraw, // the same, then calls only the widget's redraw()
};

struct Event {
    Action action = Action::Key;
    int x = 0; // the pointer, in window coordinates
    int y = 0;
    char key = 0;
    std::shared_ptr<const CubicBspline> curve; // New_Curve
    std::string made;                          // New_Curve: how the curve was made
    std::uint16_t index = 0;                   // Far_Point...: the point and where it goes
    float point[2] = {0.0f, 0.0f};
};

// The event in words, with the pointer also in the spline widget's coordinates, and the host's
// widget that a press lands on, when not the spline widget.
std::string Describe(const Event& event, const Layout& layout);

// How a sequence of events starts and what it favours.
struct Plan {
    const char* name;
    bool loop;
    // The first curve: 4 random points subdivided this many times, but no further than the
    // widget's "r" key goes...
    int refinements;
    // ...or, when not 0, 4 to this many random points, as they are, or so subdivided when
    // refinements is not 0
    int most_points;
    int far_points; // points of the first curve put past 16-bit coordinates
    // Runs of points of the first curve put beside the widget or outside the window, each
    // around one point that stays in the widget, near the run, where a press can pick it
    int outside_runs;
    int sequences;     // how many sequences follow the plan, each with a seed of its own
    int events;        // in each sequence
    int refine_weight; // how often the "r" key comes, against 1 for "p" and for "l"
    int far_weight;    // how often a point is put far away with Set_Control
    // The toolkit draws after 1 to this many events, as when events queue up faster than it
    // draws; 1 draws after every event.
    int batch_most;
    // Runs of neighbouring points set far apart along a line in the first curve and in new
    // curves, each where a block of samples of the drawing copy ends, with clusters of other
    // points on the copy's long segments there
    int line_runs;
    // How often a press aims at those clusters or near the ends of those blocks and, while the
    // button is down, how often it comes up where it is; twice as often a drag then moves the
    // point by a pixel or two, and a sixth as often a new curve comes instead of a press
    int aim_weight;
    // The first curve is subdivided past where "r" stops, as far as the 16-bit count allows, as
    // only a host program can: a curve too dense to subdivide, drawn from itself
    bool host_dense;
};

class EventSource {
  public:
    // Events for the spline widget in a window of `layout`, which must outlive the source.
    EventSource(std::uint32_t seed, const Plan& plan, const Layout& layout);

    // The curve that the sequence starts from, and how it was made.
    CubicBspline First_Curve();
    const std::string& First_Made() const { return first_made; }
    // The next event for a widget that shows `shown`, the curve at its offset in the window. A
    // press lands within the window, as the X server sends one.
    Event Next(const CubicBspline& shown);
    // How many events to send before the toolkit draws again.
    int Batch();

    // A rectangle of widget coordinates, both ends included.
    struct Area {
        int left;
        int top;
        int right;
        int bottom;
    };
    // A place outside the widget where runs of points go, the strip inside the shown part of
    // the widget next to it where a run's one pickable point stays, and the space beyond it
    // where a drag may take that point.
    struct Outside_Place {
        Area place;
        Area door;
        Area beyond;
    };

  private:
    // The fewest points of a random curve: room for the runs put outside, if any.
    int Fewest_Points() const;
    Event Idle_Event(const CubicBspline& shown);
    Event Held_Event(const CubicBspline& shown);
    // A press at (x, y), moved to the window's nearest pixel when it lies outside.
    Event Press(int x, int y);
    Event Pointer(Action action, int x, int y);
    Event Key(char key);
    Event Another_Curve(const CubicBspline& shown);
    Event Far_Point(const CubicBspline& shown);
    Event Aimed_Press(const CubicBspline& shown);

    // Points in the curve's coordinates (widget pixels), and pointer positions in the window's.
    void Random_Point(float (&p)[2]);
    void Far_Away(float (&p)[2]);
    CubicBspline Random_Curve(int count, bool loop, int far_points);
    // Puts `points` random points of `curve` far away.
    void Put_Far(CubicBspline& curve, int points);
    // Puts `runs` runs of points of `curve` outside the widget, at different places.
    void Put_Outside(CubicBspline& curve, int runs);
    // Random points subdivided as the plan says, with its runs put outside and far away and its
    // runs along lines; `made` tells how.
    CubicBspline Refined_Curve(bool loop, std::ostringstream& made);
    // Sets `runs` runs of neighbouring points of `curve` far apart along lines, each where a
    // block of samples of its drawing copy ends, and puts clusters of other points on the
    // copy's segments there; remembers the clusters and runs to aim presses at.
    void Put_Line_Runs(CubicBspline& curve, int runs);
    // Puts a cluster of points of `curve` with its middle at (x, y), on a segment of the drawing
    // copy that goes (dx, dy), away from the points in `placed` along the curve, and adds its
    // middle to them.
    void Put_Cluster(CubicBspline& curve, float x, float y, float dx, float dy,
                     std::vector<int>& placed);
    void Near_Point(const CubicBspline& shown, int& x, int& y);
    void Anywhere(int& x, int& y);
    // In one of the host's widgets beside the spline widget, or anywhere when there is none.
    void On_Neighbour(int& x, int& y);
    // Beside the widget in the window, or outside the window within the widget's drag limits.
    void Outside(int& x, int& y);
    const Outside_Place& Any_Place();

    PortableRandom random;
    const Plan& plan;
    const Layout& layout;
    const Rect widget;  // the spline widget's place in the window
    const Rect visible; // the part of it that the window shows, where presses can pick points
    const std::vector<Outside_Place> outside_places;
    std::string first_made;
    bool held = false; // the button is down
    // Of the curve last made with runs along lines: the middle points of the clusters on long
    // segments, the points nearest the ends of blocks of samples where the runs are, and how
    // many points the runs moved.
    std::vector<std::uint16_t> cluster_points;
    std::vector<std::uint16_t> block_end_points;
    int moved_along_lines = 0;
    int next_cluster = 0; // the cluster that the next aimed press picks
    int pointer_x = 0;
    int pointer_y = 0;
};

#endif
