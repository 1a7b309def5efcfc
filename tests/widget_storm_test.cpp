// A seeded storm of random events against the editor widget, with a frame drawn every few
// events: nothing may crash, wrap, shrink or escape, and every drawn curve line must be one of
// the edited curve's, with none left out that shows.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

#include <cstddef>
#include <random>
#include <vector>

#include "CurveLines.h"
#include "StandInDriver.h"
#include "widget/DrawingCopy.h"
#include "widget/PointDrawing.h"
#include "widget/SplineWidget.h"

namespace {

constexpr int EVENTS = 100000;
constexpr int LAST_EVENT_CODE = 30;
// Events between frames. The "r" key takes the curve up to 16,387 points, whose drawing copy
// has twice as many samples for a frame to evaluate: frames are spaced so the storm stays
// quick under the sanitizers.
constexpr int DRAW_EVERY = 64;
constexpr int VERIFY_EVERY = 100; // frames between full checks against a fresh refinement
constexpr int FAR = 30000;        // pointer positions far outside the window reach this

// Each line is held as this many coordinates (see LineCoordinates).
constexpr std::size_t LINE_COORDINATES = 4;

// The lines a frame must draw: those of a drawing copy made anew from the edited curve, which
// the widget's copy, updated around every dragged point, must still equal.
LineCoordinates Expected_Vertices(const CubicBspline& edited) {
    drawing::DrawingCopy fresh(SplineWidget::DRAW_TOLERANCE);
    fresh.Make(edited);
    return Sample_Lines(fresh.Curve());
}

class Storm {
  public:
    explicit Storm(unsigned seed) : random(seed) {}

    int Event() {
        // Mouse events are the common case; every code up to 30 turns up.
        std::uniform_int_distribution<int> kind(0, 99);
        const int roll = kind(random);
        if (roll < 20)
            return FL_PUSH;
        if (roll < 55)
            return FL_DRAG;
        if (roll < 70)
            return FL_RELEASE;
        if (roll < 85)
            return FL_KEYBOARD;
        return std::uniform_int_distribution<int>(0, LAST_EVENT_CODE)(random);
    }
    int Coordinate(int size) {
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
            return std::uniform_int_distribution<int>(-FAR, FAR)(random);
        return std::uniform_int_distribution<int>(0, size - 1)(random);
    }
    int Key() {
        // "r" rarely, so the count climbs to its limit over the storm; never "q".
        const int roll = std::uniform_int_distribution<int>(0, 999)(random);
        if (roll < 1)
            return 'r';
        if (roll < 300)
            return "pl"[roll % 2];
        int key = 'q';
        while (key == 'q')
            key = std::uniform_int_distribution<int>(0, 0xffff)(random);
        return key;
    }

  private:
    std::mt19937 random;
};

TEST(WidgetStorm, RandomEventsNeverBreakTheEditor) {
    constexpr int WIDTH = 800;
    constexpr int HEIGHT = 600;
    Fl_Group::current(nullptr);
    StandInDriver driver;
    CubicBspline curve(2, false);
    for (const float p : {150.0f, 450.0f}) {
        const float left[2] = {200, p};
        curve.Append_Control(left);
    }
    for (const float p : {150.0f, 450.0f}) {
        const float right[2] = {600, p};
        curve.Append_Control(right);
    }
    SplineWidget widget(0, 0, WIDTH, HEIGHT, "SplineWidget", &curve);
    Storm storm(20261212);

    int count = curve.Num_Controls();
    int frames = 0;
    for (int e = 0; e < EVENTS; ++e) {
        const int event = storm.Event();
        Fl::e_x = storm.Coordinate(WIDTH);
        Fl::e_y = storm.Coordinate(HEIGHT);
        Fl::e_keysym = event == FL_KEYBOARD ? storm.Key() : 0;
        ASSERT_NO_THROW(widget.handle(event)) << "event " << e;

        ASSERT_GE(curve.Num_Controls(), count) << "event " << e;
        count = curve.Num_Controls();
        ASSERT_LT(widget.Selected(), count) << "event " << e;

        if (e % DRAW_EVERY != 0 || widget.damage() == 0)
            continue;
        driver.calls.clear();
        ASSERT_NO_THROW(widget.draw()) << "event " << e;
        widget.clear_damage();
        ++frames;
        const CubicBspline& copy = widget.Refined();
        ASSERT_LE(copy.Num_Controls(), CubicBspline::MAX_CONTROLS);
        const LineCoordinates drawn = driver.Line_Ends(drawing::CURVE_WIDTH);
        // At most one line per sample after the first.
        ASSERT_LE(drawn.size(), LINE_COORDINATES * static_cast<std::size_t>(
                                                       drawing::DrawingCopy::Last_Sample(copy)))
            << "event " << e;
        if (frames % VERIFY_EVERY == 0) {
            ASSERT_TRUE(Shows_Every_Visible_Line(drawn, Expected_Vertices(curve), WIDTH, HEIGHT))
                << "event " << e;
        }
    }
    EXPECT_EQ(driver.Unexpected(), 0);
    EXPECT_GT(frames, EVENTS / DRAW_EVERY / 4);
    // The storm reached the largest count the keys allow.
    EXPECT_EQ(count, 16387);
    widget.redraw();
    driver.calls.clear();
    widget.draw();
    EXPECT_TRUE(Shows_Every_Visible_Line(driver.Line_Ends(drawing::CURVE_WIDTH),
                                         Expected_Vertices(curve), WIDTH, HEIGHT));
    EXPECT_EXIT(
        {
            Fl::e_keysym = 'q';
            widget.handle(FL_KEYBOARD);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
