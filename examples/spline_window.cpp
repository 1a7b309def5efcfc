// A window with the installed editor widget placed in it, the way the editor itself does it.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

int main() {
    constexpr int size = 400;
    CubicBspline curve(2, false);
    const float points[][2] = {{100, 100}, {100, 300}, {300, 100}, {300, 300}};
    for (const auto& p : points)
        curve.Append_Control(p);

    Fl_Window window(size, size, "SplineWidget example");
    new SplineWidget(0, 0, size, size, nullptr, &curve); // the window owns the widget
    window.end();
    window.show();
    return Fl::run();
}
