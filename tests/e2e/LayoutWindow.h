// The windows that the partial-redraw property test draws in: a spline widget at an offset in
// a larger window, beside a box whose label is drawn in another font, in a single- or
// double-buffered window; letting the toolkit draw until it is done, and reading what a window
// shows.

#ifndef TESTS_E2E_LAYOUT_WINDOW_H
#define TESTS_E2E_LAYOUT_WINDOW_H

#include <FL/Fl_Window.H>

#include <memory>

#include "WindowPicture.h"
#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

// Where the spline widget sits in its window, which it does not fill: the window reaches past
// it on every side, and the box stands to its right.
constexpr int WIDGET_X = 30;
constexpr int WIDGET_Y = 20;
constexpr int WIDGET_W = 400;
constexpr int WIDGET_H = 300;
constexpr int WINDOW_W = 580;
constexpr int WINDOW_H = 340;

struct Layout {
    const char* name;
    bool double_buffered;
    bool box_first; // the box comes before the spline widget in the window's children
};

// One window of a layout, shown at (screen_x, screen_y) and ready to be drawn in.
class LayoutWindow {
  public:
    LayoutWindow(const Layout& layout, int screen_x, int screen_y, const char* title);
    ~LayoutWindow();
    LayoutWindow(const LayoutWindow&) = delete;
    LayoutWindow& operator=(const LayoutWindow&) = delete;

    // Replaces the spline widget with a new one that shows `curve`, in the same place among
    // the window's children; nothing is drawn until the toolkit is let to.
    SplineWidget& New_Widget(CubicBspline* curve);
    SplineWidget& Widget() { return *widget; }
    Fl_Window& Window() { return *window; }
    // The pixels the window shows now; call Settle first.
    Picture Capture();

  private:
    std::unique_ptr<Fl_Window> window;
    SplineWidget* widget; // owned by the window
    int widget_index;     // its place among the window's children
};

// Lets the toolkit draw and run the timeouts that drawing adds until no window is damaged,
// then waits for the X server to finish drawing. False when it never comes to rest.
bool Settle();

#endif
