// The windows that the partial-redraw property test draws in: their layouts (where the spline
// widget sits, which may reach past the window's edge, and the host's widgets beside it, before
// it or after it in the drawing order), a single- or double-buffered window of a layout, letting
// the toolkit draw until it is done, and reading what a window shows.

#ifndef TESTS_E2E_LAYOUT_WINDOW_H
#define TESTS_E2E_LAYOUT_WINDOW_H

#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

#include "WindowPicture.h"
#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

// A rectangle of window pixels: its top-left corner and its size.
struct Rect {
    int x;
    int y;
    int w;
    int h;

    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// What stands in a window of a layout.
enum class Part {
    Spline,    // the tested widget
    Bold_Box,  // a box labelled in bold 18
    Plain_Box, // a box labelled in the toolkit's default font and size (Helvetica 14)
    // A push button labelled in the default font, which takes the keyboard focus when pressed,
    // drawn as it looks when up and without the focus
    Button,
    // An empty read-only text field, which takes the focus when pressed, its cursor drawn in
    // the colour of its background
    Input,
    // A widget of the host's own that draws lines in the default line style, and redraws
    // itself when pressed
    Sketch,
};

// Whether a press on the part takes the keyboard focus.
bool Takes_Focus(Part part);
// The part in words, for failure messages.
const char* Part_Name(Part part);

struct Child {
    Part part;
    Rect rect;
};

struct Layout {
    const char* name;
    bool double_buffered;
    int window_w;
    int window_h;
    // The window's children, in the order the toolkit draws them: exactly one is the spline
    // widget, with its top-left corner in the window. None overlaps another, so that each draws
    // only its own pixels.
    std::vector<Child> children;

    // The spline widget's place in the window; it may reach past the window's right and bottom
    // edges.
    const Rect& Widget() const;
    // The part of the spline widget that the window shows.
    Rect Shown_Widget() const;
    // The child that a press at (x, y) of the window lands on, or null for the window's own
    // background.
    const Child* Child_At(int x, int y) const;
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
    const Layout& layout;
    std::unique_ptr<Fl_Window> window;
    SplineWidget* widget; // owned by the window
    int widget_index;     // its place among the window's children
};

// Lets the toolkit draw and run the timeouts that drawing adds until no window is damaged,
// then waits for the X server to finish drawing. False when it never comes to rest.
bool Settle();

#endif
