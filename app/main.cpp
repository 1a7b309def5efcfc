// The B-spline editor: one 800 by 600 window whose whole area edits an open cubic B-spline.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>

#include "app/PingAnswer.h"
#include "app/WindowIcon.h"
#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

namespace {

constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
constexpr const char* WINDOW_TITLE = "B-spline";
// The window's class (WM_CLASS "bspline", "Bspline"): task bars match it with the desktop
// entry's StartupWMClass.
constexpr const char* WINDOW_CLASS = "bspline";
constexpr std::uint16_t POINT_DIM = 2;
constexpr float STARTING_POINTS[][POINT_DIM] = {
    {200.0f, 150.0f}, {200.0f, 450.0f}, {600.0f, 150.0f}, {600.0f, 450.0f}};

// The edited curve. It lives until the process ends.
CubicBspline* spline = nullptr;

// Opens the X display for the toolkit, so that a missing display is reported in one plain
// line instead of deep inside the first drawing call.
bool Open_Display() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* const name = XDisplayName(nullptr);
        if (name == nullptr || *name == '\0')
            std::fputs("bspline: DISPLAY is not set: this program needs an X display (without a "
                       "screen, try xvfb-run)\n",
                       stderr);
        else
            std::fprintf(stderr, "bspline: cannot open the X display \"%s\"\n", name);
        return false;
    }
    fl_open_display(display);
    return true;
}

} // namespace

void make_widgets(Fl_Window* window) {
    window->begin();
    new SplineWidget(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, "SplineWidget", spline);
    window->end();
}

int main(int, char**) {
    if (!Open_Display())
        return 1;
    // No widget is resizable, so the window keeps its size; the window system places it.
    Fl_Window window(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_TITLE);
    Fl::visual(FL_RGB);
    // Both take effect only before show().
    window.xclass(WINDOW_CLASS);
    Set_Window_Icon(window);

    spline = new CubicBspline(POINT_DIM, false);
    float p[POINT_DIM];
    for (const auto& start : STARTING_POINTS) {
        p[0] = start[0];
        p[1] = start[1];
        spline->Append_Control(p);
    }
    make_widgets(&window);

    // Shown without the command line: the program takes no arguments or toolkit options.
    window.show();
    Answer_Pings(window);
    return Fl::run();
}
