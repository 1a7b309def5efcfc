#include "bench/FlatCurve.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t MAX_POINTS = 65535;
constexpr int MAX_INDEX = 65535;
constexpr float SAMPLE_BACKSTEP = 0.001f;
constexpr float DRAW_TOLERANCE = 0.5f;
constexpr int CURVE_WIDTH = 4;
constexpr int CIRCLE_SIZE = 8;
constexpr int CIRCLE_OFFSET = CIRCLE_SIZE / 2;
constexpr double FULL_CIRCLE = 360.0;
constexpr int LABEL_SIZE = 12;
constexpr float PIXEL_LIMIT = 1 << 24;
constexpr float FAR_LIMIT = 1 << 14;
constexpr int DRAG_REACH = 4;
constexpr int LOCAL_REACH = 4;
constexpr int POINT_MARGIN = CIRCLE_OFFSET + 2;
constexpr int LABEL_INK_MARGIN = 2;
constexpr int CULL_BLOCK = 16;
constexpr int CONTROL_BLOCK = 64;
constexpr int LABEL_DIGITS = 5; // indices are below 65535
constexpr int DECIMAL = 10;

// The floor of a coordinate, held within the editor's pixel limit (not a number counts as
// below it), by truncation as the editor does it.
int Pixel(float v) {
    if (!(v > -PIXEL_LIMIT))
        return static_cast<int>(-PIXEL_LIMIT);
    if (v > PIXEL_LIMIT)
        return static_cast<int>(PIXEL_LIMIT);
    const int truncated = static_cast<int>(v);
    return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

float Sample(int i) { return i == 0 ? 0.0f : Flat_Sample_Parameter(i); }

// A rectangle of pixels, both edges included; empty while left > right.
struct Box {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return left > right || top > bottom; }
    bool Meets(const Box& o) const {
        return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom &&
               o.top <= bottom;
    }
    Box Grown(int by) const {
        return Empty() ? *this : Box{left - by, top - by, right + by, bottom + by};
    }
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// No pixel is ever INT_MIN: nothing drawn equals this.
constexpr Box NOTHING_DRAWN{INT_MIN, INT_MIN, INT_MIN, INT_MIN};

Box Line_Box(int x1, int y1, int x2, int y2, int margin) {
    return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}.Grown(
        margin);
}

constexpr FlatBounds EMPTY_BOUNDS = {1.0f, 1.0f, 0.0f, 0.0f};

// The extremes of points `from` to `to` (clamped to the curve's ends); not a number counts as
// below the pixel limit.
FlatBounds Point_Bounds(const FlatPoints& p, int from, int to) {
    const int n = static_cast<int>(p.size() / 2);
    from = std::max(from, 0);
    to = std::min(to, n - 1);
    if (from > to)
        return EMPTY_BOUNDS;
    const auto drawn = [](float v) { return v == v ? v : -PIXEL_LIMIT; };
    FlatBounds b{drawn(p[2 * from]), drawn(p[2 * from + 1]), drawn(p[2 * from]),
                 drawn(p[2 * from + 1])};
    for (int i = from + 1; i <= to; ++i) {
        b[0] = std::min(b[0], drawn(p[2 * i]));
        b[1] = std::min(b[1], drawn(p[2 * i + 1]));
        b[2] = std::max(b[2], drawn(p[2 * i]));
        b[3] = std::max(b[3], drawn(p[2 * i + 1]));
    }
    return b;
}

// The pixels of `b` drawn at (ox, oy).
Box Pixel_Box(const FlatBounds& b, int ox, int oy) {
    if (b[0] > b[2])
        return Box{};
    return Box{ox + Pixel(b[0]), oy + Pixel(b[1]), ox + Pixel(b[2]), oy + Pixel(b[3])};
}

int Blocks(int count, int per_block) {
    return count <= 0 ? 0 : (count + per_block - 1) / per_block;
}

// Block b of curve samples (16b + 1 to 16b + 16, and the one before) lies within the convex
// hulls of points 16b - 1 to 16b + 18 of the drawing copy.
FlatBounds Sample_Block_Bounds(const FlatPoints& drawn, int b) {
    const int first = b * CULL_BLOCK + 1;
    return Point_Bounds(drawn, first - 2, first + CULL_BLOCK + 1);
}

// Block b of control points, with the point before it, where its first edge starts.
FlatBounds Control_Block_Bounds(const FlatPoints& points, int b) {
    return Point_Bounds(points, std::max(b * CONTROL_BLOCK - 1, 0),
                        b * CONTROL_BLOCK + CONTROL_BLOCK - 1);
}

struct LabelMetrics {
    int digit_width;
    int ascent;
    int descent;
};

// The widest digit, ascent and descent of the current font; when the driver measures no
// text, the font's size bounds them.
LabelMetrics Label_Metrics() {
    const int size = std::max(1, static_cast<int>(fl_size()));
    int digit_width = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digit_width = std::max(digit_width, static_cast<int>(std::ceil(fl_width(&digit, 1))));
    const int height = fl_height();
    const int descent = fl_descent();
    if (digit_width <= 0 || height <= 0)
        return LabelMetrics{size, size, size / 2};
    return LabelMetrics{digit_width, height - descent, descent};
}

// The box of point i's number drawn with its baseline's left end at (px, py).
Box Label_Box(const LabelMetrics& metrics, int i, int px, int py) {
    int digits = 1;
    for (int rest = i; rest >= DECIMAL; rest /= DECIMAL)
        ++digits;
    return Box{px, py - metrics.ascent, px + digits * metrics.digit_width, py + metrics.descent}
        .Grown(LABEL_INK_MARGIN);
}

// The number of steps that make `to` points of `from`.
int Steps_Between(int from, int to) {
    int steps = 0;
    for (int count = from; count < to; count = 2 * count - 3)
        ++steps;
    return steps;
}

// The curve through one sample per segment of `drawn`, at (ox, oy), only near `visible`;
// `blocks` bounds its blocks of samples.
void Draw_Curve(const FlatPoints& drawn, const std::vector<FlatBounds>& blocks, int ox, int oy,
                const Box& visible) {
    const int last = static_cast<int>(drawn.size() / 2) - 3;
    const bool known = static_cast<int>(blocks.size()) == Blocks(last, CULL_BLOCK);
    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID, CURVE_WIDTH, nullptr);
    float prev[2];
    float next[2];
    bool joined = false; // prev holds the sample before the next one
    Box last_line = NOTHING_DRAWN;
    for (int first = 1; first <= last; first += CULL_BLOCK) {
        const int end = std::min(last, first + CULL_BLOCK - 1);
        const int b = (first - 1) / CULL_BLOCK;
        const FlatBounds bounds =
            known ? blocks[static_cast<std::size_t>(b)] : Sample_Block_Bounds(drawn, b);
        if (!Pixel_Box(bounds, ox, oy).Grown(POINT_MARGIN).Meets(visible)) {
            joined = false;
            continue;
        }
        if (!joined)
            Flat_Evaluate(drawn, Sample(first - 1), prev);
        for (int i = first; i <= end; ++i) {
            Flat_Evaluate(drawn, Sample(i), next);
            const int x1 = ox + Pixel(prev[0]);
            const int y1 = oy + Pixel(prev[1]);
            const int x2 = ox + Pixel(next[0]);
            const int y2 = oy + Pixel(next[1]);
            const Box line{x1, y1, x2, y2};
            if (Line_Box(x1, y1, x2, y2, CURVE_WIDTH).Meets(visible) && !(line == last_line)) {
                fl_line(x1, y1, x2, y2);
                last_line = line;
            }
            prev[0] = next[0];
            prev[1] = next[1];
        }
        joined = true;
    }
}

// The circles, numbers and polygon of `points`, at (ox, oy), only near `visible`; `blocks`
// bounds its blocks of points.
void Draw_Controls(const FlatPoints& points, const std::vector<FlatBounds>& blocks, int ox, int oy,
                   const Box& visible) {
    fl_color(FL_RED);
    const LabelMetrics metrics = Label_Metrics();
    const int n = static_cast<int>(points.size() / 2);
    const bool known = static_cast<int>(blocks.size()) == Blocks(n, CONTROL_BLOCK);
    // How far a block's circles, edges and numbers reach past its points.
    const int reach = std::max({LABEL_DIGITS * metrics.digit_width, metrics.ascent + CIRCLE_OFFSET,
                                CIRCLE_SIZE}) +
                      LABEL_INK_MARGIN + 1;
    int qx = 0;
    int qy = 0;
    bool behind = false; // (qx, qy) is not the point before the next one
    Box last_circle;
    Box last_edge = NOTHING_DRAWN;
    for (int start = 0; start < n; start += CONTROL_BLOCK) {
        const std::size_t b = static_cast<std::size_t>(start / CONTROL_BLOCK);
        if (known && !Pixel_Box(blocks[b], ox, oy).Grown(reach).Meets(visible)) {
            behind = true;
            continue;
        }
        if (behind && start > 0) {
            qx = ox + Pixel(points[2 * (start - 1)]) - CIRCLE_OFFSET;
            qy = oy + Pixel(points[2 * (start - 1) + 1]) - CIRCLE_OFFSET;
        }
        behind = false;
        const int end = std::min(n, start + CONTROL_BLOCK);
        for (int i = start; i < end; ++i) {
            const int px = ox + Pixel(points[2 * i]) - CIRCLE_OFFSET;
            const int py = oy + Pixel(points[2 * i + 1]) - CIRCLE_OFFSET;
            const Box circle{px, py, px + CIRCLE_SIZE, py + CIRCLE_SIZE};
            if (circle.Meets(visible) && !(circle == last_circle)) {
                fl_arc(px, py, CIRCLE_SIZE, CIRCLE_SIZE, 0.0, FULL_CIRCLE);
                last_circle = circle;
            }
            if (Label_Box(metrics, i, px, py).Meets(visible)) {
                char text[LABEL_SIZE];
                std::snprintf(text, sizeof text, "%d", i);
                fl_draw(text, px, py);
            }
            const Box edge{qx, qy, px, py};
            if (i != 0 && Line_Box(qx, qy, px, py, 1).Meets(visible.Grown(CIRCLE_OFFSET)) &&
                !(edge == last_edge)) {
                fl_line(qx + CIRCLE_OFFSET, qy + CIRCLE_OFFSET, px + CIRCLE_OFFSET,
                        py + CIRCLE_OFFSET);
                last_edge = edge;
            }
            qx = px;
            qy = py;
        }
    }
}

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
    : x(x), y(y), w(w), h(h), points(std::move(points)), moved_from(MAX_INDEX) {}

void FlatEditor::Drag(int index, float px, float py) {
    ClipRect before;
    ClipRect after;
    const bool bounded = Drag_Bounds(index, before);
    points[2 * static_cast<std::size_t>(index)] = px;
    points[2 * static_cast<std::size_t>(index) + 1] = py;
    moved_from = std::min(moved_from, index);
    moved_to = std::max(moved_to, index);
    // The point's block, and the next one, whose first edge starts at it.
    const int blocks = Blocks(static_cast<int>(points.size() / 2), CONTROL_BLOCK);
    if (static_cast<int>(control_blocks.size()) == blocks)
        for (const int b : {index / CONTROL_BLOCK, (index + 1) / CONTROL_BLOCK})
            if (b < blocks)
                control_blocks[static_cast<std::size_t>(b)] = Control_Block_Bounds(points, b);
    stale = true;
    // Where the point's neighbourhood was and where it is now. The benchmarks draw after each
    // drag; a second drag before a drawing damages the whole editor, which covers both.
    const bool after_bounded = bounded && Drag_Bounds(index, after);
    if (after_bounded && !damage.whole && damage.count == 0) {
        damage.rects[0] = before;
        damage.rects[1] = after;
        damage.count = Damage::MAX_RECTS;
    } else {
        damage.whole = true;
    }
}

void FlatEditor::Redraw() {
    damage.whole = true;
    damage.count = 0;
}

bool FlatEditor::Drag_Bounds(int index, ClipRect& rect) const {
    if (index < 0 || index >= static_cast<int>(points.size() / 2))
        return false;
    const Box near = Pixel_Box(Point_Bounds(points, index - DRAG_REACH, index + DRAG_REACH), x, y);
    const int far = static_cast<int>(FAR_LIMIT);
    if (near.left < x - far || near.top < y - far || near.right > x + far || near.bottom > y + far)
        return false;
    Box box = near.Grown(POINT_MARGIN);
    const Box label =
        Label_Box(Label_Metrics(), index, x + Pixel(points[2 * index]) - CIRCLE_OFFSET,
                  y + Pixel(points[2 * index + 1]) - CIRCLE_OFFSET);
    box.left = std::min(box.left, label.left);
    box.top = std::min(box.top, label.top);
    box.right = std::max(box.right, label.right);
    box.bottom = std::max(box.bottom, label.bottom);
    rect = ClipRect{box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1};
    return true;
}

void FlatEditor::Draw() {
    // A drag that changed the copy's count moved every sample: the whole editor is drawn.
    const bool drag_only = damage.Drag_Only();
    const bool resampled = Update_Drawn();
    const bool whole = drag_only && resampled;
    if (whole)
        fl_push_no_clip();
    fl_color(FL_WHITE);
    fl_rectf(x, y, w, h);
    fl_push_clip(x, y, w, h);
    int cx = 0, cy = 0, cw = 0, ch = 0;
    fl_clip_box(x, y, w, h, cx, cy, cw, ch);
    const Box visible{cx, cy, cx + cw - 1, cy + ch - 1};
    // A whole frame reads every point anyway; drags keep the blocks' bounds up to date after it.
    if (!drag_only)
        Bound_Control_Blocks();
    if (points.size() >= 8)
        Draw_Curve(drawn, copy_blocks, x, y, visible);
    fl_line_style(FL_SOLID, 1, nullptr);
    Draw_Controls(points, control_blocks, x, y, visible);
    fl_pop_clip();
    if (whole)
        fl_pop_clip();
    damage = Damage{};
}

bool FlatEditor::Update_Drawn() {
    const int n = static_cast<int>(points.size() / 2);
    if (!stale || n < 4)
        return false;
    stale = false;
    const bool local = moves_only && Update_Drawn_Locally();
    moves_only = true;
    moved_from = MAX_INDEX;
    moved_to = -1;
    if (local)
        return false;
    const std::size_t before = drawn.size();
    if (static_cast<std::size_t>(2 * n - 3) <= MAX_POINTS)
        drawn = Flat_Refine_Tolerance(points, DRAW_TOLERANCE);
    else
        drawn = points;
    drawn_from = n;
    drawn_steps = Steps_Between(n, static_cast<int>(drawn.size() / 2));
    Bound_Copy_Blocks(0, Blocks(static_cast<int>(drawn.size() / 2) - 3, CULL_BLOCK) - 1);
    return drawn.size() != before;
}

void FlatEditor::Bound_Copy_Blocks(int first, int last) {
    const int blocks = Blocks(static_cast<int>(drawn.size() / 2) - 3, CULL_BLOCK);
    copy_blocks.resize(static_cast<std::size_t>(blocks));
    for (int b = std::max(first, 0); b <= std::min(last, blocks - 1); ++b)
        copy_blocks[static_cast<std::size_t>(b)] = Sample_Block_Bounds(drawn, b);
}

void FlatEditor::Bound_Control_Blocks() {
    const int blocks = Blocks(static_cast<int>(points.size() / 2), CONTROL_BLOCK);
    control_blocks.resize(static_cast<std::size_t>(blocks));
    for (int b = 0; b < blocks; ++b)
        control_blocks[static_cast<std::size_t>(b)] = Control_Block_Bounds(points, b);
}

bool FlatEditor::Update_Drawn_Locally() {
    const int n = static_cast<int>(points.size() / 2);
    if (n != drawn_from || drawn_steps < 1 || moved_from > moved_to)
        return false;
    // The subdivision of a run of points is the run of the whole's subdivision that starts at
    // the run's first index times 2 per step.
    const int from = std::max(moved_from - LOCAL_REACH, 0);
    const int to = std::min(moved_to + LOCAL_REACH, n - 1);
    if (to - from + 1 > n / 2)
        return false;
    FlatPoints run(points.begin() + 2 * from, points.begin() + 2 * (to + 1));
    // The copy keeps its count when every shallower step still fails the tolerance and, where
    // the copy stopped because it was within it, the last step still meets it.
    const std::size_t m = drawn.size() / 2;
    const std::size_t next = 2 * m - 3;
    const bool stopped_flat = next <= MAX_POINTS;
    for (int k = 1; k <= drawn_steps; ++k) {
        run = Flat_Refine(run);
        const bool flat = Flat_Within_Tolerance(run, DRAW_TOLERANCE);
        if (k < drawn_steps ? flat : stopped_flat && !flat)
            return false;
    }
    const std::size_t start = static_cast<std::size_t>(from) << drawn_steps;
    if (start + run.size() / 2 > m)
        return false;
    std::copy(run.begin(), run.end(), drawn.begin() + static_cast<std::ptrdiff_t>(2 * start));
    // The blocks of samples that lie within points the run rewrote.
    const int first = static_cast<int>(start);
    const int rewritten = static_cast<int>(run.size() / 2);
    Bound_Copy_Blocks((first - CULL_BLOCK - 2) / CULL_BLOCK, (first + rewritten + 1) / CULL_BLOCK);
    return true;
}
