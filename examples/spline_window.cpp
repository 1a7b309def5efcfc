// A window with the installed editor widget placed in it, the way the editor itself does it,
// except for "q": here the widget's callback closes the window, and the program prints the
// edited points before it ends, as a program would save its work.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdio>

#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

int main() {
    constexpr int size = 400;
    CubicBspline curve(2, false);
    const float points[][2] = {{100, 100}, {100, 300}, {300, 100}, {300, 300}};
    for (const auto& p : points)
        curve.Append_Control(p);

    Fl_Window window(size, size, "SplineWidget example");
    auto* const widget = new SplineWidget(0, 0, size, size, nullptr, &curve); // owned by window
    // Without a callback, "q" would end the process at once.
    widget->callback([](Fl_Widget* quit, void*) { quit->window()->hide(); });
    window.end();
    window.show();
    const int status = Fl::run();

    for (std::uint16_t i = 0; i < curve.Num_Controls(); ++i) {
        float p[2];
        curve.C(i, p);
        std::printf("%g %g\n", static_cast<double>(p[0]), static_cast<double>(p[1]));
    }
    return status;
}
