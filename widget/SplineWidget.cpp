// SplineWidget: the toolkit's side of the editor. It turns events and keys into edits of the
// curve, hands a drag's damage on to the toolkit, tells its owner of the edits through the
// callback, and draws frames with the toolkit's calls.

#include "widget/SplineWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "widget/ControlBlocks.h"
#include "widget/DragDamage.h"
#include "widget/DrawingCopy.h"
#include "widget/FrameModel.h"

using drawing::Box;

namespace {

constexpr std::uint16_t WIDGET_DIM = 2; // the widget works on (x, y) points only
constexpr Fl_Font LABEL_FONT = FL_HELVETICA;
constexpr Fl_Fontsize LABEL_FONT_SIZE = 12;
constexpr double FULL_CIRCLE = 360.0;
// A point is picked when its squared distance from the pointer is below this (10 pixels).
constexpr double PICK_RADIUS_SQUARED = 100.0;
// The damage bit of drag damage: only the rectangles given with it need drawing.
constexpr uchar DRAG_DAMAGE = FL_DAMAGE_USER1;

// Draws a frame with the toolkit's calls.
class ToolkitSink : public drawing::FrameSink {
  public:
    void Curve_Pen() override {
        fl_color(FL_BLACK);
        fl_line_style(FL_SOLID, drawing::CURVE_WIDTH, nullptr);
    }
    void Control_Pen() override {
        fl_line_style(FL_SOLID, 1, nullptr);
        fl_color(FL_RED);
    }
    void Line(int x1, int y1, int x2, int y2) override { fl_line(x1, y1, x2, y2); }
    void Circle(int x, int y, int size) override { fl_arc(x, y, size, size, 0.0, FULL_CIRCLE); }
    void Label(const char* text, int x, int y) override { fl_draw(text, x, y); }
};

// Makes the numbers' font current, unless it is already: other widgets draw their labels in
// fonts of their own between this widget's frames.
void Select_Label_Font() {
    if (fl_font() != LABEL_FONT || fl_size() != LABEL_FONT_SIZE)
        fl_font(LABEL_FONT, LABEL_FONT_SIZE);
}

// The numbers' font measured in the current graphics driver. A driver that tells no text
// metrics gets bounds that hold for any common font: a digit no wider than the size, ascent
// the size, descent half of it.
drawing::LabelMetrics Measure_Label_Font() {
    int digit_width = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digit_width = std::max(digit_width, static_cast<int>(std::ceil(fl_width(&digit, 1))));
    const int height = fl_height();
    const int descent = fl_descent();
    if (digit_width <= 0 || height <= 0)
        return drawing::LabelMetrics{LABEL_FONT_SIZE, LABEL_FONT_SIZE, LABEL_FONT_SIZE / 2};
    return drawing::LabelMetrics{digit_width, height - descent, descent};
}

// The pixels of a widget's box.
Box Box_Of(const Fl_Widget& widget) {
    return Box{widget.x(), widget.y(), widget.x() + widget.w() - 1, widget.y() + widget.h() - 1};
}

} // namespace

// The numbers' metrics as last measured, and what they were measured in: the graphics driver
// (which another may replace, as a printer does), the font it had selected, and three of its
// measures. A driver made where a deleted one lay has the same address, so the measures tell
// them apart: the cache costs three calls, where measuring all digits takes ten.
struct SplineWidget::LabelMetricsCache {
    struct Key {
        const Fl_Graphics_Driver* driver = nullptr;
        const Fl_Font_Descriptor* descriptor = nullptr;
        Fl_Font font = -1;
        Fl_Fontsize size = -1;
        double zero_width = -1.0;
        int height = -1;
        int descent = -1;

        bool operator==(const Key& other) const {
            return driver == other.driver && descriptor == other.descriptor && font == other.font &&
                   size == other.size && zero_width == other.zero_width && height == other.height &&
                   descent == other.descent;
        }
    };
    Key key;
    drawing::LabelMetrics metrics{};
};

SplineWidget::SplineWidget(int x, int y, int w, int h, const char* label, CubicBspline* s)
    : Fl_Widget(x, y, w, h, label), spline(s),
      copy(std::make_unique<drawing::DrawingCopy>(DRAW_TOLERANCE)),
      control_blocks(std::make_unique<drawing::ControlBlocks>()),
      label_metrics(std::make_unique<LabelMetricsCache>()), refine_needed(true), show_labels(true),
      show_polygon(true), selected(-1), seen_revision(0), drag_changed(false),
      callback_reason(Reason::NONE), last_x(0), last_y(0) {
    fl_font(LABEL_FONT, LABEL_FONT_SIZE);
}

SplineWidget::~SplineWidget() = default;

const CubicBspline& SplineWidget::Refined() const { return copy->Curve(); }

void SplineWidget::Set_Spline(CubicBspline* s) {
    // The picked index means nothing in another curve: moving that point would edit one the
    // user never pressed.
    if (s != spline) {
        selected = -1;
        drag_changed = false;
    }
    spline = s;
    refine_needed = true;
    redraw();
}

bool SplineWidget::Refine_Needed() const {
    return refine_needed || (spline != nullptr && spline->Revision() != seen_revision);
}

bool SplineWidget::Has_Curve() const { return spline != nullptr && spline->Dim() == WIDGET_DIM; }

void SplineWidget::draw() {
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    fl_push_clip(x(), y(), w(), h());
    int cx = 0, cy = 0, cw = 0, ch = 0;
    fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
    if (Has_Curve()) {
        Refine_If_Needed();
        const drawing::Scene scene{
            *spline,      *copy,           *control_blocks, show_labels,
            show_polygon, Label_Metrics(), Box_Of(*this),   Box{cx, cy, cx + cw - 1, cy + ch - 1}};
        ToolkitSink sink;
        drawing::Draw_Frame(scene, sink);
    }
    // The toolkit's default line style, which fl_draw.H asks whoever changes it to restore:
    // the widgets drawn next draw their frames and lines in it.
    fl_line_style(0);
    fl_pop_clip();
}

void SplineWidget::Notice_Outside_Change() {
    if (spline->Revision() != seen_revision)
        refine_needed = true;
}

void SplineWidget::Refine_If_Needed() {
    Notice_Outside_Change();
    seen_revision = spline->Revision();
    // The blocks are bounded anew after every change of the curve as a whole.
    if (refine_needed)
        control_blocks->Rebuild(*spline);
    if (!refine_needed || spline->Num_Controls() < 4)
        return;
    copy->Make(*spline);
    refine_needed = false;
}

drawing::LabelMetrics SplineWidget::Label_Metrics() const {
    Select_Label_Font();
    LabelMetricsCache& cache = *label_metrics;
    Fl_Graphics_Driver* const driver = fl_graphics_driver;
    const LabelMetricsCache::Key key{driver,      driver->font_descriptor(), fl_font(),
                                     fl_size(),   fl_width("0", 1),          fl_height(),
                                     fl_descent()};
    if (!(cache.key == key)) {
        cache.metrics = Measure_Label_Font();
        cache.key = key;
    }
    return cache.metrics;
}

bool SplineWidget::Drag_Bounds(std::uint16_t i, int& X, int& Y, int& W, int& H) const {
    if (!Has_Curve())
        return false;
    const std::optional<Box> box = drawing::Drag_Damage_Box(*spline, i, Label_Metrics(), x(), y());
    if (!box)
        return false;
    X = box->left;
    Y = box->top;
    W = box->right - box->left + 1;
    H = box->bottom - box->top + 1;
    return true;
}

int SplineWidget::handle(int event) {
    switch (event) {
    case FL_PUSH:
        // The keys come to the widget that has the focus: a click gives it, as it does to
        // FLTK's inputs and buttons.
        if (Fl::focus() != this)
            take_focus();
        return Press(Fl::event_x() - x(), Fl::event_y() - y());
    case FL_RELEASE:
        return Release(Fl::event_x() - x(), Fl::event_y() - y());
    case FL_DRAG: {
        const Move move = Move_Selected(Fl::event_x() - x(), Fl::event_y() - y());
        if (move == Move::NO_POINT)
            return Fl_Widget::handle(event);
        if (move == Move::MOVED && (when() & FL_WHEN_CHANGED))
            Notify(Reason::MOVED);
        return 1;
    }
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    case FL_KEYBOARD:
        return Handle_Key(Fl::event_key());
    default:
        return Fl_Widget::handle(event);
    }
}

bool SplineWidget::Notify(Reason reason) {
    callback_reason = reason;
    Fl_Widget_Tracker alive(this);
    do_callback();
    if (alive.deleted())
        return false;
    callback_reason = Reason::NONE;
    return true;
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
    const bool moved = (px != last_x || py != last_y) && Move_Selected(px, py) == Move::MOVED;
    if (moved && (when() & FL_WHEN_CHANGED) && !Notify(Reason::MOVED))
        return 1;
    selected = -1;
    const bool changed = drag_changed;
    drag_changed = false;
    if ((when() & FL_WHEN_RELEASE) && (changed || (when() & FL_WHEN_NOT_CHANGED)))
        Notify(Reason::RELEASED);
    return 1;
}

SplineWidget::Move SplineWidget::Move_Selected(int px, int py) {
    // The index is checked against the current count too: the curve's owner may have
    // shortened it since the press.
    if (selected < 0 || !Has_Curve() || selected >= spline->Num_Controls())
        return Move::NO_POINT;
    last_x = px;
    last_y = py;
    const float point[WIDGET_DIM] = {static_cast<float>(px), static_cast<float>(py)};
    float was[WIDGET_DIM];
    spline->C(static_cast<std::uint16_t>(selected), was);
    if (was[0] == point[0] && was[1] == point[1])
        return Move::SAME_PLACE;
    Notice_Outside_Change();
    const drawing::DragTarget target{*spline,       *copy,           *control_blocks,
                                     refine_needed, Label_Metrics(), Box_Of(*this)};
    Apply_Drag_Damage(drawing::Drag_Control(target, selected, point));
    // The step kept the copy and the bounds up to date, or left refine_needed set.
    seen_revision = spline->Revision();
    drag_changed = true;
    set_changed();
    return Move::MOVED;
}

void SplineWidget::Apply_Drag_Damage(const drawing::DragDamage& damage) {
    switch (damage.extent) {
    case drawing::DragDamage::Extent::NOTHING:
        return;
    case drawing::DragDamage::Extent::WHOLE_WIDGET:
        redraw();
        return;
    case drawing::DragDamage::Extent::BOXES:
        for (int k = 0; k < damage.count; ++k) {
            const Box& box = damage.boxes[static_cast<std::size_t>(k)];
            this->damage(DRAG_DAMAGE, box.left, box.top, box.right - box.left + 1,
                         box.bottom - box.top + 1);
        }
        return;
    }
}

int SplineWidget::Handle_Key(int key) {
    switch (key) {
    case 'r':
        if (Subdivide_Spline() && (when() & (FL_WHEN_CHANGED | FL_WHEN_RELEASE)))
            Notify(Reason::REFINED);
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
        // An owner that embeds the widget decides what quitting means, and may hold work to
        // save first; the editor gives no callback and ends at once. An owner that asks never
        // to be called leaves the key to others: ending its process is not the widget's to do.
        if (callback() == Fl_Widget::default_callback)
            std::exit(0);
        if (when() == FL_WHEN_NEVER)
            return 0;
        Notify(Reason::QUIT);
        return 1;
    default:
        return 0;
    }
}

bool SplineWidget::Subdivide_Spline() {
    if (!Has_Curve())
        return false;
    // Drawing always subdivides the edited curve once more, so a step is refused when either
    // the edited curve or its drawing copy would pass the 16-bit count.
    const std::int32_t edited = spline->Refined_Count();
    const std::int32_t drawn = CubicBspline::Refined_Count(edited, spline->Loop());
    if (edited > CubicBspline::MAX_CONTROLS || drawn > CubicBspline::MAX_CONTROLS)
        return false;
    spline->Refine(spline);
    refine_needed = true;
    set_changed();
    redraw();
    return true;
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
