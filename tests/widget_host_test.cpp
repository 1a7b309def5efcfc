// The editor widget as a host program sees it: the callback and its reasons under each when(),
// the keyboard focus a click takes, a new curve ending a drag, and one curve shown by two
// widgets or changed by its owner. Drawn through the stand-in driver; events go in through the
// toolkit's event state.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

#include <memory>
#include <string>
#include <vector>

#include "StandInDriver.h"
#include "WidgetCaches.h"
#include "WidgetEvents.h"
#include "curve_testing.h"
#include "widget/SplineWidget.h"

namespace {

using Reason = SplineWidget::Reason;

const Points& START = START_POINTS;
// Six points, so that a press can pick point 5.
const Points SIX = {{100, 100}, {100, 300}, {250, 100}, {250, 300}, {400, 100}, {400, 300}};

class HostTest : public ::testing::Test {
  protected:
    HostTest() { Fl_Group::current(nullptr); }

    std::vector<DrawCall> Frame(SplineWidget& widget) {
        driver.calls.clear();
        widget.draw();
        return driver.calls;
    }

    StandInDriver driver{StandInDriver::Keep::RECORD, HELVETICA_12_LIKE};
};

// What the callback saw: each reason, and what the widget told it then.
struct Heard {
    std::vector<Reason> reasons;
    std::vector<int> selected;
    std::vector<int> counts;
    std::vector<bool> changed;
};

void Listen(SplineWidget& widget, Heard& heard) {
    widget.callback(
        [](Fl_Widget* w, void* data) {
            auto& spline = *static_cast<SplineWidget*>(w);
            auto& log = *static_cast<Heard*>(data);
            log.reasons.push_back(spline.Callback_Reason());
            log.selected.push_back(spline.Selected());
            log.counts.push_back(spline.Spline()->Num_Controls());
            log.changed.push_back(spline.changed() != 0);
        },
        &heard);
}

struct WhenCase {
    const char* name;
    Fl_When when;
    std::vector<Reason> reasons;
    // changed() in each call: set by the edit that called, or by the edits since the last call;
    // the toolkit clears it after each call
    std::vector<bool> changed;
    int quit_answer; // what handle gives "q"
};

// One script for every when(): a drag of point 3 with a move to where it already is and a last
// move that comes with the release, a click on no point, "r", "p", "l" and "q".
TEST_F(HostTest, TheCallbackFollowsWhenAndTellsItsReason) {
    const WhenCase cases[] = {
        {"never", FL_WHEN_NEVER, {}, {}, 0},
        {"changed",
         FL_WHEN_CHANGED,
         {Reason::MOVED, Reason::MOVED, Reason::MOVED, Reason::REFINED, Reason::QUIT},
         {true, true, true, true, false},
         1},
        {"release",
         FL_WHEN_RELEASE,
         {Reason::RELEASED, Reason::REFINED, Reason::QUIT},
         {true, true, false},
         1},
        {"release always",
         FL_WHEN_RELEASE_ALWAYS,
         {Reason::RELEASED, Reason::RELEASED, Reason::REFINED, Reason::QUIT},
         {true, false, true, false},
         1},
        {"changed and release",
         static_cast<Fl_When>(FL_WHEN_CHANGED | FL_WHEN_RELEASE),
         {Reason::MOVED, Reason::MOVED, Reason::MOVED, Reason::RELEASED, Reason::REFINED,
          Reason::QUIT},
         {true, true, true, false, true, false},
         1},
    };
    for (const WhenCase& test : cases) {
        SCOPED_TRACE(test.name);
        CubicBspline curve = Make_Curve(START, false);
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
        Heard heard;
        Listen(widget, heard);
        widget.when(test.when);
        widget.clear_changed();

        Send(widget, FL_PUSH, 603, 452);
        Send(widget, FL_DRAG, 610, 460);
        Send(widget, FL_DRAG, 610, 460); // where the point already is: no change
        Send(widget, FL_DRAG, 620, 470);
        Send(widget, FL_RELEASE, 630, 480);
        EXPECT_EQ(Control_Point(curve, 3), (std::vector<float>{630, 480}));
        Send(widget, FL_PUSH, 50, 50);
        Send(widget, FL_RELEASE, 50, 50);
        EXPECT_EQ(Key(widget, 'r'), 1);
        EXPECT_EQ(Key(widget, 'p'), 1);
        EXPECT_EQ(Key(widget, 'l'), 1);
        EXPECT_EQ(Key(widget, 'q'), test.quit_answer);

        EXPECT_EQ(heard.reasons, test.reasons);
        EXPECT_EQ(widget.Callback_Reason(), Reason::NONE);
        EXPECT_EQ(heard.changed, test.changed);
        // The callback reads the widget as the event left it: the point being dragged, the
        // count after "r".
        for (std::size_t k = 0; k < heard.reasons.size(); ++k) {
            if (heard.reasons[k] == Reason::MOVED) {
                EXPECT_EQ(heard.selected[k], 3);
            }
            if (heard.reasons[k] == Reason::REFINED) {
                EXPECT_EQ(heard.counts[k], 5);
            }
        }
        // A host that asks for no calls can still learn of the edits from changed().
        if (test.when == FL_WHEN_NEVER) {
            EXPECT_TRUE(widget.changed());
        }
    }
}

// "r" alone is an edit: a host that asks for no call finds changed() set, one that asks for
// calls hears of it. Refused at the count limit, it changed nothing: no call, changed() clear.
TEST_F(HostTest, RefinementIsAnEditUnlessRefused) {
    struct RefineCase {
        const char* name;
        int presses_before; // "r" steps already taken
        int count_after;
        bool edit;
    };
    const RefineCase cases[] = {{"the first step", 0, 5, true},
                                {"refused at the limit", 14, 16387, false}};
    for (const RefineCase& test : cases) {
        for (const Fl_When when : {FL_WHEN_NEVER, FL_WHEN_CHANGED, FL_WHEN_RELEASE}) {
            SCOPED_TRACE(std::string(test.name) + ", when() " + std::to_string(when));
            CubicBspline curve = Make_Curve(START, false);
            for (int k = 0; k < test.presses_before; ++k)
                curve.Refine(&curve);
            SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
            Heard heard;
            Listen(widget, heard);
            widget.when(when);
            widget.clear_changed();
            EXPECT_EQ(Key(widget, 'r'), 1);
            EXPECT_EQ(curve.Num_Controls(), test.count_after);
            const bool called = test.edit && when != FL_WHEN_NEVER;
            EXPECT_EQ(heard.reasons,
                      called ? std::vector<Reason>{Reason::REFINED} : std::vector<Reason>{});
            EXPECT_EQ(heard.changed, std::vector<bool>(called ? 1 : 0, true));
            // Once the host has been called the toolkit clears changed(); else it stays.
            EXPECT_EQ(widget.changed() != 0, test.edit && !called);
        }
    }
}

// A callback that lets the toolkit run gets a call for another event inside its own ("r"
// while it is told of a move): after that inner call, it reads its own reason again.
TEST_F(HostTest, AnInnerCallLeavesTheOuterCallItsReason) {
    struct Nested {
        std::vector<Reason> reasons; // in order: outer, inner, outer after the inner call
        bool inside = false;
    } nested;
    CubicBspline curve = Make_Curve(START, false);
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
    widget.when(FL_WHEN_CHANGED);
    widget.callback(
        [](Fl_Widget* w, void* data) {
            auto& spline = *static_cast<SplineWidget*>(w);
            auto& log = *static_cast<Nested*>(data);
            log.reasons.push_back(spline.Callback_Reason());
            if (log.inside || spline.Callback_Reason() != Reason::MOVED)
                return;
            log.inside = true;
            Key(spline, 'r');
            log.inside = false;
            log.reasons.push_back(spline.Callback_Reason());
        },
        &nested);
    Send(widget, FL_PUSH, 600, 450);
    Send(widget, FL_DRAG, 610, 460);
    EXPECT_EQ(nested.reasons, (std::vector<Reason>{Reason::MOVED, Reason::REFINED, Reason::MOVED}));
    EXPECT_EQ(widget.Callback_Reason(), Reason::NONE);
    EXPECT_EQ(curve.Num_Controls(), 5);
}

// A callback may delete the widget, as FLTK allows: the widget touches nothing of itself after.
TEST_F(HostTest, ACallbackMayDeleteTheWidget) {
    for (const Fl_When when : {FL_WHEN_CHANGED, FL_WHEN_RELEASE}) {
        CubicBspline curve = Make_Curve(START, false);
        auto* const widget = new SplineWidget(0, 0, 800, 600, "SplineWidget", &curve);
        widget->when(when);
        widget->callback([](Fl_Widget* w, void*) { delete w; });
        Send(*widget, FL_PUSH, 600, 450);
        if (when == FL_WHEN_CHANGED) {
            EXPECT_EQ(Send(*widget, FL_DRAG, 610, 460), 1);
        } else {
            Send(*widget, FL_DRAG, 610, 460);
            EXPECT_EQ(Send(*widget, FL_RELEASE, 610, 460), 1);
        }
        EXPECT_EQ(Control_Point(curve, 3), (std::vector<float>{610, 460}));
    }
}

TEST_F(HostTest, AClickTakesTheKeyboardFocus) {
    CubicBspline curve = Make_Curve(START, false);
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
    SplineWidget other(0, 0, 800, 600, "other", &curve);
    Fl::focus(&other);
    // On no point too: the keys are the widget's whether or not a point is picked.
    Send(widget, FL_PUSH, 50, 50);
    EXPECT_EQ(Fl::focus(), &widget);
    Send(widget, FL_RELEASE, 50, 50);

    // A host that keeps the widget out of the focus, as for any FLTK widget.
    Fl::focus(&other);
    widget.clear_visible_focus();
    Send(widget, FL_PUSH, 600, 450);
    EXPECT_EQ(Fl::focus(), &other);
    EXPECT_EQ(widget.Selected(), 3);
    Fl::focus(nullptr);
}

struct SwapCase {
    const char* name;
    bool closed; // the new curve is a closed one, else the same curve after none
    int picked;  // the point the press picks
    int press_x, press_y;
};

// A new curve, or none and then the same one again, ends the drag, though it has moved its
// point: the next drag and the release move nothing, in either curve, and report nothing, not
// even the release of the drag that moved; the next press drags again.
TEST_F(HostTest, ANewCurveEndsTheDrag) {
    const SwapCase cases[] = {
        {"a closed curve", true, 5, 400, 300},
        {"none, then the same curve", false, 3, 250, 300},
    };
    for (const SwapCase& test : cases) {
        SCOPED_TRACE(test.name);
        CubicBspline first = Make_Curve(SIX, false);
        CubicBspline closed = Make_Curve(SIX, true);
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", &first);
        Heard heard;
        Listen(widget, heard);
        widget.when(static_cast<Fl_When>(FL_WHEN_CHANGED | FL_WHEN_RELEASE));

        Send(widget, FL_PUSH, test.press_x, test.press_y);
        ASSERT_EQ(widget.Selected(), test.picked);
        Send(widget, FL_DRAG, test.press_x + 3, test.press_y + 4);
        ASSERT_EQ(heard.reasons, std::vector<Reason>{Reason::MOVED});
        heard = Heard{};
        const CubicBspline first_before = first;
        const CubicBspline closed_before = closed;
        if (test.closed) {
            widget.Set_Spline(&closed);
        } else {
            widget.Set_Spline(nullptr);
            widget.Set_Spline(&first);
        }
        EXPECT_EQ(widget.Selected(), -1);
        EXPECT_EQ(Send(widget, FL_DRAG, 500, 500), 0);
        EXPECT_EQ(Send(widget, FL_RELEASE, 510, 510), 1);
        EXPECT_EQ(Curve_Difference(first, first_before), "");
        EXPECT_EQ(Curve_Difference(closed, closed_before), "");
        EXPECT_TRUE(heard.reasons.empty());

        CubicBspline& shown = test.closed ? closed : first;
        Send(widget, FL_PUSH, 100, 100);
        Send(widget, FL_DRAG, 90, 95);
        EXPECT_EQ(Control_Point(shown, 0), (std::vector<float>{90, 95}));
    }
}

// The same curve given again during a drag only redraws: the drag goes on.
TEST_F(HostTest, TheSameCurveAgainKeepsTheDrag) {
    CubicBspline curve = Make_Curve(START, false);
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
    Send(widget, FL_PUSH, 600, 450);
    widget.Set_Spline(&curve);
    EXPECT_EQ(Send(widget, FL_DRAG, 590, 440), 1);
    EXPECT_EQ(Control_Point(curve, 3), (std::vector<float>{590, 440}));
}

// Two widgets on one curve: after a drag in one, the other's next frame is what a new widget
// draws of the curve, call for call, whether the host redraws it or gives it the curve again.
TEST_F(HostTest, TwoWidgetsOnOneCurveDrawTheCurveAsItIs) {
    for (const bool set_again : {false, true}) {
        SCOPED_TRACE(set_again ? "Set_Spline" : "redraw");
        CubicBspline curve = Make_Curve(START, false);
        SplineWidget a(0, 0, 800, 600, "a", &curve);
        SplineWidget b(0, 0, 800, 600, "b", &curve);
        Frame(a);
        Frame(b);
        Send(a, FL_PUSH, 600, 450);
        Send(a, FL_DRAG, 500, 350);
        Send(a, FL_RELEASE, 500, 350);
        Frame(a);
        if (set_again)
            b.Set_Spline(&curve);
        else
            b.redraw();
        const std::vector<DrawCall> shown = Frame(b);
        SplineWidget fresh(0, 0, 800, 600, "fresh", &curve);
        EXPECT_EQ(shown, Frame(fresh));
        EXPECT_EQ(Cache_Fault(b), "");
    }
}

// The starting curve after `steps` presses of "r".
CubicBspline Subdivided_Start(int steps) {
    CubicBspline curve = Make_Curve(START, false);
    for (int k = 0; k < steps; ++k)
        curve.Refine(&curve);
    return curve;
}

// Moves point i by (dx, dy).
void Nudge(CubicBspline& curve, int i, float dx, float dy) {
    const std::vector<float> p = Control_Point(curve, i);
    const float moved[2] = {p[0] + dx, p[1] + dy};
    curve.Set_Control(moved, static_cast<std::uint16_t>(i));
}

// What the owner may do to the curve behind the widgets' backs, and what it must not (change
// it and neither redraw nor give it again) but might: either way the next frame draws the
// curve as it is, and a drag in between edits the curve safely, with a whole redraw, since the
// change may lie anywhere, and caches that come out right.
TEST_F(HostTest, ChangesBehindTheWidgetsBackAreDrawnAsTheyAre) {
    struct Change {
        const char* name;
        CubicBspline (*start)();
        int picked; // the point the press picks and the drag moves
        void (*apply)(CubicBspline& curve);
    };
    // 131 points: three blocks of control points.
    const auto blocks = [] { return Subdivided_Start(7); };
    const Change changes[] = {
        {"a point moved", blocks, 0,
         [](CubicBspline& c) {
             c.Set_Control(std::vector<float>{300, 300}.data(), 1);
         }},
        {"subdivided", blocks, 0, [](CubicBspline& c) { c.Refine(&c); }},
        {"points added", blocks, 0,
         [](CubicBspline& c) {
             for (int k = 0; k < 200; ++k)
                 c.Append_Control(std::vector<float>{10.0f + k, 500}.data());
         }},
        {"points deleted", blocks, 0,
         [](CubicBspline& c) {
             while (c.Num_Controls() > 2)
                 c.Delete_Control(0);
         }},
        {"replaced by assignment", blocks, 0, [](CubicBspline& c) { c = Make_Curve(SIX, true); }},
        // Far from the dragged point: its drag damage and the copy's update around it do not
        // reach the change.
        {"a point far from the drag moved a little", [] { return Subdivided_Start(5); }, 17,
         [](CubicBspline& c) { Nudge(c, 30, 3, 0); }},
        // No curve is drawn, so there is no drawing copy to make anew; the circles still move.
        {"a point of three moved far",
         [] {
             return Make_Curve({{40, 200}, {200, 400}, {400, 200}}, false);
         },
         2, [](CubicBspline& c) { Nudge(c, 0, 280, 0); }},
    };
    for (const Change& change : changes) {
        for (const bool drag_first : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (drag_first ? ", then a drag" : ""));
            CubicBspline curve = change.start();
            const std::vector<float> p = Control_Point(curve, change.picked);
            const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]);
            SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
            Send(widget, FL_PUSH, x, y);
            ASSERT_EQ(widget.Selected(), change.picked);
            Frame(widget);
            change.apply(curve);
            EXPECT_TRUE(widget.Refine_Needed());
            if (drag_first) {
                widget.clear_damage();
                if (Send(widget, FL_DRAG, x + 5, y + 5) == 1) {
                    EXPECT_EQ(widget.damage(), FL_DAMAGE_ALL);
                    EXPECT_EQ(Control_Point(curve, change.picked),
                              (std::vector<float>{x + 5.0f, y + 5.0f}));
                }
            }
            const std::vector<DrawCall> shown = Frame(widget);
            EXPECT_EQ(Cache_Fault(widget), "");
            SplineWidget fresh(0, 0, 800, 600, "fresh", &curve);
            EXPECT_EQ(shown, Frame(fresh));
            // And a drag after the frame is a partial one again, its caches right.
            Send(widget, FL_PUSH, 100, 100);
            Send(widget, FL_DRAG, 101, 102);
            EXPECT_EQ(Cache_Fault(widget), "");
        }
    }
}

} // namespace
