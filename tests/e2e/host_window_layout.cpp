// The windows of the host-window test and reading what a window shows.

#include "host_window_layout.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstddef>

namespace {

// The button and the text field above the spline widget.
constexpr int TOP_ROW_Y = 10;
constexpr int TOP_ROW_H = 25;
constexpr int BUTTON_X = 10;
constexpr int BUTTON_W = 100;
constexpr int INPUT_X = 120;
constexpr int INPUT_W = 150;
constexpr const char* INPUT_TEXT = "host text";

// The neighbours' top-left corner in the host window and in their own window.
constexpr int HOST_NEIGHBOURS_X = SPLINE_X + SPLINE_W + 10;
constexpr int HOST_NEIGHBOURS_Y = SPLINE_Y;
constexpr int OWN_NEIGHBOURS_X = 10;
constexpr int OWN_NEIGHBOURS_Y = 10;
// The neighbours, top to bottom, from that corner.
constexpr int NEIGHBOUR_W = 130;
constexpr int DOWN_BOX_Y = 0;
constexpr int DOWN_BOX_H = 40;
constexpr int ENGRAVED_BOX_Y = 50;
constexpr int ENGRAVED_BOX_H = 30;
constexpr int BUTTON_Y = 90;
constexpr int SLIDER_Y = 125;
constexpr int SLIDER_H = 20;
constexpr double SLIDER_VALUE = 0.3;
constexpr int LINES_Y = 155;
constexpr int LINES_H = 105;

// A widget of the host's own that draws lines in every direction and a rectangle with the
// default line style, as most widgets do without ever setting one: the ends and corners of
// such lines show a line style left set by a widget drawn before.
class LineWidget : public Fl_Widget {
  public:
    LineWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

    void draw() override {
        constexpr int INSET = 5;
        const int left = x() + INSET, top = y() + INSET;
        const int right = x() + w() - 1 - INSET, bottom = y() + h() - 1 - INSET;
        fl_color(FL_WHITE);
        fl_rectf(x(), y(), w(), h());
        fl_color(FL_BLACK);
        fl_line(left, top, right, top);
        fl_line(left, top, left, bottom);
        fl_line(left, top, right, bottom);
        fl_line(right, top, left, bottom);
        fl_rect(left + INSET, top + INSET, right - left - 2 * INSET, bottom - top - 2 * INSET);
    }
};

// Adds the neighbours to the current group with their top-left corner at (x, y).
void Add_Neighbours(int x, int y) {
    auto* const down = new Fl_Box(FL_DOWN_BOX, x, y + DOWN_BOX_Y, NEIGHBOUR_W, DOWN_BOX_H, "Down");
    down->color(FL_WHITE);
    new Fl_Box(FL_ENGRAVED_BOX, x, y + ENGRAVED_BOX_Y, NEIGHBOUR_W, ENGRAVED_BOX_H, "Engraved");
    new Fl_Button(x, y + BUTTON_Y, NEIGHBOUR_W, TOP_ROW_H, "Neighbour");
    auto* const slider = new Fl_Slider(x, y + SLIDER_Y, NEIGHBOUR_W, SLIDER_H);
    slider->type(FL_HOR_SLIDER);
    slider->value(SLIDER_VALUE);
    new LineWidget(x, y + LINES_Y, NEIGHBOUR_W, LINES_H);
}

void Show(Fl_Window& window) {
    window.show();
    window.wait_for_expose();
}

} // namespace

HostWindow::HostWindow(int screen_x, int screen_y, const char* title, CubicBspline* curve)
    : window(std::make_unique<Fl_Window>(screen_x, screen_y, HOST_W, HOST_H, title)) {
    window->begin();
    button = new Fl_Button(BUTTON_X, TOP_ROW_Y, BUTTON_W, TOP_ROW_H, "Button");
    input = new Fl_Input(INPUT_X, TOP_ROW_Y, INPUT_W, TOP_ROW_H);
    input->value(INPUT_TEXT);
    spline = new SplineWidget(SPLINE_X, SPLINE_Y, SPLINE_W, SPLINE_H, nullptr, curve);
    Add_Neighbours(HOST_NEIGHBOURS_X, HOST_NEIGHBOURS_Y);
    window->end();
    Show(*window);
}

HostWindow::~HostWindow() {
    window->hide();
    Fl::check();
}

std::unique_ptr<Fl_Window> Show_Neighbours_Window(int screen_x, int screen_y, const char* title) {
    auto window =
        std::make_unique<Fl_Window>(screen_x, screen_y, NEIGHBOURS_W, NEIGHBOURS_H, title);
    window->begin();
    Add_Neighbours(OWN_NEIGHBOURS_X, OWN_NEIGHBOURS_Y);
    window->end();
    Show(*window);
    return window;
}

Picture Capture(Fl_Window& window) {
    window.make_current();
    Picture picture;
    picture.width = window.w();
    picture.height = window.h();
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height *
                       Picture::CHANNELS);
    fl_read_image(picture.rgb.data(), 0, 0, picture.width, picture.height);
    return picture;
}

void Blank(Picture& picture, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) {
        const auto start =
            picture.rgb.begin() +
            (static_cast<std::ptrdiff_t>(row) * picture.width + x) * Picture::CHANNELS;
        std::fill(start, start + static_cast<std::ptrdiff_t>(w) * Picture::CHANNELS, 0);
    }
}
