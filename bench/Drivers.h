#ifndef BENCH_DRIVERS_H
#define BENCH_DRIVERS_H

// Graphics drivers for the benchmarks: one that draws nothing, so that a frame costs only what
// the widget itself computes, and one that records every drawing call so that the very same
// calls can be replayed through the real driver.

#include <FL/Fl_Device.H>

#include <string>
#include <vector>

// A rectangle of pixels; empty when its width or height is not positive.
struct ClipRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const ClipRect& other) const {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
};

// What the toolkit keeps between an event and the drawing: the whole widget damaged, or only
// the rectangles that a drag damaged (where the moved point's neighbourhood was, and is now).
// Neither, after a drawing, draws the whole widget too.
struct Damage {
    static constexpr int MAX_RECTS = 2; // one drag, before and after the move
    bool whole = false;
    int count = 0;
    ClipRect rects[MAX_RECTS];

    bool Drag_Only() const { return !whole && count > 0; }
    bool operator==(const Damage& other) const;
};

// Takes every drawing call that the editor makes, and the ones near them, and does nothing.
// Nothing here touches the X server, so it works without a display. It keeps the clip as the
// real driver does, so that fl_clip_box tells the drawing what it may skip: the frame starts
// under the damaged region that Start_Clip sets, as the toolkit sets it before drawing.
class NullDriver : public Fl_Graphics_Driver {
  public:
    NullDriver();

    // Starts the next frame under the region of `damage`: its rectangles, or no clip at all
    // when the whole widget is damaged. Drops whatever clips were pushed before.
    void Start_Clip(const Damage& damage);

    void rect(int, int, int, int) override {}
    void rectf(int, int, int, int) override {}
    void line_style(int, int, char*) override {}
    void xyline(int, int, int) override {}
    void xyline(int, int, int, int) override {}
    void xyline(int, int, int, int, int) override {}
    void yxline(int, int, int) override {}
    void yxline(int, int, int, int) override {}
    void yxline(int, int, int, int, int) override {}
    void line(int, int, int, int) override {}
    void line(int, int, int, int, int, int) override {}
    void draw(const char*, int, int, int) override {}
    void draw(int, const char*, int, int, int) override {}
    void rtl_draw(const char*, int, int, int) override {}
    void color(Fl_Color) override {}
    void color(uchar, uchar, uchar) override {}
    void point(int, int) override {}
    void loop(int, int, int, int, int, int) override {}
    void loop(int, int, int, int, int, int, int, int) override {}
    void polygon(int, int, int, int, int, int) override {}
    void polygon(int, int, int, int, int, int, int, int) override {}
    void circle(double, double, double) override {}
    void arc(double, double, double, double, double) override {}
    void arc(int, int, int, int, double, double) override {}
    void pie(int, int, int, int, double, double) override {}
    void push_clip(int x, int y, int w, int h) override;
    void pop_clip() override;
    void push_no_clip() override;
    int clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) override;
    int not_clipped(int x, int y, int w, int h) override;
    // The font is kept (fl_size() tells it) but no text is measured: the editor then bounds
    // its numbers by the font's size.
    void font(Fl_Font face, Fl_Fontsize size) override { Fl_Graphics_Driver::font(face, size); }
    double width(const char*, int) override { return 0.0; }
    int height() override { return 0; }
    int descent() override { return 0; }
    void text_extents(const char*, int, int& dx, int& dy, int& w, int& h) override;

  private:
    // One level of the clip stack: no clip at all, or the union of up to two rectangles.
    struct Clip {
        bool everything = true;
        int count = 0;
        ClipRect rects[Damage::MAX_RECTS];
    };
    std::vector<Clip> clips; // never empty; the back is the current clip
};

// One drawing call with its arguments.
struct DrawCall {
    enum Kind {
        COLOR,
        RECTF,
        PUSH_CLIP,
        PUSH_NO_CLIP,
        POP_CLIP,
        LINE_STYLE,
        LINE,
        ARC,
        TEXT,
        FONT
    };
    Kind kind;
    int a[4];
    double d[2];
    std::string text;

    bool operator==(const DrawCall& other) const;
    bool operator!=(const DrawCall& other) const { return !(*this == other); }
};

// Records the calls that the editor's drawing makes, in order. Calls of other kinds are
// counted in `unexpected`, so that a recording that missed some can be told apart. Text is
// measured by `metrics` when one is given (the window's driver, so that a recording replayed
// in the window was culled with the window's font), else not at all, as by NullDriver.
class RecordingDriver : public NullDriver {
  public:
    explicit RecordingDriver(Fl_Graphics_Driver* metrics = nullptr) : metrics(metrics) {}

    std::vector<DrawCall> calls;
    int unexpected = 0;

    void rectf(int x, int y, int w, int h) override;
    void line_style(int style, int width, char* dashes) override;
    void line(int x, int y, int x1, int y1) override;
    void draw(const char* str, int n, int x, int y) override;
    void color(Fl_Color c) override;
    void arc(int x, int y, int w, int h, double a1, double a2) override;
    void push_clip(int x, int y, int w, int h) override;
    void push_no_clip() override;
    void pop_clip() override;
    void font(Fl_Font face, Fl_Fontsize size) override;
    double width(const char* str, int n) override;
    int height() override;
    int descent() override;

    void rect(int, int, int, int) override { ++unexpected; }
    void xyline(int, int, int) override { ++unexpected; }
    void yxline(int, int, int) override { ++unexpected; }
    void line(int, int, int, int, int, int) override { ++unexpected; }
    void color(uchar, uchar, uchar) override { ++unexpected; }
    void point(int, int) override { ++unexpected; }
    void circle(double, double, double) override { ++unexpected; }
    void arc(double, double, double, double, double) override { ++unexpected; }
    void pie(int, int, int, int, double, double) override { ++unexpected; }

  private:
    Fl_Graphics_Driver* const metrics;

    void Add(DrawCall::Kind kind, int a0 = 0, int a1 = 0, int a2 = 0, int a3 = 0, double d0 = 0.0,
             double d1 = 0.0);
};

// Makes the calls again, in order, through whatever driver is current.
void Replay(const std::vector<DrawCall>& calls);

// Makes `driver` current until the end of the scope, then restores the one before it.
class DriverScope {
  public:
    explicit DriverScope(Fl_Graphics_Driver* driver) : previous(fl_graphics_driver) {
        fl_graphics_driver = driver;
    }
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;
    ~DriverScope() { fl_graphics_driver = previous; }

  private:
    Fl_Graphics_Driver* previous;
};

#endif
