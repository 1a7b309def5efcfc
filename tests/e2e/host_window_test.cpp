// The editor widget as one widget among others in an application's window, driven through the
// X server (XTest) and the toolkit's own event loop, as a user drives it:
// - a click on the widget takes the keyboard from the text field or button that had it, so the
//   widget's keys reach it after the click and the text field's text stays as it was;
// - the widgets drawn after it, in its window and in another, look exactly as they do where it
//   has not drawn: it leaves the toolkit's shared drawing state (the line style above all) as
//   it found it.
// Run by host_window.sh, which starts the X server. When pictures differ, both are saved in the
// working directory as PPM files.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <X11/keysym.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>

#include "WindowPicture.h"
#include "curve/CubicBspline.h"
#include "host_window_input.h"
#include "host_window_layout.h"
#include "widget/Pixels.h"

namespace {

using drawing::POINT_DIM;
// The curve, in the spline widget's coordinates.
constexpr float POINTS[][POINT_DIM] = {{40, 40}, {40, 220}, {260, 40}, {260, 220}};
constexpr auto POINT_COUNT = static_cast<std::int32_t>(std::size(POINTS));
// One subdivision step ("r") makes n points 2n - 3.
constexpr std::int32_t SUBDIVIDED_COUNT = 2 * POINT_COUNT - 3;
// Point 0's pixel, and one of the widget over 100 pixels from every point.
constexpr int POINT_0_X = static_cast<int>(POINTS[0][0]);
constexpr int POINT_0_Y = static_cast<int>(POINTS[0][1]);
constexpr int EMPTY_X = 150;
constexpr int EMPTY_Y = 130;
// Where the windows are put on the screen: the two host windows side by side, the neighbours'
// window below them.
constexpr int WINDOWS_AT = 10;
constexpr int WINDOW_GAP = 20;

CubicBspline Starting_Curve() {
    CubicBspline curve(POINT_DIM, false);
    for (const auto& point : POINTS)
        curve.Append_Control(point);
    return curve;
}

// The widget that has the keyboard before the click on the spline widget.
enum class Holder { TextField, Button };

struct FocusCase {
    const char* name;
    Holder holder;
    // Where the click on the spline widget lands, in its coordinates.
    int click_x;
    int click_y;
    KeySym key;
    std::int32_t points_after;
    bool polygon_after;
};

constexpr FocusCase FOCUS_CASES[] = {
    // On point 0, then "r": the curve is subdivided.
    {"TextFieldThenPoint", Holder::TextField, POINT_0_X, POINT_0_Y, XK_r, SUBDIVIDED_COUNT, true},
    // Far from every point, then "p": the polygon is hidden.
    {"ButtonThenEmptyPart", Holder::Button, EMPTY_X, EMPTY_Y, XK_p, POINT_COUNT, false},
};

// Names the case in gtest's messages.
void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class HostWindowFocus : public ::testing::TestWithParam<FocusCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(Has_XTest()) << "the X server has no XTest extension"; }

    Fl_Widget& Holder_Widget(Holder holder) {
        if (holder == Holder::TextField)
            return host.Input();
        return host.Button();
    }

    CubicBspline curve = Starting_Curve();
    HostWindow host{WINDOWS_AT, WINDOWS_AT, "Host", &curve};
};

TEST_P(HostWindowFocus, AClickGivesTheWidgetTheKeys) {
    const FocusCase& c = GetParam();
    Fl_Widget& holder = Holder_Widget(c.holder);
    const std::string text = host.Input().value();
    Give_Keyboard(host.Window());
    Click(host.Window(), holder.x() + holder.w() / 2, holder.y() + holder.h() / 2);
    ASSERT_TRUE(Let_Toolkit_Settle());
    ASSERT_EQ(Fl::focus(), &holder) << "the click did not give the keyboard to the "
                                    << (c.holder == Holder::TextField ? "text field" : "button");

    Click(host.Window(), SPLINE_X + c.click_x, SPLINE_Y + c.click_y);
    Type(c.key);
    ASSERT_TRUE(Let_Toolkit_Settle());

    EXPECT_EQ(curve.Num_Controls(), c.points_after);
    EXPECT_EQ(host.Spline().Show_Polygon(), c.polygon_after);
    EXPECT_EQ(host.Input().value(), text) << "the key went to the text field";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostWindowFocus, ::testing::ValuesIn(FOCUS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The toolkit's drawing state is shared by all windows, and a spline widget drawn earlier in
// this process may have changed it: the reference is drawn from the state a program starts
// with, the default line style.
void Restore_Default_Line_Style(Fl_Window& window) {
    window.make_current();
    fl_line_style(0);
}

// Draws two windows whole, `first` then `second`, with nothing drawn in between, and captures
// them. Nothing else may be damaged.
std::pair<Picture, Picture> Draw_In_Turn(Fl_Window& first, Fl_Window& second) {
    first.redraw();
    Fl::flush();
    second.redraw();
    Fl::flush();
    XSync(fl_display, False);
    return {Capture(first), Capture(second)};
}

// Fails, saving both pictures as PPM files named from `file`, when they differ.
void Expect_Same(const char* what, const std::string& file, const Picture& got,
                 const Picture& expected) {
    const std::string difference = Difference(got, expected);
    if (difference.empty())
        return;
    const std::string stem = "host_window-" + file;
    Save_Picture(got, stem + "-after-widget.ppm");
    Save_Picture(expected, stem + "-without-widget.ppm");
    ADD_FAILURE() << what << ", drawn after the spline widget, differs from the same drawn "
                  << "without it: " << difference << " (" << stem << "-*.ppm)";
}

TEST(HostWindowDrawing, LaterWidgetsLookAsWhereTheWidgetHasNotDrawn) {
    CubicBspline curve = Starting_Curve();
    HostWindow tested(WINDOWS_AT, WINDOWS_AT, "With the widget", &curve);
    HostWindow reference(WINDOWS_AT + HOST_W + WINDOW_GAP, WINDOWS_AT, "Without the widget",
                         &curve);
    reference.Spline().hide();
    const auto neighbours =
        Show_Neighbours_Window(WINDOWS_AT, WINDOWS_AT + HOST_H + WINDOW_GAP, "Neighbours");
    // Only one window could show a widget with the keyboard focus: none does.
    Drop_Keyboard();
    ASSERT_TRUE(Let_Toolkit_Settle());
    Fl::focus(nullptr);
    ASSERT_TRUE(Let_Toolkit_Settle());

    Restore_Default_Line_Style(reference.Window());
    auto [expected_host, expected_neighbours] = Draw_In_Turn(reference.Window(), *neighbours);
    auto [host, after_host] = Draw_In_Turn(tested.Window(), *neighbours);

    ASSERT_FALSE(Difference(host, expected_host).empty()) << "the spline widget drew nothing";
    Blank(host, SPLINE_X, SPLINE_Y, SPLINE_W, SPLINE_H);
    Blank(expected_host, SPLINE_X, SPLINE_Y, SPLINE_W, SPLINE_H);
    Expect_Same("its window", "its-window", host, expected_host);
    Expect_Same("the next window", "next-window", after_host, expected_neighbours);
}

} // namespace
