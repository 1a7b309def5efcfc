// Seeded random events for the editor widget: presses near its control points and anywhere,
// drags near and far (out to coordinates past 16 bits), releases where the drag ended or away
// from it, the keys "r", "p" and "l", and new curves given to the widget, with the curves that
// sequences of them start from.

#ifndef TESTS_E2E_RANDOM_EVENTS_H
#define TESTS_E2E_RANDOM_EVENTS_H

#include <cstdint>
#include <memory>
#include <string>

#include "PortableRandom.h"
#include "curve/CubicBspline.h"

enum class Action {
    Press,
    Drag,
    Release,
    Key,
    New_Curve, // the widget is given another curve (Set_Spline)
    Far_Point, // the curve's owner moves a point itself (Set_Control), then calls Set_Spline
};

struct Event {
    Action action = Action::Key;
    int x = 0; // the pointer, in window coordinates
    int y = 0;
    char key = 0;
    std::shared_ptr<const CubicBspline> curve; // New_Curve
    std::string made;                          // New_Curve: how the curve was made
    std::uint16_t index = 0;                   // Far_Point: the point and where it goes
    float point[2] = {0.0f, 0.0f};
};

std::string Describe(const Event& event);

// How a sequence of events starts and what it favours.
struct Plan {
    const char* name;
    bool loop;
    int refinements; // the first curve: 4 random points subdivided this many times...
    int most_points; // ...or, when not 0, 4 to this many random points
    int far_points;  // points of the first curve put past 16-bit coordinates
    // Runs of points of the first curve put beside the widget or outside the window, each
    // around one point that stays in the widget, near the run, where a press can pick it
    int outside_runs;
    int sequences;     // how many sequences follow the plan, each with a seed of its own
    int events;        // in each sequence
    int refine_weight; // how often the "r" key comes, against 1 for "p" and for "l"
    int far_weight;    // how often a point is put far away with Set_Control
};

class EventSource {
  public:
    EventSource(std::uint32_t seed, const Plan& plan);

    // The curve that the sequence starts from, and how it was made.
    CubicBspline First_Curve();
    const std::string& First_Made() const { return first_made; }
    // The next event for a widget that shows `shown`, the curve at its offset in the window.
    Event Next(const CubicBspline& shown);

  private:
    // The fewest points of a random curve: room for the runs put outside, if any.
    int Fewest_Points() const;
    Event Idle_Event(const CubicBspline& shown);
    Event Held_Event(const CubicBspline& shown);
    Event Pointer(Action action, int x, int y);
    Event Key(char key);
    Event Another_Curve(const CubicBspline& shown);
    Event Far_Point(const CubicBspline& shown);

    // Points in the curve's coordinates (widget pixels), and pointer positions in the window's.
    void Random_Point(float (&p)[2]);
    void Far_Away(float (&p)[2]);
    CubicBspline Random_Curve(int count, bool loop, int far_points);
    // Puts `points` random points of `curve` far away.
    void Put_Far(CubicBspline& curve, int points);
    // Puts `runs` runs of points of `curve` outside the widget, at different places.
    void Put_Outside(CubicBspline& curve, int runs);
    void Near_Point(const CubicBspline& shown, int& x, int& y);
    void Anywhere(int& x, int& y);
    // Beside the widget in the window, or outside the window within the widget's drag limits.
    void Outside(int& x, int& y);

    PortableRandom random;
    const Plan& plan;
    std::string first_made;
    bool held = false; // the button is down
    int pointer_x = 0;
    int pointer_y = 0;
};

#endif
