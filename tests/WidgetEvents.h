#ifndef TESTS_WIDGET_EVENTS_H
#define TESTS_WIDGET_EVENTS_H

// Events handed straight to a widget through the toolkit's event state, as the toolkit hands
// them over, and a control point read back as a vector for comparisons.

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include <cstdint>
#include <vector>

#include "curve/CubicBspline.h"

// A pointer event at (x, y) of the window.
inline int Send(Fl_Widget& widget, int event, int x = 0, int y = 0) {
    Fl::e_x = x;
    Fl::e_y = y;
    return widget.handle(event);
}

inline int Key(Fl_Widget& widget, int key) {
    Fl::e_keysym = key;
    return widget.handle(FL_KEYBOARD);
}

inline std::vector<float> Control_Point(const CubicBspline& curve, int i) {
    std::vector<float> p(curve.Dim());
    curve.C(static_cast<std::uint16_t>(i), p.data());
    return p;
}

#endif
