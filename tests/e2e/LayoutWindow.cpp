// The windows of the partial-redraw property test, settling the toolkit and reading pixels.

#include "LayoutWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

// The box beside the spline widget, whose label is drawn in a font of its own.
constexpr int BOX_X = WIDGET_X + WIDGET_W + 10;
constexpr int BOX_Y = WIDGET_Y;
constexpr int BOX_W = WINDOW_W - BOX_X - 10;
constexpr int BOX_H = 60;
constexpr Fl_Font BOX_FONT = FL_HELVETICA_BOLD;
constexpr Fl_Fontsize BOX_FONT_SIZE = 18;
constexpr const char* BOX_LABEL = "Bold 18";
constexpr const char* WIDGET_LABEL = "SplineWidget";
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

std::unique_ptr<Fl_Window> Make_Window(bool double_buffered, int x, int y, const char* title) {
    if (double_buffered)
        return std::make_unique<CountedWindow<Fl_Double_Window>>(x, y, WINDOW_W, WINDOW_H, title);
    return std::make_unique<CountedWindow<Fl_Window>>(x, y, WINDOW_W, WINDOW_H, title);
}

} // namespace

LayoutWindow::LayoutWindow(const Layout& layout, int screen_x, int screen_y, const char* title)
    : window(Make_Window(layout.double_buffered, screen_x, screen_y, title)), widget(nullptr),
      widget_index(layout.box_first ? 1 : 0) {
    Fl_Box* box = nullptr; // owned by the window
    window->begin();
    if (layout.box_first)
        box = new Fl_Box(BOX_X, BOX_Y, BOX_W, BOX_H, BOX_LABEL);
    widget = new SplineWidget(WIDGET_X, WIDGET_Y, WIDGET_W, WIDGET_H, WIDGET_LABEL, nullptr);
    if (!layout.box_first)
        box = new Fl_Box(BOX_X, BOX_Y, BOX_W, BOX_H, BOX_LABEL);
    window->end();
    box->box(FL_FLAT_BOX);
    box->labelfont(BOX_FONT);
    box->labelsize(BOX_FONT_SIZE);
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
    widget = new SplineWidget(WIDGET_X, WIDGET_Y, WIDGET_W, WIDGET_H, WIDGET_LABEL, curve);
    window->insert(*widget, widget_index);
    window->redraw();
    return *widget;
}

Picture LayoutWindow::Capture() {
    // The window itself, not a double-buffered window's back buffer: what the screen shows.
    window->make_current();
    Picture picture;
    picture.width = WINDOW_W;
    picture.height = WINDOW_H;
    picture.rgb.resize(static_cast<std::size_t>(WINDOW_W) * WINDOW_H * Picture::CHANNELS);
    fl_read_image(picture.rgb.data(), 0, 0, WINDOW_W, WINDOW_H);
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
