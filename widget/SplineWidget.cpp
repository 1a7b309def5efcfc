// SplineWidget: the toolkit's side of the editor. It hands toolkit events to the editor and its
// answers on to the toolkit, as damage, a whole redraw and callbacks; it draws frames with the
// toolkit's calls and measures the labels' font.

#include "widget/SplineWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "widget/Editor.h"

using drawing::Box;

namespace {

constexpr Fl_Font LABEL_FONT = FL_HELVETICA;
constexpr Fl_Fontsize LABEL_FONT_SIZE = 12;
constexpr double FULL_CIRCLE = 360.0;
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

// Makes the labels' font current, unless it is already: other widgets draw their labels in
// fonts of their own between this widget's frames.
void Select_Label_Font() {
    if (fl_font() != LABEL_FONT || fl_size() != LABEL_FONT_SIZE)
        fl_font(LABEL_FONT, LABEL_FONT_SIZE);
}

// The labels' font measured in the current graphics driver. A driver that tells no text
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

// The labels' metrics as last measured, and what they were measured in: the graphics driver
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
    : Fl_Widget(x, y, w, h, label), editor(std::make_unique<drawing::Editor>(s, DRAW_TOLERANCE)),
      label_metrics(std::make_unique<LabelMetricsCache>()), callback_reason(Reason::NONE) {
    fl_font(LABEL_FONT, LABEL_FONT_SIZE);
}

SplineWidget::~SplineWidget() = default;

const CubicBspline* SplineWidget::Spline() const { return editor->Spline(); }
const CubicBspline& SplineWidget::Refined() const { return editor->Refined().Curve(); }
bool SplineWidget::Refine_Needed() const { return editor->Refine_Needed(); }
bool SplineWidget::Show_Labels() const { return editor->Show_Labels(); }
bool SplineWidget::Show_Polygon() const { return editor->Show_Polygon(); }
int SplineWidget::Selected() const { return editor->Selected(); }
int SplineWidget::Nearest_Control(int x, int y) const { return editor->Nearest_Control(x, y); }

void SplineWidget::Set_Spline(CubicBspline* s) {
    editor->Set_Spline(s);
    redraw();
}

void SplineWidget::draw() {
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    fl_push_clip(x(), y(), w(), h());
    int cx = 0, cy = 0, cw = 0, ch = 0;
    fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
    if (editor->Drawn_Spline() != nullptr) {
        editor->Bring_Up_To_Date();
        ToolkitSink sink;
        drawing::Draw_Frame(editor->Frame(Placement(), Box{cx, cy, cx + cw - 1, cy + ch - 1}),
                            sink);
    }
    // The toolkit's default line style, which fl_draw.H asks whoever changes it to restore:
    // the widgets drawn next draw their frames and lines in it.
    fl_line_style(0);
    fl_pop_clip();
}

drawing::Placement SplineWidget::Placement() const {
    return drawing::Placement{Label_Metrics(), Box_Of(*this)};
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
    const CubicBspline* const curve = editor->Drawn_Spline();
    if (curve == nullptr)
        return false;
    const std::optional<Box> box = drawing::Drag_Damage_Box(*curve, i, Label_Metrics(), x(), y());
    if (!box)
        return false;
    X = box->left;
    Y = box->top;
    W = box->right - box->left + 1;
    H = box->bottom - box->top + 1;
    return true;
}

int SplineWidget::handle(int event) {
    // Pointer positions go to the editor in the curve's coordinates: pixels from the corner.
    const int px = Fl::event_x() - x();
    const int py = Fl::event_y() - y();
    switch (event) {
    case FL_PUSH:
        // The keys come to the widget that has the focus: a click gives it, as it does to
        // FLTK's inputs and buttons.
        if (Fl::focus() != this)
            take_focus();
        Apply(editor->Press(px, py));
        return 1;
    case FL_RELEASE:
        if (Apply(editor->Last_Move(px, py, [this] { return Placement(); })))
            Apply(editor->Release());
        return 1;
    case FL_DRAG: {
        const drawing::Answer answer = editor->Drag(px, py, [this] { return Placement(); });
        if (!answer.used)
            return Fl_Widget::handle(event);
        Apply(answer);
        return 1;
    }
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    case FL_KEYBOARD: {
        const drawing::Answer answer = editor->Key(Fl::event_key());
        if (answer.quit)
            return Quit();
        Apply(answer);
        return answer.used ? 1 : 0;
    }
    default:
        return Fl_Widget::handle(event);
    }
}

bool SplineWidget::Apply(const drawing::Answer& answer) {
    const drawing::DragDamage& damage = answer.redraw;
    switch (damage.extent) {
    case drawing::DragDamage::Extent::NOTHING:
        break;
    case drawing::DragDamage::Extent::WHOLE_WIDGET:
        redraw();
        break;
    case drawing::DragDamage::Extent::BOXES:
        for (int k = 0; k < damage.count; ++k) {
            const Box& box = damage.boxes[static_cast<std::size_t>(k)];
            this->damage(DRAG_DAMAGE, box.left, box.top, box.right - box.left + 1,
                         box.bottom - box.top + 1);
        }
        break;
    }
    // Each edit sets changed(), as FLTK widgets do, whatever when() says; the toolkit clears it
    // again when a callback of the owner's returns.
    if (answer.moved || answer.subdivided)
        set_changed();
    if (answer.moved && (when() & FL_WHEN_CHANGED))
        return Notify(Reason::MOVED);
    if (answer.released && (when() & FL_WHEN_RELEASE) &&
        (answer.drag_moved || (when() & FL_WHEN_NOT_CHANGED)))
        return Notify(Reason::RELEASED);
    // A key is a change and its end at once.
    if (answer.subdivided && (when() & (FL_WHEN_CHANGED | FL_WHEN_RELEASE)))
        return Notify(Reason::REFINED);
    return true;
}

int SplineWidget::Quit() {
    // An owner that embeds the widget decides what quitting means, and may hold work to save
    // first; the editor gives no callback and ends at once. An owner that asks never to be
    // called leaves the key to others: ending its process is not the widget's to do.
    if (callback() == Fl_Widget::default_callback)
        std::exit(0);
    if (when() == FL_WHEN_NEVER)
        return 0;
    Notify(Reason::QUIT);
    return 1;
}

bool SplineWidget::Notify(Reason reason) {
    // A callback that lets the toolkit run (a dialog, Fl::check()) may get a call for another
    // event inside its own: the outer call reads its own reason again once that returns.
    const Reason outer = callback_reason;
    callback_reason = reason;
    Fl_Widget_Tracker alive(this);
    do_callback();
    if (alive.deleted())
        return false;
    callback_reason = outer;
    return true;
}
