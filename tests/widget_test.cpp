// The editor widget, drawn through a recording graphics driver and driven by events injected
// through the toolkit's event state.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CurveLines.h"
#include "StandInDriver.h"
#include "WidgetCaches.h"
#include "WidgetEvents.h"
#include "widget/PointDrawing.h"
#include "widget/SplineWidget.h"

namespace {

constexpr float START[4][2] = {{200, 150}, {200, 450}, {600, 150}, {600, 450}};

std::unique_ptr<CubicBspline> Curve(std::initializer_list<std::pair<float, float>> points,
                                    bool loop = false) {
    auto curve = std::make_unique<CubicBspline>(2, loop);
    for (const auto& [x, y] : points) {
        const float p[2] = {x, y};
        curve->Append_Control(p);
    }
    return curve;
}

std::unique_ptr<CubicBspline> Starting_Curve() {
    return Curve({{START[0][0], START[0][1]},
                  {START[1][0], START[1][1]},
                  {START[2][0], START[2][1]},
                  {START[3][0], START[3][1]}});
}

DrawCall Call(const char* op, std::vector<double> args, std::string text = {}) {
    return DrawCall{op, std::move(args), std::move(text)};
}

// The calls that draw the control points: circle, number, then the polygon edge ending there.
std::vector<DrawCall> Control_Layer(const std::vector<std::pair<int, int>>& boxes, bool labels,
                                    bool polygon) {
    std::vector<DrawCall> calls{Call("color", {FL_RED})};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto [px, py] = boxes[i];
        calls.push_back(Call("arc", {1.0 * px, 1.0 * py, 8, 8, 0, 360}));
        if (labels)
            calls.push_back(Call("text", {1.0 * px, 1.0 * py}, std::to_string(i)));
        if (polygon && i > 0) {
            const auto [qx, qy] = boxes[i - 1];
            calls.push_back(Call("line", {qx + 4.0, qy + 4.0, px + 4.0, py + 4.0}));
        }
    }
    return calls;
}

// Everything drawn after the curve layer, as it must be.
std::vector<DrawCall> Tail(const std::vector<std::pair<int, int>>& boxes, bool labels = true,
                           bool polygon = true) {
    std::vector<DrawCall> calls{Call("line_style", {0, 1, 0})};
    for (const DrawCall& call : Control_Layer(boxes, labels, polygon))
        calls.push_back(call);
    // The toolkit's default line style again, for the widgets drawn next.
    calls.push_back(Call("line_style", {0, 0, 0}));
    calls.push_back(Call("pop_clip", {}));
    return calls;
}

const std::vector<std::pair<int, int>> START_BOXES = {
    {196, 146}, {196, 446}, {596, 146}, {596, 446}};

class WidgetTest : public ::testing::Test {
  protected:
    WidgetTest() { Fl_Group::current(nullptr); }

    // The calls that one drawing of the widget makes.
    std::vector<DrawCall> Frame(SplineWidget& widget) {
        driver.calls.clear();
        widget.draw();
        return driver.calls;
    }

    StandInDriver driver; // installed before any widget exists: the constructor sets a font
};

std::vector<DrawCall> Slice(const std::vector<DrawCall>& calls, std::size_t from,
                            std::size_t count) {
    return std::vector<DrawCall>(calls.begin() + static_cast<long>(from),
                                 calls.begin() + static_cast<long>(from + count));
}

TEST_F(WidgetTest, ConstructorSelectsTheFontAndStartsWithEverythingShown) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    ASSERT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(driver.calls[0], Call("font", {FL_HELVETICA, 12}));
    EXPECT_EQ(widget.Spline(), curve.get());
    EXPECT_TRUE(widget.Refine_Needed());
    EXPECT_TRUE(widget.Show_Labels());
    EXPECT_TRUE(widget.Show_Polygon());
    EXPECT_EQ(widget.Selected(), -1);
    EXPECT_EQ(widget.Refined().Num_Controls(), 0);
    EXPECT_STREQ(widget.label(), "SplineWidget");
}

TEST_F(WidgetTest, FirstFrameOfTheStartingCurve) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    const std::vector<DrawCall> frame = Frame(widget);

    // Frame: white fill, clip, then the curve layer in black, 4 pixels wide.
    const std::vector<DrawCall> head = {Call("color", {FL_WHITE}), Call("rectf", {0, 0, 800, 600}),
                                        Call("push_clip", {0, 0, 800, 600}),
                                        Call("color", {FL_BLACK}), Call("line_style", {0, 4, 0})};
    ASSERT_GT(frame.size(), head.size());
    EXPECT_EQ(Slice(frame, 0, head.size()), head);

    // 35 refined points give 32 segments through 33 points of the curve, joined end to end.
    constexpr std::size_t SEGMENTS = 32;
    EXPECT_EQ(widget.Refined().Num_Controls(), 35);
    EXPECT_FALSE(widget.Refine_Needed());
    const std::vector<DrawCall> lines = Slice(frame, head.size(), SEGMENTS);
    for (std::size_t k = 0; k < SEGMENTS; ++k) {
        ASSERT_EQ(lines[k].op, "line") << k;
        if (k > 0) {
            EXPECT_EQ(lines[k].args[0], lines[k - 1].args[2]) << k;
            EXPECT_EQ(lines[k].args[1], lines[k - 1].args[3]) << k;
        }
        // Sample k + 1 of the 32-fold refinement is the source curve at about (k + 1) / 32.
        float p[2];
        curve->EvaluatePoint((k + 1 - 0.001f) / SEGMENTS, p);
        EXPECT_NEAR(lines[k].args[2], std::floor(p[0]), 1.0) << k;
        EXPECT_NEAR(lines[k].args[3], std::floor(p[1]), 1.0) << k;
    }
    EXPECT_EQ(lines.front().args[0], 266);
    EXPECT_EQ(lines.front().args[1], 350);
    EXPECT_EQ(lines.back().args[2], 533);
    EXPECT_EQ(lines.back().args[3], 250);

    // Then the control points over it, and nothing else.
    EXPECT_EQ(Slice(frame, head.size() + SEGMENTS, frame.size() - head.size() - SEGMENTS),
              Tail(START_BOXES));
}

TEST_F(WidgetTest, NoCurveOrAnEmptyOneDrawsOnlyTheBackground) {
    const std::vector<DrawCall> head = {Call("color", {FL_WHITE}), Call("rectf", {0, 0, 800, 600}),
                                        Call("push_clip", {0, 0, 800, 600})};
    SplineWidget none(0, 0, 800, 600, "SplineWidget", nullptr);
    std::vector<DrawCall> expected = head;
    expected.push_back(Call("line_style", {0, 0, 0}));
    expected.push_back(Call("pop_clip", {}));
    EXPECT_EQ(Frame(none), expected);

    // An empty curve resets the line style and selects red, but draws no red.
    CubicBspline empty(2, false);
    none.Set_Spline(&empty);
    expected = head;
    expected.push_back(Call("line_style", {0, 1, 0}));
    expected.push_back(Call("color", {FL_RED}));
    expected.push_back(Call("line_style", {0, 0, 0}));
    expected.push_back(Call("pop_clip", {}));
    EXPECT_EQ(Frame(none), expected);
    EXPECT_TRUE(none.Refine_Needed());

    // A curve whose points are not (x, y) pairs is not drawn at all.
    CubicBspline solid(3, false);
    const float p[3] = {1, 2, 3};
    for (int i = 0; i < 4; ++i)
        solid.Append_Control(p);
    none.Set_Spline(&solid);
    expected = head;
    expected.push_back(Call("line_style", {0, 0, 0}));
    expected.push_back(Call("pop_clip", {}));
    EXPECT_EQ(Frame(none), expected);
    EXPECT_EQ(Send(none, FL_PUSH, 1, 2), 1);
    EXPECT_EQ(none.Selected(), -1);
    EXPECT_EQ(Key(none, 'r'), 1);
    EXPECT_EQ(solid.Num_Controls(), 4);
}

TEST_F(WidgetTest, OneToThreePointsShowControlsButNoCurve) {
    const std::vector<std::pair<float, float>> points = {{100, 150}, {200, 250}, {300, 150}};
    for (std::size_t n = 1; n <= points.size(); ++n) {
        auto curve = std::make_unique<CubicBspline>(2, false);
        std::vector<std::pair<int, int>> boxes;
        for (std::size_t i = 0; i < n; ++i) {
            const float p[2] = {points[i].first, points[i].second};
            curve->Append_Control(p);
            boxes.emplace_back(static_cast<int>(p[0]) - 4, static_cast<int>(p[1]) - 4);
        }
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
        const std::vector<DrawCall> frame = Frame(widget);
        EXPECT_EQ(Slice(frame, 3, frame.size() - 3), Tail(boxes)) << n << " points";
        EXPECT_TRUE(widget.Refine_Needed());
        EXPECT_EQ(widget.Refined().Num_Controls(), 0);
    }
}

TEST_F(WidgetTest, CoordinatesAreFlooredNotRounded) {
    // Four coinciding points: the whole curve is that one point.
    auto curve = Curve({{10.7f, 20.2f}, {10.7f, 20.2f}, {10.7f, 20.2f}, {10.7f, 20.2f}});
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    const std::vector<DrawCall> lines = driver.Lines(drawing::CURVE_WIDTH);
    ASSERT_FALSE(lines.empty());
    for (const DrawCall& line : lines)
        EXPECT_EQ(line, Call("line", {10, 20, 10, 20}));

    auto negative = Curve({{10.7f, -0.2f}});
    widget.Set_Spline(negative.get());
    const std::vector<DrawCall> frame = Frame(widget);
    EXPECT_EQ(Slice(frame, 3, frame.size() - 3), Tail({{6, -5}}));
}

TEST_F(WidgetTest, AnOffsetWidgetDrawsShiftedAndClipsToItself) {
    auto curve = Starting_Curve();
    SplineWidget shifted(50, 30, 400, 300, "SplineWidget", curve.get());
    SplineWidget origin(0, 0, 400, 300, "SplineWidget", curve.get());
    const std::vector<DrawCall> moved = Frame(shifted);
    const std::vector<DrawCall> still = Frame(origin);
    ASSERT_EQ(moved.size(), still.size());
    EXPECT_EQ(moved[1], Call("rectf", {50, 30, 400, 300}));
    EXPECT_EQ(moved[2], Call("push_clip", {50, 30, 400, 300}));
    for (std::size_t i = 3; i < moved.size(); ++i) {
        std::vector<double> expected = still[i].args;
        if (still[i].op == "line" || still[i].op == "arc" || still[i].op == "text") {
            const std::size_t coordinates = still[i].op == "line" ? 4 : 2;
            for (std::size_t k = 0; k < coordinates; ++k)
                expected[k] += k % 2 == 0 ? 50 : 30;
        }
        EXPECT_EQ(moved[i], (DrawCall{still[i].op, expected, still[i].text})) << i;
    }
}

// Wherever the widget sits, a press on a drawn circle picks its point, and the point follows
// the pointer exactly: event positions are taken relative to the widget.
TEST_F(WidgetTest, AnOffsetWidgetPicksAndDragsWhatItDraws) {
    auto curve = Starting_Curve();
    SplineWidget widget(50, 30, 700, 500, "SplineWidget", curve.get());
    const std::vector<DrawCall> frame = Frame(widget);
    const DrawCall circle = Call("arc", {50 + 596, 30 + 146, 8, 8, 0, 360});
    ASSERT_NE(std::find(frame.begin(), frame.end(), circle), frame.end());

    // The centre of the circle drawn for point 2 is at window position (650, 180).
    EXPECT_EQ(Send(widget, FL_PUSH, 650, 180), 1);
    EXPECT_EQ(widget.Selected(), 2);
    EXPECT_EQ(Send(widget, FL_DRAG, 660, 200), 1);
    EXPECT_EQ(Control_Point(*curve, 2), (std::vector<float>{610, 170}));
    EXPECT_EQ(Send(widget, FL_RELEASE, 670, 210), 1);
    EXPECT_EQ(Control_Point(*curve, 2), (std::vector<float>{620, 180}));
    const std::vector<DrawCall> moved = Frame(widget);
    EXPECT_NE(std::find(moved.begin(), moved.end(), Call("arc", {666, 206, 8, 8, 0, 360})),
              moved.end());

    // The window position of the point itself, unshifted, is 50 and 30 pixels off every circle.
    EXPECT_EQ(Send(widget, FL_PUSH, 200, 150), 1);
    EXPECT_EQ(widget.Selected(), -1);
}

// The drag ends where the button is released, even when the toolkit sends no drag event for
// the last stretch; a click that does not move moves nothing.
TEST_F(WidgetTest, ADragEndsWhereTheButtonIsReleased) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> drags;
        std::pair<int, int> release;
        std::vector<float> expected;
        bool redraws;
    } cases[] = {
        {"press, release elsewhere", {}, {230, 170}, {230, 170}, true},
        {"press, drag, release elsewhere", {{210, 160}}, {250, 120}, {250, 120}, true},
        {"press, drag, release at the press position", {{260, 160}}, {203, 154}, {203, 154}, true},
        {"press, drag, release at the drag position", {{260, 160}}, {260, 160}, {260, 160}, false},
        {"click", {}, {203, 154}, {200, 150}, false},
        {"release beyond the window", {}, {-40, 700}, {-40, 700}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto curve = Starting_Curve();
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
        Frame(widget);
        EXPECT_EQ(Send(widget, FL_PUSH, 203, 154), 1);
        ASSERT_EQ(widget.Selected(), 0);
        for (const auto& [x, y] : test.drags)
            Send(widget, FL_DRAG, x, y);
        widget.clear_damage();
        EXPECT_EQ(Send(widget, FL_RELEASE, test.release.first, test.release.second), 1);
        EXPECT_EQ(Control_Point(*curve, 0), test.expected);
        EXPECT_EQ(widget.damage() != 0, test.redraws);
        // A drag brings the drawing copy up to date at once.
        EXPECT_FALSE(widget.Refine_Needed());
        EXPECT_EQ(Cache_Fault(widget), "");
        EXPECT_EQ(widget.Selected(), -1);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(Control_Point(*curve, i), (std::vector<float>{START[i][0], START[i][1]}));
    }

    // A release with nothing picked changes nothing.
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    widget.clear_damage();
    EXPECT_EQ(Send(widget, FL_PUSH, 400, 400), 1);
    EXPECT_EQ(Send(widget, FL_RELEASE, 200, 150), 1);
    EXPECT_EQ(widget.damage(), 0);
    EXPECT_FALSE(widget.Refine_Needed());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Control_Point(*curve, i), (std::vector<float>{START[i][0], START[i][1]}));
}

TEST_F(WidgetTest, AClosedCurveIsDrawnAllRoundWithAnOpenPolygon) {
    auto curve = Curve({{100, 100}, {300, 100}, {300, 300}, {100, 300}}, true);
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    const std::vector<DrawCall> frame = Frame(widget);
    const int m = widget.Refined().Num_Controls();
    EXPECT_TRUE(widget.Refined().Loop());
    const std::vector<DrawCall> lines = driver.Lines(drawing::CURVE_WIDTH);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(m));
    // The last segment ends next to where the first began.
    EXPECT_NEAR(lines.back().args[2], lines.front().args[0], 1.0);
    EXPECT_NEAR(lines.back().args[3], lines.front().args[1], 1.0);
    const std::vector<DrawCall> tail = Tail({{96, 96}, {296, 96}, {296, 296}, {96, 296}});
    EXPECT_EQ(Slice(frame, frame.size() - tail.size(), tail.size()), tail);
}

TEST_F(WidgetTest, TheDrawingCopyFollowsEveryChangeOfTheCurve) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    const std::vector<DrawCall> first_curve = driver.Lines(drawing::CURVE_WIDTH);

    // A toggle changes no curve: the next frame draws the same copy.
    EXPECT_EQ(Key(widget, 'p'), 1);
    EXPECT_FALSE(widget.Refine_Needed());
    Frame(widget);
    EXPECT_EQ(driver.Lines(drawing::CURVE_WIDTH), first_curve);

    // The curve changes behind the widget's back: the next frame draws the changed curve, the
    // very lines that a new widget draws of it.
    const float moved[2] = {400, 500};
    curve->Set_Control(moved, 1);
    EXPECT_TRUE(widget.Refine_Needed());
    Frame(widget);
    const std::vector<DrawCall> changed = driver.Lines(drawing::CURVE_WIDTH);
    EXPECT_NE(changed, first_curve);
    SplineWidget fresh(0, 0, 800, 600, "fresh", curve.get());
    Frame(fresh);
    EXPECT_EQ(driver.Lines(drawing::CURVE_WIDTH), changed);

    // A drag brings the copy up to date at once; the next frame draws it.
    Send(widget, FL_PUSH, 600, 450);
    Send(widget, FL_DRAG, 600, 451);
    EXPECT_FALSE(widget.Refine_Needed());
    Frame(widget);
    EXPECT_NE(driver.Lines(drawing::CURVE_WIDTH), changed);
}

struct PickCase {
    const char* name;
    std::vector<std::pair<float, float>> points;
    int x, y;
    int expected;
};

TEST_F(WidgetTest, PickingTakesTheNearestPointStrictlyWithinTenPixels) {
    const std::vector<PickCase> cases = {
        {"squared distance 100 misses", {{100, 100}}, 106, 108, -1},
        {"squared distance 85 hits", {{100, 100}}, 106, 107, 0},
        {"left and up count the same", {{100, 100}}, 94, 93, 0},
        {"ties go to the lower index", {{100, 100}, {110, 100}}, 105, 100, 0},
        {"the nearer point wins", {{100, 100}, {108, 100}}, 105, 100, 1},
        {"a point under the pointer wins", {{104, 100}, {105, 100}}, 105, 100, 1},
        {"far from every point", {{100, 100}, {200, 200}}, 150, 150, -1},
        {"fractional coordinates", {{100.5f, 100}}, 110, 100, 0},
    };
    for (const PickCase& c : cases) {
        auto curve = std::make_unique<CubicBspline>(2, false);
        for (const auto& [x, y] : c.points) {
            const float p[2] = {x, y};
            curve->Append_Control(p);
        }
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
        EXPECT_EQ(widget.Nearest_Control(c.x, c.y), c.expected) << c.name;
        EXPECT_EQ(Send(widget, FL_PUSH, c.x, c.y), 1) << c.name;
        EXPECT_EQ(widget.Selected(), c.expected) << c.name;
    }
}

TEST_F(WidgetTest, DraggingPutsThePointUnderThePointerUntilRelease) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);

    // A press and release with no drag change nothing and ask for no redraw.
    widget.clear_damage();
    EXPECT_EQ(Send(widget, FL_PUSH, 203, 154), 1);
    EXPECT_EQ(Send(widget, FL_RELEASE, 203, 154), 1);
    EXPECT_EQ(widget.damage(), 0);
    EXPECT_EQ(Control_Point(*curve, 1), (std::vector<float>{200, 450}));

    // Pressed 3 across and 4 down, the first drag event puts the point at the pointer.
    EXPECT_EQ(Send(widget, FL_PUSH, 203, 154), 1);
    EXPECT_EQ(widget.Selected(), 0);
    EXPECT_EQ(Send(widget, FL_DRAG, 203, 154), 1);
    EXPECT_EQ(Control_Point(*curve, 0), (std::vector<float>{203, 154}));
    EXPECT_NE(widget.damage(), 0);
    EXPECT_FALSE(widget.Refine_Needed());
    EXPECT_EQ(Cache_Fault(widget), "");

    // Past the window's edge the point follows, negative coordinates included.
    EXPECT_EQ(Send(widget, FL_DRAG, -30, -7), 1);
    EXPECT_EQ(Control_Point(*curve, 0), (std::vector<float>{-30, -7}));
    // Its circle and number lie wholly outside the widget and are not sent; the polygon edge
    // that leaves it is.
    const std::vector<DrawCall> frame = Frame(widget);
    std::vector<DrawCall> tail = Tail({{-34, -11}, {196, 446}, {596, 146}, {596, 446}});
    tail.erase(tail.begin() + 2, tail.begin() + 4);
    EXPECT_EQ(Slice(frame, frame.size() - tail.size(), tail.size()), tail);
    EXPECT_EQ(tail[2], Call("arc", {196, 446, 8, 8, 0, 360}));
    EXPECT_EQ(tail[4], Call("line", {-30, -7, 200, 450}));

    // After the release, drags are declined and change nothing.
    EXPECT_EQ(Send(widget, FL_RELEASE, -30, -7), 1);
    EXPECT_EQ(widget.Selected(), -1);
    widget.clear_damage();
    EXPECT_EQ(Send(widget, FL_DRAG, 300, 300), 0);
    EXPECT_EQ(Control_Point(*curve, 0), (std::vector<float>{-30, -7}));
    EXPECT_EQ(widget.damage(), 0);

    // A drag that began away from every point picks none on the way.
    EXPECT_EQ(Send(widget, FL_PUSH, 400, 400), 1);
    EXPECT_EQ(Send(widget, FL_DRAG, 600, 150), 0);
    EXPECT_EQ(Send(widget, FL_DRAG, 601, 151), 0);
    EXPECT_EQ(Control_Point(*curve, 2), (std::vector<float>{600, 150}));
}

TEST_F(WidgetTest, ADragIsDeclinedOnceItsPointIsGone) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Send(widget, FL_PUSH, 600, 450);
    ASSERT_EQ(widget.Selected(), 3);
    curve->Delete_Control(3);
    EXPECT_EQ(Send(widget, FL_DRAG, 500, 500), 0);
    EXPECT_EQ(curve->Num_Controls(), 3);
    widget.Set_Spline(nullptr);
    EXPECT_EQ(Send(widget, FL_DRAG, 500, 500), 0);
    EXPECT_EQ(Send(widget, FL_PUSH, 500, 500), 1);
    EXPECT_EQ(widget.Selected(), -1);
}

TEST_F(WidgetTest, RefineDuringADragMovesThePointWithTheSameIndex) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Send(widget, FL_PUSH, 200, 450);
    ASSERT_EQ(widget.Selected(), 1);
    EXPECT_EQ(Key(widget, 'r'), 1);
    EXPECT_EQ(widget.Selected(), 1);
    ASSERT_EQ(curve->Num_Controls(), 5);
    const std::vector<float> refined_point_1 = {250, 375};
    EXPECT_EQ(Control_Point(*curve, 1), refined_point_1);
    Send(widget, FL_DRAG, 210, 440);
    EXPECT_EQ(Control_Point(*curve, 1), (std::vector<float>{210, 440}));
    EXPECT_EQ(Control_Point(*curve, 0), (std::vector<float>{200, 300}));
    EXPECT_EQ(Control_Point(*curve, 2), (std::vector<float>{400, 300}));
}

struct EventCase {
    const char* name;
    int event;
    int key;
    int result;
    bool redraws;
};

TEST_F(WidgetTest, EveryEventAndKeyHasItsAnswer) {
    const std::vector<EventCase> cases = {
        {"push", FL_PUSH, 0, 1, false},
        {"release", FL_RELEASE, 0, 1, false},
        {"enter", FL_ENTER, 0, 0, false},
        {"leave", FL_LEAVE, 0, 0, false},
        {"drag with nothing picked", FL_DRAG, 0, 0, false},
        {"focus", FL_FOCUS, 0, 1, false},
        {"unfocus", FL_UNFOCUS, 0, 1, false},
        {"r", FL_KEYBOARD, 'r', 1, true},
        {"p", FL_KEYBOARD, 'p', 1, true},
        {"l", FL_KEYBOARD, 'l', 1, true},
        {"capital R is not the key code of the r key", FL_KEYBOARD, 'R', 0, false},
        {"x", FL_KEYBOARD, 'x', 0, false},
        {"escape", FL_KEYBOARD, FL_Escape, 0, false},
        {"shift", FL_KEYBOARD, FL_Shift_L, 0, false},
        {"event code 0", 0, 0, 0, false},
    };
    for (const EventCase& c : cases) {
        auto curve = Starting_Curve();
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
        widget.clear_damage();
        Fl::e_keysym = c.key;
        EXPECT_EQ(Send(widget, c.event, 700, 50), c.result) << c.name;
        EXPECT_EQ(widget.damage() != 0, c.redraws) << c.name;
    }
    // Every code past the keyboard event is declined and changes nothing.
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Send(widget, FL_PUSH, 200, 150);
    for (int event = FL_KEYBOARD + 1; event <= 30; ++event) {
        Fl::e_keysym = 'r';
        EXPECT_EQ(Send(widget, event, 300, 300), 0) << event;
    }
    EXPECT_EQ(curve->Num_Controls(), 4);
    EXPECT_EQ(widget.Selected(), 0);
    EXPECT_EQ(Control_Point(*curve, 0), (std::vector<float>{200, 150}));
}

// The toolkit gives a letter key's code as the lower-case letter whatever the modifiers, and
// the text it types beside it: each key acts the same with Shift, Caps Lock or Ctrl held.
TEST_F(WidgetTest, LetterKeysActTheSameWithModifiers) {
    struct ModifiedKey {
        const char* name;
        int state;        // the modifiers held
        int key;          // the key code
        const char* text; // what the key types
    };
    const ModifiedKey cases[] = {
        {"Shift+R", FL_SHIFT, 'r', "R"},
        {"Caps Lock+r", FL_CAPS_LOCK, 'r', "R"},
        {"Ctrl+R", FL_CTRL, 'r', "\x12"},
        {"Shift+P", FL_SHIFT, 'p', "P"},
        {"Caps Lock+L", FL_CAPS_LOCK, 'l', "L"},
        {"Shift+Caps Lock+p", FL_SHIFT | FL_CAPS_LOCK, 'p', "p"},
    };
    char* const no_text = Fl::e_text;
    for (const ModifiedKey& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = Starting_Curve();
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
        widget.clear_damage();
        std::string typed = c.text;
        Fl::e_state = c.state;
        Fl::e_text = typed.data();
        Fl::e_length = static_cast<int>(typed.size());
        EXPECT_EQ(Key(widget, c.key), 1);
        Fl::e_state = 0;
        Fl::e_length = 0;
        EXPECT_EQ(curve->Num_Controls(), c.key == 'r' ? 5 : 4);
        EXPECT_EQ(widget.Show_Polygon(), c.key != 'p');
        EXPECT_EQ(widget.Show_Labels(), c.key != 'l');
        EXPECT_NE(widget.damage(), 0);
    }
    Fl::e_text = no_text;
}

TEST_F(WidgetTest, TogglesHideAndRestoreThePolygonAndTheNumbers) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    const std::vector<DrawCall> shown = Frame(widget);
    const std::vector<DrawCall> curve_layer(shown.begin(), shown.begin() + 37);
    struct Step {
        int key;
        bool labels, polygon;
    };
    for (const Step& step : {Step{'p', true, false}, Step{'l', false, false},
                             Step{'p', false, true}, Step{'l', true, true}}) {
        Key(widget, step.key);
        std::vector<DrawCall> expected = curve_layer;
        for (const DrawCall& call : Tail(START_BOXES, step.labels, step.polygon))
            expected.push_back(call);
        EXPECT_EQ(Frame(widget), expected) << char(step.key);
    }
    EXPECT_EQ(Frame(widget), shown);
}

TEST_F(WidgetTest, RefineKeepsTheCurveAndGrowsTheCount) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    const std::vector<DrawCall> before = driver.Lines(drawing::CURVE_WIDTH);
    for (const int expected : {5, 7, 11, 19, 35}) {
        Key(widget, 'r');
        EXPECT_EQ(curve->Num_Controls(), expected);
        EXPECT_TRUE(widget.Refine_Needed());
        Frame(widget);
        const std::vector<DrawCall> after = driver.Lines(drawing::CURVE_WIDTH);
        // The refined copy gets denser but the drawn curve stays where it was.
        ASSERT_FALSE(after.empty());
        EXPECT_NEAR(after.front().args[0], before.front().args[0], 1.0);
        EXPECT_NEAR(after.front().args[1], before.front().args[1], 1.0);
        EXPECT_NEAR(after.back().args[2], before.back().args[2], 1.0);
        EXPECT_NEAR(after.back().args[3], before.back().args[3], 1.0);
        EXPECT_EQ(driver.Count("arc"), static_cast<std::size_t>(expected));
    }
}

TEST_F(WidgetTest, QuitEndsTheProcessWithStatusZero) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    EXPECT_EXIT(Key(widget, 'q'), ::testing::ExitedWithCode(0), "");
    Send(widget, FL_PUSH, 200, 150);
    Send(widget, FL_DRAG, 250, 150);
    EXPECT_EXIT(Key(widget, 'q'), ::testing::ExitedWithCode(0), "");
}

// A program that embeds the widget and gives it a callback decides what "q" means: the
// callback runs, once a press, and the process goes on with the curve as it was.
TEST_F(WidgetTest, QuitCallsTheOwnersCallbackInstead) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    int calls = 0;
    widget.callback(
        [](Fl_Widget* w, void* data) {
            EXPECT_STREQ(w->label(), "SplineWidget");
            ++*static_cast<int*>(data);
        },
        &calls);
    Frame(widget);
    widget.clear_damage();
    EXPECT_EQ(Key(widget, 'q'), 1);
    EXPECT_EQ(Key(widget, 'q'), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(widget.damage(), 0);
    EXPECT_EQ(curve->Num_Controls(), 4);
    // Given back the toolkit's default callback, the widget ends the process again.
    widget.callback(Fl_Widget::default_callback);
    EXPECT_EXIT(Key(widget, 'q'), ::testing::ExitedWithCode(0), "");
}

// Open: n points refine to 2n - 3, and drawing refines once more. From the four starting points
// "r" reaches 2^14 + 3 points; the next step's drawing copy would need 65,539.
constexpr int LARGEST_OPEN_COUNT = 16387;

// Draws a frame of the 800 by 600 widget at the origin, which must not throw, and checks its
// curve lines against the polyline through the drawing copy's samples, computed apart from the
// widget: every line that shows is drawn, in order (one reaching far out as its visible part),
// and no line that is not one of them.
void Expect_Whole_Curve_Drawn(SplineWidget& widget, StandInDriver& driver) {
    driver.calls.clear();
    ASSERT_NO_THROW(widget.draw());
    EXPECT_TRUE(Shows_Every_Visible_Line(driver.Line_Ends(drawing::CURVE_WIDTH),
                                         Sample_Lines(widget.Refined()), 800, 600));
}

TEST_F(WidgetTest, RefineStopsWhereTheCurveCouldNotBeSubdividedAgain) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    int expected = 4;
    while (expected != LARGEST_OPEN_COUNT) {
        Key(widget, 'r');
        expected = 2 * expected - 3;
        ASSERT_EQ(curve->Num_Controls(), expected);
    }
    widget.clear_damage();
    EXPECT_EQ(Key(widget, 'r'), 1);
    EXPECT_EQ(curve->Num_Controls(), LARGEST_OPEN_COUNT);
    EXPECT_EQ(widget.damage(), 0);
    Expect_Whole_Curve_Drawn(widget, driver);
    EXPECT_EQ(widget.Refined().Num_Controls(), 2 * LARGEST_OPEN_COUNT - 3);

    // Points dragged far away make a polygon that would need many more steps: the copy
    // stops at the count limit and still draws the whole curve.
    for (const auto& [index, x, y] : {std::tuple{0, -5000, 9000}, std::tuple{8000, 30000, -20000},
                                      std::tuple{LARGEST_OPEN_COUNT - 1, 900, 700}}) {
        const std::vector<float> p = Control_Point(*curve, index);
        Send(widget, FL_PUSH, static_cast<int>(p[0]), static_cast<int>(p[1]));
        ASSERT_GE(widget.Selected(), 0) << index;
        Send(widget, FL_DRAG, x, y);
        Send(widget, FL_RELEASE, x, y);
    }
    Expect_Whole_Curve_Drawn(widget, driver);
    EXPECT_FALSE(widget.Refined().Within_Tolerance(SplineWidget::DRAW_TOLERANCE));
    EXPECT_LE(widget.Refined().Num_Controls(), CubicBspline::MAX_CONTROLS);
    EXPECT_EXIT(Key(widget, 'q'), ::testing::ExitedWithCode(0), "");
}

// An open curve of one point fewer than the largest count is refined by "r": its 2n - 3 =
// 32769 points have a drawing copy of exactly 65535 points, the most a curve can hold.
TEST_F(WidgetTest, RefineTakesTheStepWhoseDrawingCopyFillsTheCount) {
    constexpr int COUNT = LARGEST_OPEN_COUNT - 1;
    constexpr int WIDTH = 700;
    CubicBspline curve(2, false);
    for (int i = 0; i < COUNT; ++i) {
        const float p[2] = {static_cast<float>(i % WIDTH), i % 2 == 0 ? 100.0f : 500.0f};
        curve.Append_Control(p);
    }
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
    EXPECT_EQ(Key(widget, 'r'), 1);
    EXPECT_EQ(curve.Num_Controls(), 2 * COUNT - 3);
    Expect_Whole_Curve_Drawn(widget, driver);
    EXPECT_EQ(widget.Refined().Num_Controls(), CubicBspline::MAX_CONTROLS);
}

TEST_F(WidgetTest, AClosedCurveStopsRefiningAtItsOwnLimit) {
    // Closed: n points refine to 2n, so one more step from 16,384 would need a drawing copy
    // of 65,536.
    constexpr int LARGEST_CLOSED_COUNT = 16384;
    auto curve = Curve({{100, 100}, {300, 100}, {300, 300}, {100, 300}}, true);
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    for (int i = 0; i < 20; ++i)
        Key(widget, 'r');
    EXPECT_EQ(curve->Num_Controls(), LARGEST_CLOSED_COUNT);
    Expect_Whole_Curve_Drawn(widget, driver);
}

TEST_F(WidgetTest, ACurveTooDenseToRefineIsDrawnFromItself) {
    // Past 32,769 open points one more step cannot be counted, and single-precision samples
    // i - 0.001 past 32,768 would round up onto the knot.
    for (const bool loop : {false, true}) {
        constexpr std::uint16_t DENSE = 40000;
        std::vector<std::vector<float>> points(DENSE);
        std::vector<const float*> rows(DENSE);
        for (std::size_t i = 0; i < DENSE; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / DENSE;
            points[i] = {400 + 300 * std::cos(angle), 300 + 250 * std::sin(angle)};
            rows[i] = points[i].data();
        }
        CubicBspline dense(2, DENSE, rows.data(), loop);
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", &dense);
        Expect_Whole_Curve_Drawn(widget, driver);
        EXPECT_EQ(widget.Refined().Num_Controls(), DENSE) << loop;
        EXPECT_EQ(Key(widget, 'r'), 1);
        EXPECT_EQ(dense.Num_Controls(), DENSE) << loop;
    }
}

} // namespace

// The pixels a recorded call can paint, for the calls that paint: lines of up to the curve's
// width, circles in their box, and numbers of Helvetica 12 (digits narrower than 12 pixels,
// nothing above the baseline by more than 12 or below it by more than 6).
bool Paint_Box(const DrawCall& call, drawing::Box& box) {
    const std::vector<double>& a = call.args;
    if (call.op == "line") {
        const int pad = drawing::CURVE_WIDTH / 2 + 1;
        box = {static_cast<int>(std::min(a[0], a[2])) - pad,
               static_cast<int>(std::min(a[1], a[3])) - pad,
               static_cast<int>(std::max(a[0], a[2])) + pad,
               static_cast<int>(std::max(a[1], a[3])) + pad};
        return true;
    }
    if (call.op == "arc") {
        box = {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]),
               static_cast<int>(a[1] + a[3])};
        return true;
    }
    if (call.op == "text") {
        const int width = 12 * static_cast<int>(call.text.size());
        box = {static_cast<int>(a[0]), static_cast<int>(a[1]) - 12, static_cast<int>(a[0]) + width,
               static_cast<int>(a[1]) + 6};
        return true;
    }
    return false;
}

// The painting calls of `from` that `other` lacks, counting repeats.
std::vector<DrawCall> Missing_From(const std::vector<DrawCall>& from,
                                   const std::vector<DrawCall>& other) {
    const auto before = [](const DrawCall& a, const DrawCall& b) {
        return std::tie(a.op, a.args, a.text) < std::tie(b.op, b.args, b.text);
    };
    std::multiset<DrawCall, decltype(before)> left(other.begin(), other.end(), before);
    drawing::Box unused{};
    std::vector<DrawCall> missing;
    for (const DrawCall& call : from) {
        if (!Paint_Box(call, unused))
            continue;
        const auto found = left.find(call);
        if (found == left.end())
            missing.push_back(call);
        else
            left.erase(found);
    }
    return missing;
}

drawing::Box Bounds_Of(const SplineWidget& widget, int i) {
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(widget.Drag_Bounds(static_cast<std::uint16_t>(i), x, y, w, h)) << i;
    return {x, y, x + w - 1, y + h - 1};
}

drawing::Box Union(drawing::Box a, const drawing::Box& b) {
    a.Include(b);
    return a;
}

// The starting curve refined `steps` times, as "r" makes it.
std::unique_ptr<CubicBspline> Refined_Start(int steps) {
    auto curve = Starting_Curve();
    for (int k = 0; k < steps; ++k)
        curve->Refine(curve.get());
    return curve;
}

// Everything a drag changes in a whole frame lies inside the rectangle it damages: the curve
// near the point, its circle, number and edges, before and after. Random drags, near and
// across other points, at several counts and on a closed curve.
TEST_F(WidgetTest, ADragDamagesEverythingItChanges) {
    std::mt19937 random(1212);
    std::vector<std::unique_ptr<CubicBspline>> curves;
    for (const int steps : {0, 3, 5, 8})
        curves.push_back(Refined_Start(steps));
    curves.push_back(Curve({{100, 100}, {300, 120}, {320, 300}, {120, 280}, {200, 200}}, true));
    for (const auto& curve : curves) {
        const int n = curve->Num_Controls();
        SCOPED_TRACE(std::to_string(n) + (curve->Loop() ? " closed" : " open"));
        SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
        std::uniform_int_distribution<int> index(0, n - 1), step(-40, 40);
        int checked = 0;
        for (int drag = 0; drag < 15; ++drag) {
            const int i = index(random);
            const std::vector<float> p = Control_Point(*curve, i);
            const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]);
            const std::vector<DrawCall> before = Frame(widget);
            const int copy_count = widget.Refined().Num_Controls();
            const drawing::Box was = Bounds_Of(widget, i);
            Send(widget, FL_PUSH, x, y);
            const int picked = widget.Selected();
            ASSERT_GE(picked, 0);
            const drawing::Box was_picked = Bounds_Of(widget, picked);
            widget.clear_damage();
            Send(widget, FL_DRAG, x + step(random), y + step(random));
            Send(widget, FL_RELEASE, Fl::e_x, Fl::e_y);
            const drawing::Box damaged =
                Union(picked == i ? was : was_picked, Bounds_Of(widget, picked));
            const std::vector<DrawCall> after = Frame(widget);
            // A copy of another count is drawn whole (see below).
            if (widget.Refined().Num_Controls() != copy_count)
                continue;
            EXPECT_EQ(widget.damage(), FL_DAMAGE_USER1);
            ++checked;
            for (const auto& changed : {Missing_From(before, after), Missing_From(after, before)})
                for (const DrawCall& call : changed) {
                    drawing::Box box{};
                    Paint_Box(call, box);
                    EXPECT_TRUE(damaged.Holds(box)) << "drag " << drag << ": " << call;
                }
        }
        EXPECT_GE(checked, 5);
    }
}

// A point that only a host can place, far beyond the widget, still weighs on the samples of
// the copy near it in single precision: a drag of a point near it damages every call it
// changes, there too (here it redraws the whole widget, since the far point lies within the
// moved point's reach).
TEST_F(WidgetTest, ADragNearAPointFarAwayDamagesWhatItChanges) {
    auto curve = Refined_Start(14);
    const float far[2] = {-4e10f, 150};
    curve->Set_Control(far, 0);
    // Points 1 to 8 apart, so that a press picks point 4.
    for (int i = 1; i <= 8; ++i) {
        const float spaced[2] = {100.0f + 40.0f * static_cast<float>(i), 300};
        curve->Set_Control(spaced, static_cast<std::uint16_t>(i));
    }
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    const std::vector<DrawCall> before = Frame(widget);
    const std::vector<float> p = Control_Point(*curve, 4);
    const int x = static_cast<int>(p[0]), y = static_cast<int>(p[1]);
    Send(widget, FL_PUSH, x, y);
    ASSERT_EQ(widget.Selected(), 4);
    int bx = 0, by = 0, bw = 0, bh = 0;
    const bool bounded = widget.Drag_Bounds(4, bx, by, bw, bh);
    widget.clear_damage();
    Send(widget, FL_DRAG, x + 3, y + 2);
    const std::vector<DrawCall> after = Frame(widget);
    const std::vector<DrawCall> changed = Missing_From(after, before);
    EXPECT_FALSE(changed.empty());
    // A whole redraw holds every change; drag damage must hold them too.
    if ((widget.damage() & FL_DAMAGE_ALL) != 0)
        return;
    ASSERT_TRUE(bounded);
    const drawing::Box damaged =
        Union(drawing::Box{bx, by, bx + bw - 1, by + bh - 1}, Bounds_Of(widget, 4));
    for (const auto& calls : {changed, Missing_From(before, after)})
        for (const DrawCall& call : calls) {
            drawing::Box box{};
            Paint_Box(call, box);
            EXPECT_TRUE(damaged.Holds(box)) << call;
        }
}

// A frame under a partial clip sends what the whole frame sends where it can show, in the
// same order, and nothing of what lies wholly outside.
TEST_F(WidgetTest, APartialFrameSendsOnlyWhatCanShow) {
    auto curve = Refined_Start(8);
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    const std::vector<float> p = Control_Point(*curve, 100);
    Send(widget, FL_PUSH, static_cast<int>(p[0]), static_cast<int>(p[1]));
    const int i = widget.Selected();
    const drawing::Box was = Bounds_Of(widget, i);
    Send(widget, FL_DRAG, static_cast<int>(p[0]) + 2, static_cast<int>(p[1]) + 1);
    const drawing::Box damaged = Union(was, Bounds_Of(widget, i));
    ASSERT_EQ(widget.damage(), FL_DAMAGE_USER1);

    driver.Limit_Clip(damaged.left, damaged.top, damaged.right - damaged.left + 1,
                      damaged.bottom - damaged.top + 1);
    const std::vector<DrawCall> partial = Frame(widget);
    driver.Unlimit_Clip();
    widget.clear_damage(FL_DAMAGE_ALL);
    const std::vector<DrawCall> whole = Frame(widget);

    // The partial frame is the whole one with calls left out...
    std::size_t w = 0;
    for (const DrawCall& call : partial) {
        while (w < whole.size() && !(whole[w] == call))
            ++w;
        ASSERT_LT(w, whole.size()) << "not in the whole frame, in order: " << call;
        ++w;
    }
    // ...keeps every call that reaches into the clip, and leaves out those far from it.
    const drawing::Box near = {damaged.left - 20, damaged.top - 20, damaged.right + 20,
                               damaged.bottom + 20};
    for (const DrawCall& call : whole) {
        drawing::Box box{};
        if (!Paint_Box(call, box))
            continue;
        const bool sent = std::find(partial.begin(), partial.end(), call) != partial.end();
        if (damaged.Holds(drawing::Box{box.left, box.top, box.left, box.top}) ||
            damaged.Holds(drawing::Box{box.right, box.bottom, box.right, box.bottom})) {
            EXPECT_TRUE(sent) << call;
        }
        if (!near.Meets(box)) {
            EXPECT_FALSE(sent) << call;
        }
    }
    EXPECT_LT(partial.size() * 4, whole.size());
}

// Drags that change how often the copy is subdivided move every sample: they ask for the whole
// widget, and so do keys, a new curve and a point dragged far away.
TEST_F(WidgetTest, WhatCannotBeBoundedRedrawsEverything) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    const int count = widget.Refined().Num_Controls();
    Send(widget, FL_PUSH, 200, 450);
    widget.clear_damage();
    // Nearly in line with its neighbours, the point needs one subdivision step less.
    Send(widget, FL_DRAG, 600, 200);
    ASSERT_NE(widget.Refined().Num_Controls(), count);
    EXPECT_EQ(widget.damage() & FL_DAMAGE_ALL, FL_DAMAGE_ALL);

    const auto redraws_all = [&](const std::function<void()>& act) {
        widget.clear_damage();
        act();
        return (widget.damage() & FL_DAMAGE_ALL) != 0;
    };
    EXPECT_TRUE(redraws_all([&] { Key(widget, 'p'); }));
    EXPECT_TRUE(redraws_all([&] { Key(widget, 'l'); }));
    EXPECT_TRUE(redraws_all([&] { Key(widget, 'r'); }));
    EXPECT_TRUE(redraws_all([&] { widget.Set_Spline(curve.get()); }));
    // Until the next frame makes the copy anew, every drag redraws the whole widget too.
    EXPECT_TRUE(redraws_all([&] { Send(widget, FL_DRAG, 310, 300); }));
    Frame(widget);
    EXPECT_TRUE(redraws_all([&] { Send(widget, FL_DRAG, 30000, 300); }));
    EXPECT_TRUE(redraws_all([&] { Send(widget, FL_DRAG, 300, 300); }));
    EXPECT_FALSE(redraws_all([&] { Send(widget, FL_DRAG, 310, 300); }));
}

// Drawing passes over runs of points far from the clip; the edges and the curve that join two
// such runs across the clip are still drawn.
TEST_F(WidgetTest, WhatJoinsRunsFarFromThePartialClipIsDrawnAcrossIt) {
    CubicBspline curve(2, false);
    for (int i = 0; i < 200; ++i) {
        // Runs of points at the left and the right edge, in turns of 64.
        const float p[2] = {(i / 64) % 2 == 0 ? 20.0f + i % 5 : 780.0f - i % 5,
                            100.0f + 2.0f * static_cast<float>(i)};
        curve.Append_Control(p);
    }
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", &curve);
    Frame(widget);
    // Drag point 130 a little: the frame is a partial one, clipped to the middle.
    Send(widget, FL_PUSH, 20, 360);
    ASSERT_EQ(widget.Selected(), 130);
    Send(widget, FL_DRAG, 21, 361);
    driver.Limit_Clip(380, 0, 40, 600);
    const std::vector<DrawCall> partial = Frame(widget);
    driver.Unlimit_Clip();
    EXPECT_FALSE(driver.Lines(drawing::CURVE_WIDTH).empty());
    // The polygon edges into points 64, 128 and 192 cross the clip.
    for (const int i : {64, 128, 192}) {
        const std::vector<float> p = Control_Point(curve, i - 1), q = Control_Point(curve, i);
        const DrawCall edge = Call("line", {p[0], p[1], q[0], q[1]});
        EXPECT_NE(std::find(partial.begin(), partial.end(), edge), partial.end()) << i;
    }
}

// The numbers are drawn and measured in the widget's own font, whatever font another widget
// left current: the font is selected again before them, and a drag bounds its damage with it.
TEST_F(WidgetTest, NumbersAreDrawnAndMeasuredInTheirOwnFont) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    Frame(widget);
    const drawing::Box own = Bounds_Of(widget, 1);

    fl_font(FL_HELVETICA_BOLD, 18);
    const drawing::Box measured = Bounds_Of(widget, 1);
    EXPECT_EQ(std::tie(measured.left, measured.top, measured.right, measured.bottom),
              std::tie(own.left, own.top, own.right, own.bottom));
    fl_font(FL_HELVETICA_BOLD, 18);
    const std::vector<DrawCall> frame = Frame(widget);
    const auto font = std::find(frame.begin(), frame.end(), Call("font", {FL_HELVETICA, 12}));
    const auto text = std::find_if(frame.begin(), frame.end(),
                                   [](const DrawCall& call) { return call.op == "text"; });
    ASSERT_NE(font, frame.end());
    EXPECT_LT(font, text);
    EXPECT_EQ(driver.Count("font"), 1u);
    // With the font already current, nothing is selected again.
    Frame(widget);
    EXPECT_EQ(driver.Count("font"), 0u);
}

// The numbers' metrics are measured again in another graphics driver, also one made where the
// last one lay: a drag's damage grows with wider digits.
TEST_F(WidgetTest, NumbersAreMeasuredAgainInAnotherDriver) {
    auto curve = Starting_Curve();
    SplineWidget widget(0, 0, 800, 600, "SplineWidget", curve.get());
    // One slot, so that each driver lies where the one before it lay.
    std::optional<StandInDriver> slot;
    slot.emplace(StandInDriver::Keep::COUNT, TextMetrics{7, 11, 3});
    const drawing::Box narrow = Bounds_Of(widget, 3);
    slot.reset();
    slot.emplace(StandInDriver::Keep::COUNT, TextMetrics{30, 11, 3});
    const drawing::Box wide = Bounds_Of(widget, 3);
    EXPECT_GT(wide.right, narrow.right);
    slot.reset();
    slot.emplace(StandInDriver::Keep::COUNT, TextMetrics{7, 11, 3});
    EXPECT_EQ(Bounds_Of(widget, 3).right, narrow.right);
}
