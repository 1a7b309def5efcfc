#include "bench/FlatCurve.h"

#include <FL/fl_draw.H>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t MAX_POINTS = 65535;
constexpr float SAMPLE_BACKSTEP = 0.001f;
constexpr int CURVE_WIDTH = 4;
constexpr int CIRCLE_SIZE = 8;
constexpr int CIRCLE_OFFSET = CIRCLE_SIZE / 2;
constexpr double FULL_CIRCLE = 360.0;
constexpr int LABEL_SIZE = 12;

int Pixel(float v) { return static_cast<int>(std::floor(v)); }

} // namespace

FlatPoints Flat_Refine(const FlatPoints& p) {
    const std::size_t n = p.size() / 2;
    const std::size_t m = 2 * n - 3;
    FlatPoints out(2 * m);
    for (std::size_t s = 0; 2 * s < m; ++s) {
        const float* const q = &p[2 * s]; // q[0..5]: three points
        out[4 * s] = (q[0] + q[2]) * 0.5f;
        out[4 * s + 1] = (q[1] + q[3]) * 0.5f;
        if (2 * s + 1 < m) {
            out[4 * s + 2] = (6.0f * q[2] + q[0] + q[4]) * 0.125f;
            out[4 * s + 3] = (6.0f * q[3] + q[1] + q[5]) * 0.125f;
        }
    }
    return out;
}

bool Flat_Within_Tolerance(const FlatPoints& p, float tol) {
    const float tol2 = tol * tol;
    const std::size_t n = p.size() / 2;
    for (std::size_t s = 0; s + 2 < n; ++s) {
        const float* const q = &p[2 * s];
        const float vx = q[2] - q[0];
        const float vy = q[3] - q[1];
        const float wx = q[4] - q[0];
        const float wy = q[5] - q[1];
        float dot = 0.0f;
        dot = dot + vx * wx;
        dot = dot + vy * wy;
        float len2 = 0.0f;
        len2 = len2 + wx * wx;
        len2 = len2 + wy * wy;
        if (len2 == 0.0f)
            continue;
        const float dx = q[2] - (dot * wx / len2 + q[0]);
        const float dy = q[3] - (dot * wy / len2 + q[1]);
        float dist2 = 0.0f;
        dist2 = dist2 + dx * dx;
        dist2 = dist2 + dy * dy;
        if (dist2 > tol2)
            return false;
    }
    return true;
}

FlatPoints Flat_Refine_Tolerance(const FlatPoints& p, float tol) {
    FlatPoints out = Flat_Refine(p);
    while (!Flat_Within_Tolerance(out, tol) && out.size() - 3 <= MAX_POINTS)
        out = Flat_Refine(out);
    return out;
}

void Flat_Evaluate(const FlatPoints& p, float t, float out[2]) {
    const int i = static_cast<int>(std::floor(t));
    if (t < 0.0f || i > static_cast<int>(p.size() / 2) - 4)
        throw std::out_of_range("parameter out of range");
    const float u = t - static_cast<float>(i);
    const float u2 = u * u;
    const float u3 = u * u2;
    const float w[4] = {-u3 + 3.0f * u2 - 3.0f * u + 1.0f, 3.0f * u3 - 6.0f * u2 + 4.0f,
                        -3.0f * u3 + 3.0f * u2 + 3.0f * u + 1.0f, u3};
    const float* const q = &p[2 * static_cast<std::size_t>(i)];
    float x = 0.0f;
    float y = 0.0f;
    for (int k = 0; k < 4; ++k) {
        x = x + w[k] * q[2 * k];
        y = y + w[k] * q[2 * k + 1];
    }
    out[0] = x / 6.0f;
    out[1] = y / 6.0f;
}

float Flat_Sample_Parameter(int i) {
    const float knot = static_cast<float>(i);
    const float t = knot - SAMPLE_BACKSTEP;
    return t < knot ? t : std::nextafter(knot, 0.0f);
}

FlatEditor::FlatEditor(int x, int y, int w, int h, FlatPoints points)
    : x(x), y(y), w(w), h(h), points(std::move(points)) {}

void FlatEditor::Drag(int index, float px, float py) {
    points[2 * static_cast<std::size_t>(index)] = px;
    points[2 * static_cast<std::size_t>(index) + 1] = py;
    stale = true;
}

void FlatEditor::Draw() {
    fl_color(FL_WHITE);
    fl_rectf(x, y, w, h);
    fl_push_clip(x, y, w, h);
    if (points.size() >= 8)
        Draw_Curve();
    fl_line_style(FL_SOLID, 1, nullptr);
    Draw_Controls();
    fl_pop_clip();
}

void FlatEditor::Draw_Curve() {
    if (stale) {
        drawn = Flat_Refine_Tolerance(points, 0.5f);
        stale = false;
    }
    const int last = static_cast<int>(drawn.size() / 2) - 3;
    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID, CURVE_WIDTH, nullptr);
    float prev[2];
    float next[2];
    Flat_Evaluate(drawn, 0.0f, prev);
    for (int i = 1; i <= last; ++i) {
        Flat_Evaluate(drawn, Flat_Sample_Parameter(i), next);
        fl_line(x + Pixel(prev[0]), y + Pixel(prev[1]), x + Pixel(next[0]), y + Pixel(next[1]));
        prev[0] = next[0];
        prev[1] = next[1];
    }
}

void FlatEditor::Draw_Controls() const {
    fl_color(FL_RED);
    const int n = static_cast<int>(points.size() / 2);
    int qx = 0;
    int qy = 0;
    for (int i = 0; i < n; ++i) {
        const int px = x + Pixel(points[2 * i]) - CIRCLE_OFFSET;
        const int py = y + Pixel(points[2 * i + 1]) - CIRCLE_OFFSET;
        fl_arc(px, py, CIRCLE_SIZE, CIRCLE_SIZE, 0.0, FULL_CIRCLE);
        char text[LABEL_SIZE];
        std::snprintf(text, sizeof text, "%d", i);
        fl_draw(text, px, py);
        if (i != 0)
            fl_line(qx + CIRCLE_OFFSET, qy + CIRCLE_OFFSET, px + CIRCLE_OFFSET, py + CIRCLE_OFFSET);
        qx = px;
        qy = py;
    }
}
