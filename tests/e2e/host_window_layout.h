// The windows of the host-window test: the spline widget in a window of an application's own,
// after a button and a text field and before ordinary neighbours (a framed box, a button, a
// slider and a widget that draws lines), a window of those neighbours alone, and reading what
// a window shows.

#ifndef TESTS_E2E_HOST_WINDOW_LAYOUT_H
#define TESTS_E2E_HOST_WINDOW_LAYOUT_H

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <memory>

#include "WindowPicture.h"
#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

// Where the spline widget sits in the host window, below the button and the text field and
// left of the neighbours.
constexpr int SPLINE_X = 10;
constexpr int SPLINE_Y = 45;
constexpr int SPLINE_W = 300;
constexpr int SPLINE_H = 260;
constexpr int HOST_W = 460;
constexpr int HOST_H = 315;
// The window of the neighbours alone.
constexpr int NEIGHBOURS_W = 150;
constexpr int NEIGHBOURS_H = 280;

// A host window shown at (screen_x, screen_y), its children in this order: a button, a text
// field, the spline widget showing `curve` (not owned), then the neighbours.
class HostWindow {
  public:
    HostWindow(int screen_x, int screen_y, const char* title, CubicBspline* curve);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Fl_Window& Window() { return *window; }
    Fl_Button& Button() { return *button; }
    Fl_Input& Input() { return *input; }
    SplineWidget& Spline() { return *spline; }

  private:
    std::unique_ptr<Fl_Window> window;
    // Owned by the window.
    Fl_Button* button;
    Fl_Input* input;
    SplineWidget* spline;
};

// A window of the neighbours alone, shown at (screen_x, screen_y).
std::unique_ptr<Fl_Window> Show_Neighbours_Window(int screen_x, int screen_y, const char* title);

// The pixels a shown window shows now.
Picture Capture(Fl_Window& window);

// Paints a rectangle of a picture black: a part that two pictures need not share.
void Blank(Picture& picture, int x, int y, int w, int h);

#endif
