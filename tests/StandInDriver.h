#ifndef TESTS_STAND_IN_DRIVER_H
#define TESTS_STAND_IN_DRIVER_H

// The graphics driver that tests and benchmarks draw the widget into without a display: it
// draws nothing, and records each drawing call, or only counts them, as its user asks. It
// keeps the clip as the real driver keeps it, so that fl_clip_box tells the drawing what it
// may skip: a frame starts under the region that Start_Clip sets, as the toolkit sets it
// before drawing. Text is measured with fixed metrics, with another driver's, or not at all.

#include <FL/Enumerations.H>
#include <FL/Fl_Device.H>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "widget/Pixels.h"

struct DrawCall {
    std::string op;
    std::vector<double> args;
    std::string text; // for text calls

    bool operator==(const DrawCall& other) const {
        return op == other.op && args == other.args && text == other.text;
    }
};

inline std::ostream& operator<<(std::ostream& out, const DrawCall& call) {
    out << call.op << '(';
    for (std::size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    if (!call.text.empty())
        out << (call.args.empty() ? "\"" : ", \"") << call.text << '"';
    return out << ')';
}

// The region that the toolkit draws a frame under: everything, or the rectangles that a drag
// damaged.
struct ClipRegion {
    static constexpr int MAX_BOXES = 2;
    bool everything = true;
    int count = 0;
    drawing::Box boxes[MAX_BOXES];
};

// Fixed text metrics: every character this wide, and the font's ascent and descent.
struct TextMetrics {
    int char_width;
    int ascent;
    int descent;
};
// Near the editor's 12-point Helvetica, so that the numbers are culled much as in a window.
constexpr TextMetrics HELVETICA_12_LIKE{7, 11, 3};

class StandInDriver : public Fl_Graphics_Driver {
  public:
    enum class Keep {
        RECORD, // every call in `calls`, and the count
        COUNT,  // only the count of lines, circles and texts
    };

    std::vector<DrawCall> calls;

    // Installs the driver as the toolkit's current one for this object's lifetime. Without
    // metrics it tells none, as a driver without fonts: the widget then bounds its numbers
    // for any common font.
    explicit StandInDriver(Keep keep = Keep::RECORD) : keep(keep), previous(fl_graphics_driver) {
        fl_graphics_driver = this;
    }
    StandInDriver(Keep keep, TextMetrics metrics) : StandInDriver(keep) { fixed = metrics; }
    ~StandInDriver() override { fl_graphics_driver = previous; }
    StandInDriver(const StandInDriver&) = delete;
    StandInDriver& operator=(const StandInDriver&) = delete;

    // Measures text as `driver` does from now on: a recording to be replayed in a window is
    // then culled with the window's font.
    void Measure_With(Fl_Graphics_Driver* driver) { measure = driver; }

    // Starts the next frame under `region`, dropping whatever clips were pushed before.
    void Start_Clip(const ClipRegion& region) { clips.assign(1, region); }
    // Draws under the rectangle from now on, as the toolkit's region of a window does when
    // only part of it is to be redrawn; Unlimit_Clip draws everything again.
    void Limit_Clip(int x, int y, int w, int h) {
        ClipRegion region{false, 1, {}};
        region.boxes[0] = drawing::Box{x, y, x + w - 1, y + h - 1};
        Start_Clip(region);
    }
    void Unlimit_Clip() { Start_Clip(ClipRegion{}); }

    // The lines, circles and texts drawn so far, and the calls of kinds that the editor never
    // makes.
    std::int64_t Drawn() const { return drawn; }
    int Unexpected() const { return unexpected; }
    // The line calls recorded while the line width was `width`: the curve's lines, given its
    // width.
    std::vector<DrawCall> Lines(int width) const {
        std::vector<DrawCall> lines;
        int current = 0;
        for (const DrawCall& call : calls) {
            if (call.op == "line_style")
                current = static_cast<int>(call.args[1]);
            else if (call.op == "line" && current == width)
                lines.push_back(call);
        }
        return lines;
    }
    // The ends of those lines, x1, y1, x2, y2 of each in turn.
    std::vector<int> Line_Ends(int width) const {
        std::vector<int> ends;
        for (const DrawCall& line : Lines(width))
            for (const double v : line.args)
                ends.push_back(static_cast<int>(v));
        return ends;
    }
    std::size_t Count(const std::string& op) const {
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [&op](const DrawCall& call) { return call.op == op; }));
    }

  protected:
    // What the editor draws with.
    void color(Fl_Color c) override {
        Fl_Graphics_Driver::color(c);
        Record("color", c);
    }
    void font(Fl_Font face, Fl_Fontsize size) override {
        Fl_Graphics_Driver::font(face, size);
        Record("font", face, size);
    }
    void rectf(int x, int y, int w, int h) override { Record("rectf", x, y, w, h); }
    void line_style(int style, int width, char* dashes) override {
        Record("line_style", style, width, dashes == nullptr ? 0.0 : 1.0);
    }
    void line(int x, int y, int x1, int y1) override {
        ++drawn;
        Record("line", x, y, x1, y1);
    }
    void arc(int x, int y, int w, int h, double a1, double a2) override {
        ++drawn;
        Record("arc", x, y, w, h, a1, a2);
    }
    void draw(const char* str, int n, int x, int y) override {
        ++drawn;
        Record_Text("text", str, n, x, y);
    }

    // What it never draws with.
    void color(uchar r, uchar g, uchar b) override { Record_Unexpected("color_rgb", r, g, b); }
    void rect(int x, int y, int w, int h) override { Record_Unexpected("rect", x, y, w, h); }
    void xyline(int x, int y, int x1) override { Record_Unexpected("xyline", x, y, x1); }
    void yxline(int x, int y, int y1) override { Record_Unexpected("yxline", x, y, y1); }
    void line(int x, int y, int x1, int y1, int x2, int y2) override {
        Record_Unexpected("line3", x, y, x1, y1, x2, y2);
    }
    void draw(int angle, const char* str, int n, int x, int y) override {
        ++unexpected;
        Record_Text("text_angle", str, n, angle, x, y);
    }
    void point(int x, int y) override { Record_Unexpected("point", x, y); }
    void polygon(int x, int y, int x1, int y1, int x2, int y2) override {
        Record_Unexpected("polygon", x, y, x1, y1, x2, y2);
    }
    void arc(double x, double y, double r, double start, double end) override {
        Record_Unexpected("arc_path", x, y, r, start, end);
    }
    void pie(int x, int y, int w, int h, double a1, double a2) override {
        Record_Unexpected("pie", x, y, w, h, a1, a2);
    }
    void circle(double x, double y, double r) override { Record_Unexpected("circle", x, y, r); }

    // The clip: a stack of regions, the back the current one, cut down by each push_clip as
    // the real driver intersects them.
    void push_clip(int x, int y, int w, int h) override {
        Record("push_clip", x, y, w, h);
        ClipRegion clip = clips.back();
        const drawing::Box rect{x, y, x + w - 1, y + h - 1};
        if (clip.everything) {
            clip = ClipRegion{false, 1, {rect}};
        } else {
            for (int i = 0; i < clip.count; ++i)
                clip.boxes[i] = clip.boxes[i].Overlap(rect);
        }
        clips.push_back(clip);
    }
    void push_no_clip() override {
        Record("push_no_clip");
        clips.push_back(ClipRegion{});
    }
    void pop_clip() override {
        Record("pop_clip");
        if (clips.size() > 1)
            clips.pop_back();
    }
    int not_clipped(int, int, int, int) override { return 1; }
    // The box around what the current clip leaves of the given one; 0 when that is all of it.
    int clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) override {
        X = x;
        Y = y;
        W = w;
        H = h;
        const ClipRegion& clip = clips.back();
        if (clip.everything)
            return 0;
        const drawing::Box box{x, y, x + w - 1, y + h - 1};
        drawing::Box left;
        for (int i = 0; i < clip.count; ++i)
            left.Include(clip.boxes[i].Overlap(box));
        if (left == box)
            return 0;
        if (left.Empty()) {
            W = 0;
            H = 0;
            return 1;
        }
        X = left.left;
        Y = left.top;
        W = left.right - left.left + 1;
        H = left.bottom - left.top + 1;
        return 1;
    }

    // Text measures.
    double width(const char* str, int n) override {
        if (measure != nullptr)
            return measure->width(str, n);
        return n * fixed.char_width;
    }
    int height() override {
        return measure != nullptr ? measure->height() : fixed.ascent + fixed.descent;
    }
    int descent() override { return measure != nullptr ? measure->descent() : fixed.descent; }

  private:
    // Nothing is built for a call that is not recorded: counting stays as cheap as the calls.
    template <class... Args> void Record(const char* op, Args... args) {
        if (keep == Keep::RECORD)
            calls.push_back(DrawCall{op, {static_cast<double>(args)...}, {}});
    }
    template <class... Args>
    void Record_Text(const char* op, const char* str, int n, Args... args) {
        if (keep == Keep::RECORD)
            calls.push_back(DrawCall{
                op, {static_cast<double>(args)...}, std::string(str, static_cast<std::size_t>(n))});
    }
    template <class... Args> void Record_Unexpected(const char* op, Args... args) {
        ++unexpected;
        Record(op, args...);
    }

    const Keep keep;
    Fl_Graphics_Driver* const previous;
    Fl_Graphics_Driver* measure = nullptr;
    TextMetrics fixed{0, 0, 0};
    std::vector<ClipRegion> clips{ClipRegion{}}; // never empty; the back is the current clip
    std::int64_t drawn = 0;
    int unexpected = 0;
};

#endif
