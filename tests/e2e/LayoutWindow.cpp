// The layouts and windows of the partial-redraw property test, the host's widgets in them,
// settling the toolkit and reading pixels.

#include "LayoutWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr Fl_Font BOLD_FONT = FL_HELVETICA_BOLD;
constexpr Fl_Fontsize BOLD_FONT_SIZE = 18;
constexpr const char* BOLD_LABEL = "Bold 18";
constexpr const char* PLAIN_LABEL = "Helvetica 14";
constexpr const char* BUTTON_LABEL = "Button";
constexpr const char* WIDGET_LABEL = "SplineWidget";
// How far inside its edges the sketch's triangle lies.
constexpr int SKETCH_INSET = 6;
// Drawing and its zero-delay timeouts come to rest in a few rounds; far more means a loop.
constexpr int SETTLE_ROUNDS = 100;

int flushes = 0; // how many times the toolkit has drawn one of the windows

// A window that counts its drawings, so that settling can tell when the toolkit is done.
template <class Base> class CountedWindow : public Base {
  public:
    CountedWindow(int x, int y, int w, int h, const char* title) : Base(x, y, w, h, title) {}
    void flush() override {
        ++flushes;
        Base::flush();
    }
};

// A push button that handles events as Fl_Button does (a press takes the focus and pushes it
// down, the release lets it up) but draws only its box and label, as it looks up and without
// the focus: the reference window, where nothing is ever pressed or focused, then shows it the
// same. Its focus and presses still redraw it between the spline widget's drawings.
class QuietButton : public Fl_Button {
  public:
    QuietButton(int x, int y, int w, int h, const char* label) : Fl_Button(x, y, w, h, label) {}
    void draw() override {
        draw_box(box(), color());
        draw_label();
    }
};

// A widget of a host's own that draws a frame, its diagonals and a triangle in the default
// line style, which it never sets, as most widgets do not: it draws as whatever drew before it
// left the line style. A press redraws it, between the spline widget's drawings.
class Sketch : public Fl_Widget {
  public:
    Sketch(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
    void draw() override {
        const int right = x() + w() - 1;
        const int bottom = y() + h() - 1;
        fl_color(FL_WHITE);
        fl_rectf(x(), y(), w(), h());
        fl_color(FL_DARK_BLUE);
        fl_rect(x(), y(), w(), h());
        fl_line(x(), y(), right, bottom);
        fl_line(right, y(), x(), bottom);
        fl_loop(x() + w() / 2, y() + SKETCH_INSET, right - SKETCH_INSET, bottom - SKETCH_INSET,
                x() + SKETCH_INSET, bottom - SKETCH_INSET);
    }
    int handle(int event) override {
        if (event != FL_PUSH)
            return Fl_Widget::handle(event);
        redraw();
        return 1;
    }
};

std::unique_ptr<Fl_Window> Make_Window(const Layout& layout, int x, int y, const char* title) {
    if (layout.double_buffered)
        return std::make_unique<CountedWindow<Fl_Double_Window>>(x, y, layout.window_w,
                                                                 layout.window_h, title);
    return std::make_unique<CountedWindow<Fl_Window>>(x, y, layout.window_w, layout.window_h,
                                                      title);
}

// Adds a host's widget to the current group.
void Add_Neighbour(const Child& child) {
    const Rect& r = child.rect;
    switch (child.part) {
    case Part::Bold_Box: {
        auto* const box = new Fl_Box(FL_FLAT_BOX, r.x, r.y, r.w, r.h, BOLD_LABEL);
        box->labelfont(BOLD_FONT);
        box->labelsize(BOLD_FONT_SIZE);
        return;
    }
    case Part::Plain_Box:
        new Fl_Box(FL_FLAT_BOX, r.x, r.y, r.w, r.h, PLAIN_LABEL);
        return;
    case Part::Button:
        new QuietButton(r.x, r.y, r.w, r.h, BUTTON_LABEL);
        return;
    case Part::Input: {
        // Keys for the spline widget that reach it type nothing, and its cursor does not show:
        // the field looks the same with the focus and without.
        auto* const input = new Fl_Input(r.x, r.y, r.w, r.h);
        input->readonly(1);
        input->cursor_color(input->color());
        return;
    }
    case Part::Sketch:
        new Sketch(r.x, r.y, r.w, r.h);
        return;
    case Part::Spline:
        break;
    }
    std::abort(); // the spline widget is made apart
}

} // namespace

bool Takes_Focus(Part part) {
    return part == Part::Spline || part == Part::Button || part == Part::Input;
}

const char* Part_Name(Part part) {
    switch (part) {
    case Part::Spline:
        return "the spline widget";
    case Part::Bold_Box:
        return "the bold box";
    case Part::Plain_Box:
        return "the plain box";
    case Part::Button:
        return "the button";
    case Part::Input:
        return "the text field";
    case Part::Sketch:
        return "the sketch";
    }
    return "?";
}

const Rect& Layout::Widget() const {
    const auto spline = std::find_if(children.begin(), children.end(),
                                     [](const Child& child) { return child.part == Part::Spline; });
    if (spline == children.end())
        std::abort(); // every layout has the widget
    return spline->rect;
}

Rect Layout::Shown_Widget() const {
    const Rect& widget = Widget();
    return Rect{widget.x, widget.y, std::min(widget.w, window_w - widget.x),
                std::min(widget.h, window_h - widget.y)};
}

const Child* Layout::Child_At(int x, int y) const {
    // The window takes presses within it only; the toolkit tries the last child first.
    if (!Rect{0, 0, window_w, window_h}.Contains(x, y))
        return nullptr;
    const auto hit = std::find_if(children.rbegin(), children.rend(),
                                  [x, y](const Child& child) { return child.rect.Contains(x, y); });
    return hit == children.rend() ? nullptr : &*hit;
}

LayoutWindow::LayoutWindow(const Layout& layout, int screen_x, int screen_y, const char* title)
    : layout(layout), window(Make_Window(layout, screen_x, screen_y, title)), widget(nullptr),
      widget_index(0) {
    window->begin();
    for (const Child& child : layout.children) {
        if (child.part != Part::Spline) {
            Add_Neighbour(child);
            continue;
        }
        const Rect& r = child.rect;
        widget_index = window->children();
        widget = new SplineWidget(r.x, r.y, r.w, r.h, WIDGET_LABEL, nullptr);
    }
    window->end();
    window->show();
    window->wait_for_expose();
}

LayoutWindow::~LayoutWindow() {
    window->hide();
    Fl::check();
}

SplineWidget& LayoutWindow::New_Widget(CubicBspline* curve) {
    window->remove(widget);
    delete widget;
    Fl_Group::current(nullptr);
    const Rect& r = layout.Widget();
    widget = new SplineWidget(r.x, r.y, r.w, r.h, WIDGET_LABEL, curve);
    window->insert(*widget, widget_index);
    window->redraw();
    return *widget;
}

Picture LayoutWindow::Capture() {
    // The window itself, not a double-buffered window's back buffer: what the screen shows.
    window->make_current();
    Picture picture;
    picture.width = layout.window_w;
    picture.height = layout.window_h;
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height *
                       Picture::CHANNELS);
    fl_read_image(picture.rgb.data(), 0, 0, picture.width, picture.height);
    return picture;
}

bool Settle() {
    Fl::flush();
    for (int round = 0; round < SETTLE_ROUNDS; ++round) {
        // A round runs the due timeouts, draws what they and earlier events damaged and reads
        // the X server's events; one that draws nothing and leaves nothing damaged ends it.
        const int before = flushes;
        Fl::wait(0.0);
        if (flushes == before && !Fl::damage()) {
            XSync(fl_display, False);
            return true;
        }
    }
    return false;
}
