#include "bench/Drivers.h"

#include <FL/fl_draw.H>

int NullDriver::clip_box(int x, int y, int w, int h, int& X, int& Y, int& W, int& H) {
    X = x;
    Y = y;
    W = w;
    H = h;
    return 0;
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
    Add(DrawCall::PUSH_CLIP, x, y, w, h);
}

void RecordingDriver::pop_clip() { Add(DrawCall::POP_CLIP); }

void RecordingDriver::font(Fl_Font face, Fl_Fontsize size) { Add(DrawCall::FONT, face, size); }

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
