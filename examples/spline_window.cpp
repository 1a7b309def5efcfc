// A window with the installed editor widget placed in it, the way a host program uses it: the
// widget's callback tells the host of every edit, and the window's title says what the user
// did last; "q" closes the window, and the program prints the edited points before it ends,
// as a program would save its work.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdio>

#include "curve/CubicBspline.h"
#include "widget/SplineWidget.h"

namespace {

constexpr const char* TITLE = "SplineWidget example";

// The host's side of the widget: one callback, told apart by its reason.
void On_Widget(Fl_Widget* caller, void*) {
    auto* const widget = static_cast<SplineWidget*>(caller);
    const int count = widget->Spline()->Num_Controls();
    char title[80];
    switch (widget->Callback_Reason()) {
    case SplineWidget::Reason::MOVED:
        std::snprintf(title, sizeof title, "%s: moving point %d", TITLE, widget->Selected());
        break;
    case SplineWidget::Reason::RELEASED:
        std::snprintf(title, sizeof title, "%s: point moved", TITLE);
        break;
    case SplineWidget::Reason::REFINED:
        std::snprintf(title, sizeof title, "%s: subdivided to %d points", TITLE, count);
        break;
    case SplineWidget::Reason::QUIT:
        // Without a callback, "q" would end the process at once.
        widget->window()->hide();
        return;
    case SplineWidget::Reason::NONE:
        return;
    }
    widget->window()->copy_label(title);
}

} // namespace

int main() {
    constexpr int size = 400;
    CubicBspline curve(2, false);
    const float points[][2] = {{100, 100}, {100, 300}, {300, 100}, {300, 300}};
    for (const auto& p : points)
        curve.Append_Control(p);

    Fl_Window window(size, size, TITLE);
    auto* const widget = new SplineWidget(0, 0, size, size, nullptr, &curve); // owned by window
    widget->callback(On_Widget);
    // Every move of a drag, and its end.
    widget->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE);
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
