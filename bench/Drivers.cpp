#include "bench/Drivers.h"

#include <FL/fl_draw.H>

#include <algorithm>

namespace {

ClipRect Intersection(const ClipRect& a, const ClipRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    return ClipRect{left, top, right - left, bottom - top};
}

bool Empty(const ClipRect& r) { return r.w <= 0 || r.h <= 0; }

} // namespace

bool Damage::operator==(const Damage& other) const {
    // The whole widget damaged covers any rectangles damaged besides.
    if (whole || other.whole)
        return whole == other.whole;
    if (count != other.count)
        return false;
    for (int i = 0; i < count; ++i)
        if (!(rects[i] == other.rects[i]))
            return false;
    return true;
}

NullDriver::NullDriver() : clips(1) {}

void NullDriver::Start_Clip(const Damage& damage) {
    clips.assign(1, Clip{});
    if (!damage.Drag_Only())
        return;
    Clip& clip = clips.back();
    clip.everything = false;
    clip.count = damage.count;
    std::copy(damage.rects, damage.rects + damage.count, clip.rects);
}

void NullDriver::push_clip(int x, int y, int w, int h) {
    // The new clip is the rectangle within the current one, as the real driver intersects the
    // regions.
    const ClipRect rect{x, y, w, h};
    const Clip& current = clips.back();
    Clip clip;
    clip.everything = false;
    if (current.everything) {
        clip.count = 1;
        clip.rects[0] = rect;
    } else {
        clip.count = current.count;
        for (int i = 0; i < current.count; ++i)
            clip.rects[i] = Intersection(current.rects[i], rect);
    }
    clips.push_back(clip);
}

void NullDriver::push_no_clip() { clips.push_back(Clip{}); }

void NullDriver::pop_clip() {
    if (clips.size() > 1)
        clips.pop_back();
}

int NullDriver::clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) {
    X = x;
    Y = y;
    W = w;
    H = h;
    const Clip& current = clips.back();
    if (current.everything)
        return 0;
    // The bounding box of what the clip leaves of the rectangle, as the real driver gives it.
    const ClipRect rect{x, y, w, h};
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < current.count; ++i) {
        const ClipRect part = Intersection(current.rects[i], rect);
        if (Empty(part))
            continue;
        left = any ? std::min(left, part.x) : part.x;
        top = any ? std::min(top, part.y) : part.y;
        right = any ? std::max(right, part.x + part.w) : part.x + part.w;
        bottom = any ? std::max(bottom, part.y + part.h) : part.y + part.h;
        any = true;
    }
    if (!any) {
        W = 0;
        H = 0;
        return 1;
    }
    X = left;
    Y = top;
    W = right - left;
    H = bottom - top;
    return X != x || Y != y || W != w || H != h ? 1 : 0;
}

int NullDriver::not_clipped(int x, int y, int w, int h) {
    int X = 0, Y = 0, W = 0, H = 0;
    clip_box(x, y, w, h, X, Y, W, H);
    return W > 0 && H > 0 ? 1 : 0;
}

void NullDriver::text_extents(const char*, int, int& dx, int& dy, int& w, int& h) {
    dx = 0;
    dy = 0;
    w = 0;
    h = 0;
}

bool DrawCall::operator==(const DrawCall& other) const {
    if (kind != other.kind || text != other.text)
        return false;
    for (int i = 0; i < 4; ++i)
        if (a[i] != other.a[i])
            return false;
    return d[0] == other.d[0] && d[1] == other.d[1];
}

void RecordingDriver::Add(DrawCall::Kind kind, int a0, int a1, int a2, int a3, double d0,
                          double d1) {
    calls.push_back(DrawCall{kind, {a0, a1, a2, a3}, {d0, d1}, std::string()});
}

void RecordingDriver::rectf(int x, int y, int w, int h) { Add(DrawCall::RECTF, x, y, w, h); }

void RecordingDriver::line_style(int style, int width, char* dashes) {
    // Only solid patterns can be replayed; a dash pattern would have to be copied.
    if (dashes != nullptr)
        ++unexpected;
    Add(DrawCall::LINE_STYLE, style, width);
}

void RecordingDriver::line(int x, int y, int x1, int y1) { Add(DrawCall::LINE, x, y, x1, y1); }

void RecordingDriver::draw(const char* str, int n, int x, int y) {
    Add(DrawCall::TEXT, x, y);
    calls.back().text.assign(str, static_cast<std::size_t>(n));
}

void RecordingDriver::color(Fl_Color c) { Add(DrawCall::COLOR, static_cast<int>(c)); }

void RecordingDriver::arc(int x, int y, int w, int h, double a1, double a2) {
    Add(DrawCall::ARC, x, y, w, h, a1, a2);
}

void RecordingDriver::push_clip(int x, int y, int w, int h) {
    NullDriver::push_clip(x, y, w, h);
    Add(DrawCall::PUSH_CLIP, x, y, w, h);
}

void RecordingDriver::push_no_clip() {
    NullDriver::push_no_clip();
    Add(DrawCall::PUSH_NO_CLIP);
}

void RecordingDriver::pop_clip() {
    NullDriver::pop_clip();
    Add(DrawCall::POP_CLIP);
}

void RecordingDriver::font(Fl_Font face, Fl_Fontsize size) {
    NullDriver::font(face, size);
    if (metrics != nullptr)
        metrics->font(face, size);
    Add(DrawCall::FONT, face, size);
}

double RecordingDriver::width(const char* str, int n) {
    return metrics != nullptr ? metrics->width(str, n) : NullDriver::width(str, n);
}

int RecordingDriver::height() {
    return metrics != nullptr ? metrics->height() : NullDriver::height();
}

int RecordingDriver::descent() {
    return metrics != nullptr ? metrics->descent() : NullDriver::descent();
}

void Replay(const std::vector<DrawCall>& calls) {
    for (const DrawCall& call : calls) {
        const int* const a = call.a;
        switch (call.kind) {
        case DrawCall::COLOR:
            fl_color(static_cast<Fl_Color>(a[0]));
            break;
        case DrawCall::RECTF:
            fl_rectf(a[0], a[1], a[2], a[3]);
            break;
        case DrawCall::PUSH_CLIP:
            fl_push_clip(a[0], a[1], a[2], a[3]);
            break;
        case DrawCall::PUSH_NO_CLIP:
            fl_push_no_clip();
            break;
        case DrawCall::POP_CLIP:
            fl_pop_clip();
            break;
        case DrawCall::LINE_STYLE:
            fl_line_style(a[0], a[1], nullptr);
            break;
        case DrawCall::LINE:
            fl_line(a[0], a[1], a[2], a[3]);
            break;
        case DrawCall::ARC:
            fl_arc(a[0], a[1], a[2], a[3], call.d[0], call.d[1]);
            break;
        case DrawCall::TEXT:
            fl_draw(call.text.c_str(), static_cast<int>(call.text.size()), a[0], a[1]);
            break;
        case DrawCall::FONT:
            fl_font(a[0], a[1]);
            break;
        }
    }
}
