#include "widget/SplineWidget.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint16_t WIDGET_DIM = 2; // the widget works on (x, y) points only
constexpr int FONT_SIZE = 12;
constexpr int CURVE_WIDTH = 4;
constexpr int CIRCLE_SIZE = 8; // the circle's box; the control point is at its centre
constexpr int CIRCLE_OFFSET = CIRCLE_SIZE / 2;
constexpr double FULL_CIRCLE = 360.0;
// A point is picked when its squared distance from the pointer is below this (10 pixels).
constexpr double PICK_RADIUS_SQUARED = 100.0;
// Each curve sample after the first lies this far before a knot, inside the segment that ends
// there.
constexpr float SAMPLE_BACKSTEP = 0.001f;
// Coordinates far outside any screen are held here, so their pixel stays a valid int.
constexpr float PIXEL_LIMIT = 1 << 24;
constexpr int LABEL_SIZE = 12; // room for any int in "%d"

// The pixel of a coordinate: its floor, not the nearest integer.
int Pixel(float v) {
    if (!(v > -PIXEL_LIMIT))
        return static_cast<int>(-PIXEL_LIMIT);
    if (v > PIXEL_LIMIT)
        return static_cast<int>(PIXEL_LIMIT);
    return static_cast<int>(std::floor(v));
}

// The parameter of sample i: just below the knot i. In single precision i - 0.001 rounds back
// to i once i passes 32768; the next float below i is then the closest sample in range.
float Sample_Parameter(std::int32_t i) {
    const float knot = static_cast<float>(i);
    const float t = knot - SAMPLE_BACKSTEP;
    return t < knot ? t : std::nextafter(knot, 0.0f);
}

} // namespace

SplineWidget::SplineWidget(int x, int y, int w, int h, const char* label, CubicBspline* s)
    : Fl_Widget(x, y, w, h, label), spline(s), refined(WIDGET_DIM, true), refine_needed(true),
      show_labels(true), show_polygon(true), selected(-1), last_x(0), last_y(0) {
    // The only font selection: draw writes the index numbers in whatever font is current.
    fl_font(FL_HELVETICA, FONT_SIZE);
}

SplineWidget::~SplineWidget() = default;

void SplineWidget::Set_Spline(CubicBspline* s) {
    spline = s;
    refine_needed = true;
    redraw();
}

bool SplineWidget::Has_Curve() const { return spline != nullptr && spline->Dim() == WIDGET_DIM; }

void SplineWidget::draw() {
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    fl_push_clip(x(), y(), w(), h());
    if (Has_Curve()) {
        if (spline->Num_Controls() >= 4)
            Draw_Curve();
        fl_line_style(FL_SOLID, 1, nullptr);
        Draw_Controls();
    }
    fl_pop_clip();
}

void SplineWidget::Draw_Curve() {
    if (refine_needed) {
        // A curve too dense to subdivide once more is already its own drawing copy.
        if (spline->Refined_Count() <= CubicBspline::MAX_CONTROLS)
            spline->Refine_Tolerance(&refined, DRAW_TOLERANCE);
        else
            refined = *spline;
        refine_needed = false;
    }
    const std::int32_t m = refined.Num_Controls();
    // One sample per segment: m - 3 segments for an open copy, m for a closed one.
    const std::int32_t last = refined.Loop() ? m : m - 3;

    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID, CURVE_WIDTH, nullptr);
    float points[2][WIDGET_DIM];
    int newest = 0;
    refined.EvaluatePoint(0.0f, points[newest]);
    for (std::int32_t i = 1; i <= last; ++i) {
        const int older = newest;
        newest = 1 - newest;
        refined.EvaluatePoint(Sample_Parameter(i), points[newest]);
        fl_line(x() + Pixel(points[older][0]), y() + Pixel(points[older][1]),
                x() + Pixel(points[newest][0]), y() + Pixel(points[newest][1]));
    }
}

void SplineWidget::Draw_Controls() const {
    fl_color(FL_RED);
    const std::int32_t n = spline->Num_Controls();
    int qx = 0;
    int qy = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        float p[WIDGET_DIM];
        spline->C(static_cast<std::uint16_t>(i), p);
        const int px = x() + Pixel(p[0]) - CIRCLE_OFFSET;
        const int py = y() + Pixel(p[1]) - CIRCLE_OFFSET;
        fl_arc(px, py, CIRCLE_SIZE, CIRCLE_SIZE, 0.0, FULL_CIRCLE);
        if (show_labels) {
            char text[LABEL_SIZE];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(i));
            fl_draw(text, px, py);
        }
        if (show_polygon && i != 0)
            fl_line(qx + CIRCLE_OFFSET, qy + CIRCLE_OFFSET, px + CIRCLE_OFFSET, py + CIRCLE_OFFSET);
        qx = px;
        qy = py;
    }
}

int SplineWidget::handle(int event) {
    switch (event) {
    case FL_PUSH:
        return Press(Fl::event_x() - x(), Fl::event_y() - y());
    case FL_RELEASE:
        return Release(Fl::event_x() - x(), Fl::event_y() - y());
    case FL_DRAG:
        if (!Move_Selected(Fl::event_x() - x(), Fl::event_y() - y()))
            return Fl_Widget::handle(event);
        return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    case FL_KEYBOARD:
        return Handle_Key(Fl::event_key());
    default:
        return Fl_Widget::handle(event);
    }
}

int SplineWidget::Press(int px, int py) {
    selected = Nearest_Control(px, py);
    last_x = px;
    last_y = py;
    return 1;
}

int SplineWidget::Release(int px, int py) {
    // The toolkit may deliver the last pointer motion of a drag only after the release, so the
    // release position is where the drag ends. A click that did not move leaves the point be.
    if (px != last_x || py != last_y)
        Move_Selected(px, py);
    selected = -1;
    return 1;
}

bool SplineWidget::Move_Selected(int px, int py) {
    // The index is checked against the current count too: the curve may have been replaced or
    // shortened by its owner since the press.
    if (selected < 0 || !Has_Curve() || selected >= spline->Num_Controls())
        return false;
    const float point[WIDGET_DIM] = {static_cast<float>(px), static_cast<float>(py)};
    spline->Set_Control(point, static_cast<std::uint16_t>(selected));
    last_x = px;
    last_y = py;
    refine_needed = true;
    redraw();
    return true;
}

int SplineWidget::Handle_Key(int key) {
    switch (key) {
    case 'r':
        Refine_Spline();
        return 1;
    case 'p':
        show_polygon = !show_polygon;
        redraw();
        return 1;
    case 'l':
        show_labels = !show_labels;
        redraw();
        return 1;
    case 'q':
        std::exit(0);
    default:
        return 0;
    }
}

void SplineWidget::Refine_Spline() {
    if (!Has_Curve())
        return;
    // Drawing always subdivides the edited curve once more, so a step is refused when either
    // the edited curve or its drawing copy would pass the 16-bit count.
    const std::int32_t edited = spline->Refined_Count();
    const std::int32_t drawn = CubicBspline::Refined_Count(edited, spline->Loop());
    if (edited > CubicBspline::MAX_CONTROLS || drawn > CubicBspline::MAX_CONTROLS)
        return;
    spline->Refine(spline);
    refine_needed = true;
    redraw();
}

int SplineWidget::Nearest_Control(int x, int y) const {
    if (!Has_Curve())
        return -1;
    double best = PICK_RADIUS_SQUARED;
    int nearest = -1;
    const std::int32_t n = spline->Num_Controls();
    for (std::int32_t i = 0; i < n; ++i) {
        float p[WIDGET_DIM];
        spline->C(static_cast<std::uint16_t>(i), p);
        const double dx = static_cast<double>(p[0]) - x;
        const double dy = static_cast<double>(p[1]) - y;
        const double d = dx * dx + dy * dy;
        // Strictly less: of equally near points the lowest index stays.
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}
