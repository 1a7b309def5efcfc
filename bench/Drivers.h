#ifndef BENCH_DRIVERS_H
#define BENCH_DRIVERS_H

// Graphics drivers for the benchmarks: one that draws nothing but keeps the clip as the real
// driver keeps it, so that a frame costs only what the widget computes, and one that records
// every drawing call so that the very same calls can be made again through the real driver.

#include <FL/Fl_Device.H>

#include <cstdint>
#include <functional>
#include <vector>

#include "widget/PixelGeometry.h"

// The region that the toolkit draws a frame under: everything, or the rectangles that a drag
// damaged (where the moved point's neighbourhood was, and where it is now).
struct ClipRegion {
    static constexpr int MAX_BOXES = 2;
    bool everything = true;
    int count = 0;
    drawing::Box boxes[MAX_BOXES];
};

// The font that NullDriver measures text in, near the editor's 12-point Helvetica, so that the
// numbers are culled much as in a window.
constexpr int NULL_DIGIT_WIDTH = 7;
constexpr int NULL_ASCENT = 11;
constexpr int NULL_DESCENT = 3;

// Takes the drawing calls that the editor makes and draws nothing. Nothing here touches the X
// server, so it works without a display. It keeps the clip as the real driver does, so that
// fl_clip_box tells the drawing what it may skip: a frame starts under the region that
// Start_Clip sets, as the toolkit sets it before drawing.
class NullDriver : public Fl_Graphics_Driver {
  public:
    NullDriver();

    // Starts the next frame under `region`, dropping whatever clips were pushed before.
    void Start_Clip(const ClipRegion& region);
    // The lines, circles and texts drawn so far, and the calls of kinds the editor never makes
    // (which a recording would miss).
    std::int64_t Drawn() const { return drawn; }
    int Unexpected() const { return unexpected; }

    void rectf(int, int, int, int) override {}
    void line_style(int, int, char*) override {}
    void line(int, int, int, int) override { ++drawn; }
    void arc(int, int, int, int, double, double) override { ++drawn; }
    void draw(const char*, int, int, int) override { ++drawn; }
    void push_clip(int x, int y, int w, int h) override;
    void pop_clip() override;
    void push_no_clip() override;
    int clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) override;
    double width(const char*, int n) override { return n * NULL_DIGIT_WIDTH; }
    int height() override { return NULL_ASCENT + NULL_DESCENT; }
    int descent() override { return NULL_DESCENT; }

    void rect(int, int, int, int) override { ++unexpected; }
    void xyline(int, int, int) override { ++unexpected; }
    void yxline(int, int, int) override { ++unexpected; }
    void line(int, int, int, int, int, int) override { ++unexpected; }
    void color(uchar, uchar, uchar) override { ++unexpected; }
    void point(int, int) override { ++unexpected; }
    void polygon(int, int, int, int, int, int) override { ++unexpected; }
    void circle(double, double, double) override { ++unexpected; }
    void arc(double, double, double, double, double) override { ++unexpected; }
    void pie(int, int, int, int, double, double) override { ++unexpected; }

  protected:
    int unexpected = 0;

  private:
    std::vector<ClipRegion> clips; // never empty; the back is the current clip
    std::int64_t drawn = 0;
};

// Records the calls that the editor's drawing makes, in order, as calls of the toolkit's
// drawing functions to be made again. Text is measured by `metrics` (the window's driver), so
// that a recording replayed in the window was culled with the window's font.
class RecordingDriver : public NullDriver {
  public:
    explicit RecordingDriver(Fl_Graphics_Driver* metrics) : metrics(metrics) {}

    std::vector<std::function<void()>> calls;

    void color(Fl_Color c) override;
    void rectf(int x, int y, int w, int h) override;
    void line_style(int style, int width, char* dashes) override;
    void line(int x, int y, int x1, int y1) override;
    void arc(int x, int y, int w, int h, double a1, double a2) override;
    void draw(const char* str, int n, int x, int y) override;
    void push_clip(int x, int y, int w, int h) override;
    void push_no_clip() override;
    void pop_clip() override;
    void font(Fl_Font face, Fl_Fontsize size) override;
    double width(const char* str, int n) override { return metrics->width(str, n); }
    int height() override { return metrics->height(); }
    int descent() override { return metrics->descent(); }

  private:
    Fl_Graphics_Driver* const metrics;
};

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
