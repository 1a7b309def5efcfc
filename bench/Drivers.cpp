// The benchmarks' graphics drivers: the one that draws nothing and the recording one.

#include "bench/Drivers.h"

#include <FL/fl_draw.H>

#include <string>

using drawing::Box;

namespace {

// The pixels of the rectangle at (x, y) of size w by h.
Box Box_Of(int x, int y, int w, int h) { return Box{x, y, x + w - 1, y + h - 1}; }

} // namespace

NullDriver::NullDriver() : clips(1) {}

void NullDriver::Start_Clip(const ClipRegion& region) { clips.assign(1, region); }

void NullDriver::push_clip(int x, int y, int w, int h) {
    // The new clip is the rectangle within the current one, as the real driver intersects the
    // regions.
    const Box rect = Box_Of(x, y, w, h);
    ClipRegion clip = clips.back();
    if (clip.everything) {
        clip = ClipRegion{false, 1, {rect}};
    } else {
        for (int i = 0; i < clip.count; ++i)
            clip.boxes[i] = clip.boxes[i].Overlap(rect);
    }
    clips.push_back(clip);
}

void NullDriver::push_no_clip() { clips.push_back(ClipRegion{}); }

void NullDriver::pop_clip() {
    if (clips.size() > 1)
        clips.pop_back();
}

int NullDriver::clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) {
    // The bounding box of what the clip leaves of the rectangle, as the real driver gives it.
    const Box rect = Box_Of(x, y, w, h);
    Box left = rect;
    if (!clips.back().everything) {
        left = Box{};
        for (int i = 0; i < clips.back().count; ++i)
            left.Include(clips.back().boxes[i].Overlap(rect));
    }
    X = left.left;
    Y = left.top;
    W = left.Empty() ? 0 : left.right - left.left + 1;
    H = left.Empty() ? 0 : left.bottom - left.top + 1;
    return left == rect ? 0 : 1;
}

void RecordingDriver::color(Fl_Color c) {
    Fl_Graphics_Driver::color(c);
    calls.emplace_back([=] { fl_color(c); });
}

void RecordingDriver::rectf(int x, int y, int w, int h) {
    calls.emplace_back([=] { fl_rectf(x, y, w, h); });
}

void RecordingDriver::line_style(int style, int width, char* dashes) {
    // Only solid patterns are recorded; a dash pattern would have to be copied.
    unexpected += dashes != nullptr ? 1 : 0;
    calls.emplace_back([=] { fl_line_style(style, width, nullptr); });
}

void RecordingDriver::line(int x, int y, int x1, int y1) {
    calls.emplace_back([=] { fl_line(x, y, x1, y1); });
}

void RecordingDriver::arc(int x, int y, int w, int h, double a1, double a2) {
    calls.emplace_back([=] { fl_arc(x, y, w, h, a1, a2); });
}

void RecordingDriver::draw(const char* str, int n, int x, int y) {
    calls.emplace_back([text = std::string(str, static_cast<std::size_t>(n)), x, y] {
        fl_draw(text.c_str(), static_cast<int>(text.size()), x, y);
    });
}

void RecordingDriver::push_clip(int x, int y, int w, int h) {
    NullDriver::push_clip(x, y, w, h);
    calls.emplace_back([=] { fl_push_clip(x, y, w, h); });
}

void RecordingDriver::push_no_clip() {
    NullDriver::push_no_clip();
    calls.emplace_back([] { fl_push_no_clip(); });
}

void RecordingDriver::pop_clip() {
    NullDriver::pop_clip();
    calls.emplace_back([] { fl_pop_clip(); });
}

void RecordingDriver::font(Fl_Font face, Fl_Fontsize size) {
    Fl_Graphics_Driver::font(face, size);
    metrics->font(face, size);
    calls.emplace_back([=] { fl_font(face, size); });
}
