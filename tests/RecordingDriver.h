#ifndef TESTS_RECORDING_DRIVER_H
#define TESTS_RECORDING_DRIVER_H

// A graphics driver that draws nothing and records every drawing call it receives, so that a
// test can read a widget's drawing call by call without a display. Queries (clip_box, text
// measures) are answered, not recorded.

#include <FL/Enumerations.H>
#include <FL/Fl_Device.H>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

class RecordingDriver : public Fl_Graphics_Driver {
  public:
    std::vector<DrawCall> calls;

    // Installs the driver as the toolkit's current one for this object's lifetime.
    RecordingDriver() : previous(fl_graphics_driver) { fl_graphics_driver = this; }
    ~RecordingDriver() override { fl_graphics_driver = previous; }
    RecordingDriver(const RecordingDriver&) = delete;
    RecordingDriver& operator=(const RecordingDriver&) = delete;

    // The line calls made while the line width was `width`: the curve's lines, given its width.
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
    std::size_t Count(const std::string& op) const {
        std::size_t count = 0;
        for (const DrawCall& call : calls)
            count += call.op == op;
        return count;
    }

  protected:
    void Record(const char* op, std::vector<double> args, std::string text = {}) {
        calls.push_back(DrawCall{op, std::move(args), std::move(text)});
    }

    void color(Fl_Color c) override {
        Fl_Graphics_Driver::color(c);
        Record("color", {static_cast<double>(c)});
    }
    void color(uchar r, uchar g, uchar b) override {
        Record("color_rgb", {1.0 * r, 1.0 * g, 1.0 * b});
    }
    void font(Fl_Font face, Fl_Fontsize size) override {
        Fl_Graphics_Driver::font(face, size);
        Record("font", {1.0 * face, 1.0 * size});
    }
    void rect(int x, int y, int w, int h) override {
        Record("rect", {1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h});
    }
    void rectf(int x, int y, int w, int h) override {
        Record("rectf", {1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h});
    }
    void line_style(int style, int width, char* dashes) override {
        Record("line_style", {1.0 * style, 1.0 * width, dashes == nullptr ? 0.0 : 1.0});
    }
    void xyline(int x, int y, int x1) override { Record("xyline", {1.0 * x, 1.0 * y, 1.0 * x1}); }
    void yxline(int x, int y, int y1) override { Record("yxline", {1.0 * x, 1.0 * y, 1.0 * y1}); }
    void line(int x, int y, int x1, int y1) override {
        Record("line", {1.0 * x, 1.0 * y, 1.0 * x1, 1.0 * y1});
    }
    void line(int x, int y, int x1, int y1, int x2, int y2) override {
        Record("line3", {1.0 * x, 1.0 * y, 1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2});
    }
    void draw(const char* str, int n, int x, int y) override {
        Record("text", {1.0 * x, 1.0 * y}, std::string(str, static_cast<std::size_t>(n)));
    }
    void draw(int angle, const char* str, int n, int x, int y) override {
        Record("text_angle", {1.0 * angle, 1.0 * x, 1.0 * y},
               std::string(str, static_cast<std::size_t>(n)));
    }
    void point(int x, int y) override { Record("point", {1.0 * x, 1.0 * y}); }
    void arc(int x, int y, int w, int h, double a1, double a2) override {
        Record("arc", {1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h, a1, a2});
    }
    void arc(double x, double y, double r, double start, double end) override {
        Record("arc_path", {x, y, r, start, end});
    }
    void pie(int x, int y, int w, int h, double a1, double a2) override {
        Record("pie", {1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h, a1, a2});
    }
    void circle(double x, double y, double r) override { Record("circle", {x, y, r}); }
    void push_clip(int x, int y, int w, int h) override {
        Record("push_clip", {1.0 * x, 1.0 * y, 1.0 * w, 1.0 * h});
        unclipped.push_back(false);
    }
    void push_no_clip() override {
        Record("push_no_clip", {});
        unclipped.push_back(true);
    }
    void pop_clip() override {
        Record("pop_clip", {});
        if (!unclipped.empty())
            unclipped.pop_back();
    }
    int not_clipped(int, int, int, int) override { return 1; }
    // The given box, cut down to the rectangle set with Limit_Clip while one is set and no
    // pushed push_no_clip lifts it. Clips pushed with push_clip are not applied.
    int clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) override {
        X = x;
        Y = y;
        W = w;
        H = h;
        if (!limited || std::find(unclipped.begin(), unclipped.end(), true) != unclipped.end())
            return 0;
        X = std::max(x, limit[0]);
        Y = std::max(y, limit[1]);
        W = std::max(0, std::min(x + w, limit[0] + limit[2]) - X);
        H = std::max(0, std::min(y + h, limit[1] + limit[3]) - Y);
        return 1;
    }

  public:
    // Makes clip_box report drawing limited to the rectangle, as the toolkit's region of a
    // window does when only part of it is to be redrawn, until Unlimit_Clip ends it; a
    // push_no_clip lifts it until its pop_clip.
    void Limit_Clip(int x, int y, int w, int h) {
        limited = true;
        limit[0] = x;
        limit[1] = y;
        limit[2] = w;
        limit[3] = h;
    }
    void Unlimit_Clip() { limited = false; }

  private:
    Fl_Graphics_Driver* previous;
    bool limited = false;
    std::vector<bool> unclipped; // per pushed clip: whether it lifts the limit
    int limit[4] = {0, 0, 0, 0};
};

#endif
