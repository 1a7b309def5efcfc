#include "widget/SplineWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint16_t WIDGET_DIM = 2; // the widget works on (x, y) points only
constexpr int FONT_SIZE = 12;
constexpr int CURVE_WIDTH = 4;
constexpr int CIRCLE_SIZE = 8; // the circle's box; the control point is at its centre
constexpr int CIRCLE_OFFSET = CIRCLE_SIZE / 2;
constexpr double FULL_CIRCLE = 360.0;
// A point is picked when its squared distance from the pointer is below this (10 pixels).
constexpr double PICK_RADIUS_SQUARED = 100.0;
// Each curve sample after the first lies this far before a knot, inside the segment that ends
// there.
constexpr float SAMPLE_BACKSTEP = 0.001f;
// Coordinates far outside any screen are held here, so their pixel stays a valid int.
constexpr float PIXEL_LIMIT = 1 << 24;
constexpr int LABEL_SIZE = 12; // room for any int in "%d"
// The damage bit of a drag: only the region given with it needs drawing.
constexpr uchar DRAG_DAMAGE = FL_DAMAGE_USER1;
// A dragged point whose neighbourhood reaches farther than this from the widget's corner, in
// pixels, redraws the whole widget: its lines would come close to the window system's 16-bit
// coordinates.
constexpr float FAR_LIMIT = 1 << 14;
// Moving point i changes the curve's segments i - 3 to i, which lie within points i - 3 to
// i + 3; one point more on each side also covers the lines that join them to their neighbours.
constexpr int DRAG_REACH = 4;
// Room, in pixels, around a box of points for what is drawn at them: the curve's width, the
// circles, and a pixel of rounding.
constexpr int POINT_MARGIN = CIRCLE_OFFSET + 2;
// A moved control point changes the points of the drawing copy that stem from the points up
// to 2 before and 1 after it, and the flatness of the triples around those; a run of 4 points
// on each side more than covers both.
constexpr std::int32_t LOCAL_REACH = 4;
// Above any control point index.
constexpr int MAX_INDEX = CubicBspline::MAX_CONTROLS;
// The curve is culled against the clip in blocks of this many samples, the control points in
// blocks of this many points.
constexpr std::int32_t CULL_BLOCK = 16;
constexpr std::int32_t CONTROL_BLOCK = 64;
// The most digits an index number has (indices are below 65535).
constexpr int LABEL_DIGITS = 5;

// The pixel of a coordinate: its floor, not the nearest integer.
int Pixel(float v) {
    if (!(v > -PIXEL_LIMIT))
        return static_cast<int>(-PIXEL_LIMIT);
    if (v > PIXEL_LIMIT)
        return static_cast<int>(PIXEL_LIMIT);
    // The floor without a library call: truncation, one lower for negative fractions. Exact,
    // since every float within the limit has an int of its own.
    const int truncated = static_cast<int>(v);
    return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// The parameter of sample i: just below the knot i. In single precision i - 0.001 rounds back
// to i once i passes 32768; the next float below i is then the closest sample in range.
float Sample_Parameter(std::int32_t i) {
    const float knot = static_cast<float>(i);
    const float t = knot - SAMPLE_BACKSTEP;
    return t < knot ? t : std::nextafter(knot, 0.0f);
}

// The extremes of a run of points, in the curve's coordinates: left, top, right, bottom.
using Bounds = SplineWidget::Bounds;
constexpr Bounds EMPTY_BOUNDS = {1.0f, 1.0f, 0.0f, 0.0f};

// The number of subdivision steps that make `to` points of `from`; -1 when none do.
int Steps_Between(std::int32_t from, std::int32_t to, bool loop) {
    int steps = 0;
    for (std::int32_t count = from; count < to; ++steps) {
        const std::int32_t next = CubicBspline::Refined_Count(count, loop);
        if (next <= count)
            return -1;
        count = next;
    }
    return steps;
}

// The parameter of sample i of the curve: 0, then just below each knot.
float Sample(std::int32_t i) { return i == 0 ? 0.0f : Sample_Parameter(i); }

// A rectangle of window pixels, both edges included; empty while left > right.
struct Box {
    int left = 1;
    int top = 1;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return left > right || top > bottom; }
    void Include(int x, int y) {
        if (Empty()) {
            *this = Box{x, y, x, y};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    void Include(const Box& other) {
        if (other.Empty())
            return;
        Include(other.left, other.top);
        Include(other.right, other.bottom);
    }
    Box Grown(int by) const {
        return Empty() ? *this : Box{left - by, top - by, right + by, bottom + by};
    }
    bool operator==(const Box& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
    bool Meets(const Box& other) const {
        return !Empty() && !other.Empty() && left <= other.right && other.left <= right &&
               top <= other.bottom && other.top <= bottom;
    }
};

// The box of a line's two end points, grown by `margin`.
Box Line_Box(int x1, int y1, int x2, int y2, int margin) {
    Box box;
    box.Include(x1, y1);
    box.Include(x2, y2);
    return box.Grown(margin);
}

// What an index number's box is measured with, in the current font.
struct LabelMetrics {
    int digit_width; // no digit is wider
    int ascent;      // nothing rises higher above the baseline
    int descent;     // nothing hangs lower below it
};

// Glyphs may reach a little past their advance and the font's ascent and descent.
constexpr int LABEL_INK_MARGIN = 2;

// The current font's label metrics. A driver that tells no text metrics gets bounds that hold
// for any common font: a digit no wider than the size, ascent the size, descent half of it.
LabelMetrics Current_Label_Metrics() {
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

int Digits(std::int32_t i) {
    int digits = 1;
    for (; i >= 10; i /= 10)
        ++digits;
    return digits;
}

// The box that the number of control point i covers when drawn with the left end of its
// baseline at (x, y).
Box Label_Box(const LabelMetrics& metrics, std::int32_t i, int x, int y) {
    return Box{x, y - metrics.ascent, x + Digits(i) * metrics.digit_width, y + metrics.descent}
        .Grown(LABEL_INK_MARGIN);
}

// The extremes of control points `from` to `to` of `curve`: left, top, right, bottom. An open
// curve's range ends at its ends; a closed one's wraps round. A coordinate that is not a number
// is drawn where -PIXEL_LIMIT is, and counts as that.
Bounds Point_Bounds(const CubicBspline& curve, std::int32_t from, std::int32_t to) {
    const std::int32_t n = curve.Num_Controls();
    if (!curve.Loop()) {
        from = std::max<std::int32_t>(from, 0);
        to = std::min(to, n - 1);
    } else if (to - from + 1 >= n) {
        from = 0;
        to = n - 1;
    }
    if (n == 0 || from > to)
        return EMPTY_BOUNDS;
    const auto drawn = [](float v) { return v == v ? v : -PIXEL_LIMIT; };
    float p[WIDGET_DIM];
    curve.C(static_cast<std::uint16_t>((from % n + n) % n), p);
    Bounds bounds{drawn(p[0]), drawn(p[1]), drawn(p[0]), drawn(p[1])};
    for (std::int32_t i = from + 1; i <= to; ++i) {
        curve.C(static_cast<std::uint16_t>((i % n + n) % n), p);
        bounds[0] = std::min(bounds[0], drawn(p[0]));
        bounds[1] = std::min(bounds[1], drawn(p[1]));
        bounds[2] = std::max(bounds[2], drawn(p[0]));
        bounds[3] = std::max(bounds[3], drawn(p[1]));
    }
    return bounds;
}

// The pixels of `bounds` drawn at (ox, oy): the floor keeps the extremes' order.
Box Pixel_Box(const Bounds& bounds, int ox, int oy) {
    if (bounds[0] > bounds[2])
        return Box{};
    return Box{ox + Pixel(bounds[0]), oy + Pixel(bounds[1]), ox + Pixel(bounds[2]),
               oy + Pixel(bounds[3])};
}

Box Pixel_Bounds(const CubicBspline& curve, std::int32_t from, std::int32_t to, int ox, int oy) {
    return Pixel_Box(Point_Bounds(curve, from, to), ox, oy);
}

std::int32_t Blocks(std::int32_t count, std::int32_t per_block) {
    return count <= 0 ? 0 : (count + per_block - 1) / per_block;
}

// The samples of the curve: m - 3 of an open copy of m points, m of a closed one.
std::int32_t Last_Sample(const CubicBspline& copy) {
    const std::int32_t m = copy.Num_Controls();
    return copy.Loop() ? m : m - 3;
}

// Samples first - 1 to end lie on segments first - 2 to end - 1 of the copy, each within the
// convex hull of its four control points: block b, of samples 16b + 1 to 16b + 16 and the one
// before, lies within points 16b - 1 to 16b + 18.
Bounds Sample_Block_Bounds(const CubicBspline& copy, std::int32_t b) {
    const std::int32_t first = b * CULL_BLOCK + 1;
    return Point_Bounds(copy, first - 2, first + CULL_BLOCK + 1);
}

// Block b of control points, with the point before it, from which its first edge comes.
Bounds Control_Block_Bounds(const CubicBspline& curve, std::int32_t b) {
    return Point_Bounds(curve, std::max<std::int32_t>(b * CONTROL_BLOCK - 1, 0),
                        b * CONTROL_BLOCK + CONTROL_BLOCK - 1);
}

// The curve as a polyline through one sample per segment of its drawing copy `refined`, drawn
// at (ox, oy); only the pieces that can touch `visible` are sent.
void Draw_Curve(const CubicBspline& refined, const std::vector<Bounds>& blocks, int ox, int oy,
                const Box& visible) {
    // One sample per segment: m - 3 segments for an open copy, m for a closed one.
    const std::int32_t last = Last_Sample(refined);
    const bool known = static_cast<std::int32_t>(blocks.size()) == Blocks(last, CULL_BLOCK);

    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID, CURVE_WIDTH, nullptr);
    float points[2][WIDGET_DIM];
    int newest = 0;
    bool joined = false; // points[newest] holds the sample before the next one
    // The curve is all one opaque colour: a line just drawn need not be drawn again, and dense
    // copies put many samples on one pixel.
    Box last_line{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    for (std::int32_t first = 1; first <= last; first += CULL_BLOCK) {
        const std::int32_t end = std::min(last, first + CULL_BLOCK - 1);
        const std::int32_t b = (first - 1) / CULL_BLOCK;
        const Bounds bounds =
            known ? blocks[static_cast<std::size_t>(b)] : Sample_Block_Bounds(refined, b);
        if (!Pixel_Box(bounds, ox, oy).Grown(POINT_MARGIN).Meets(visible)) {
            joined = false;
            continue;
        }
        if (!joined)
            refined.EvaluatePoint(Sample(first - 1), points[newest]);
        for (std::int32_t i = first; i <= end; ++i) {
            const int older = newest;
            newest = 1 - newest;
            refined.EvaluatePoint(Sample(i), points[newest]);
            const int x1 = ox + Pixel(points[older][0]);
            const int y1 = oy + Pixel(points[older][1]);
            const int x2 = ox + Pixel(points[newest][0]);
            const int y2 = oy + Pixel(points[newest][1]);
            const Box line{x1, y1, x2, y2};
            if (Line_Box(x1, y1, x2, y2, CURVE_WIDTH).Meets(visible) && !(line == last_line)) {
                fl_line(x1, y1, x2, y2);
                last_line = line;
            }
        }
        joined = true;
    }
}

// Control points of `curve` drawn at (ox, oy): circles, with their numbers and the polygon
// when asked; only what can touch `visible` is sent.
void Draw_Controls(const CubicBspline& curve, const std::vector<Bounds>& blocks, bool labels,
                   bool polygon, int ox, int oy, const Box& visible) {
    fl_color(FL_RED);
    const LabelMetrics metrics = Current_Label_Metrics();
    const std::int32_t n = curve.Num_Controls();
    const bool known = static_cast<std::int32_t>(blocks.size()) == Blocks(n, CONTROL_BLOCK);
    // Around its points, a block draws circles, edges and numbers that reach no farther.
    const int reach = std::max({LABEL_DIGITS * metrics.digit_width, metrics.ascent + CIRCLE_OFFSET,
                                CIRCLE_SIZE}) +
                      LABEL_INK_MARGIN + 1;
    int qx = 0;
    int qy = 0;
    bool behind = false; // (qx, qy) is not yet the point before the next one
    // All but the numbers is drawn in one opaque colour, and the numbers only blend that
    // colour in: drawing the circle or edge that was just drawn once more changes no pixel,
    // and dense curves put long runs of points on one pixel.
    Box last_circle;
    // An edge as its two ends in drawing order; no pixel is ever INT_MIN.
    Box last_edge{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    float p[WIDGET_DIM];
    for (std::int32_t start = 0; start < n; start += CONTROL_BLOCK) {
        const std::size_t b = static_cast<std::size_t>(start / CONTROL_BLOCK);
        if (known && !Pixel_Box(blocks[b], ox, oy).Grown(reach).Meets(visible)) {
            behind = true;
            continue;
        }
        if (behind && start > 0) {
            curve.C(static_cast<std::uint16_t>(start - 1), p);
            qx = ox + Pixel(p[0]) - CIRCLE_OFFSET;
            qy = oy + Pixel(p[1]) - CIRCLE_OFFSET;
        }
        behind = false;
        const std::int32_t end = std::min(n, start + CONTROL_BLOCK);
        for (std::int32_t i = start; i < end; ++i) {
            curve.C(static_cast<std::uint16_t>(i), p);
            const int px = ox + Pixel(p[0]) - CIRCLE_OFFSET;
            const int py = oy + Pixel(p[1]) - CIRCLE_OFFSET;
            // Whatever lies wholly outside the clip is not sent to the window system at all.
            const Box circle{px, py, px + CIRCLE_SIZE, py + CIRCLE_SIZE};
            if (circle.Meets(visible) && !(circle == last_circle)) {
                fl_arc(px, py, CIRCLE_SIZE, CIRCLE_SIZE, 0.0, FULL_CIRCLE);
                last_circle = circle;
            }
            if (labels && Label_Box(metrics, i, px, py).Meets(visible)) {
                char text[LABEL_SIZE];
                std::snprintf(text, sizeof text, "%d", static_cast<int>(i));
                fl_draw(text, px, py);
            }
            const Box edge{qx, qy, px, py};
            if (polygon && i != 0 &&
                Line_Box(qx, qy, px, py, 1).Meets(visible.Grown(CIRCLE_OFFSET)) &&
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

SplineWidget::SplineWidget(int x, int y, int w, int h, const char* label, CubicBspline* s)
    : Fl_Widget(x, y, w, h, label), spline(s), refined(WIDGET_DIM, true), refine_needed(true),
      show_labels(true), show_polygon(true), selected(-1), last_x(0), last_y(0), moves_only(false),
      moved_from(MAX_INDEX), moved_to(-1), refined_from(0), refined_steps(-1) {
    // The only font selection: draw writes the index numbers in whatever font is current.
    fl_font(FL_HELVETICA, FONT_SIZE);
}

SplineWidget::~SplineWidget() { Fl::remove_timeout(Redraw_Later, this); }

void SplineWidget::Set_Spline(CubicBspline* s) {
    spline = s;
    refine_needed = true;
    moves_only = false;
    redraw();
}

bool SplineWidget::Has_Curve() const { return spline != nullptr && spline->Dim() == WIDGET_DIM; }

void SplineWidget::draw() {
    // After drags alone, the toolkit clips this drawing to the regions they damaged. When the
    // drawing copy changes its count, every sample of the curve moves, so the whole widget is
    // drawn after all.
    const bool drag_only = (damage() & (FL_DAMAGE_ALL | DRAG_DAMAGE)) == DRAG_DAMAGE;
    const bool resampled = Update_Refined();
    const bool whole = drag_only && resampled;
    if (whole) {
        fl_push_no_clip();
        // A double-buffered window shows only the damaged region of its buffer: redraw all of
        // it once this drawing is over.
        if (window() != nullptr && window()->type() == FL_DOUBLE_WINDOW)
            Fl::add_timeout(0.0, Redraw_Later, this);
    }
    fl_color(FL_WHITE);
    fl_rectf(x(), y(), w(), h());
    fl_push_clip(x(), y(), w(), h());
    int cx = 0, cy = 0, cw = 0, ch = 0;
    fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
    const Box visible{cx, cy, cx + cw - 1, cy + ch - 1};
    if (Has_Curve()) {
        // A whole frame reads every point anyway; drags keep the blocks up to date after it.
        if (!drag_only)
            Bound_Control_Blocks();
        if (spline->Num_Controls() >= 4)
            Draw_Curve(refined, copy_blocks, x(), y(), visible);
        fl_line_style(FL_SOLID, 1, nullptr);
        Draw_Controls(*spline, control_blocks, show_labels, show_polygon, x(), y(), visible);
    }
    fl_pop_clip();
    if (whole)
        fl_pop_clip();
}

void SplineWidget::Redraw_Later(void* widget) { static_cast<SplineWidget*>(widget)->redraw(); }

bool SplineWidget::Update_Refined() {
    if (!refine_needed || !Has_Curve() || spline->Num_Controls() < 4)
        return false;
    refine_needed = false;
    const bool local = moves_only && Update_Refined_Locally();
    moves_only = true;
    moved_from = MAX_INDEX;
    moved_to = -1;
    if (local)
        return false;

    const std::uint16_t before = refined.Num_Controls();
    // A curve too dense to subdivide once more is already its own drawing copy.
    if (spline->Refined_Count() <= CubicBspline::MAX_CONTROLS)
        spline->Refine_Tolerance(&refined, DRAW_TOLERANCE);
    else
        refined = *spline;
    refined_from = spline->Num_Controls();
    refined_steps = Steps_Between(refined_from, refined.Num_Controls(), spline->Loop());
    Bound_Copy_Blocks(0, Blocks(Last_Sample(refined), CULL_BLOCK) - 1);
    return refined.Num_Controls() != before;
}

void SplineWidget::Bound_Copy_Blocks(std::int32_t first, std::int32_t last) {
    const std::int32_t blocks = Blocks(Last_Sample(refined), CULL_BLOCK);
    copy_blocks.resize(static_cast<std::size_t>(blocks));
    for (std::int32_t b = std::max<std::int32_t>(first, 0); b <= std::min(last, blocks - 1); ++b)
        copy_blocks[static_cast<std::size_t>(b)] = Sample_Block_Bounds(refined, b);
}

void SplineWidget::Bound_Control_Blocks() {
    const std::int32_t blocks = Blocks(spline->Num_Controls(), CONTROL_BLOCK);
    control_blocks.resize(static_cast<std::size_t>(blocks));
    for (std::int32_t b = 0; b < blocks; ++b)
        control_blocks[static_cast<std::size_t>(b)] = Control_Block_Bounds(*spline, b);
}

bool SplineWidget::Update_Refined_Locally() {
    const std::int32_t n = spline->Num_Controls();
    const bool loop = spline->Loop();
    if (n != refined_from || refined_steps < 1 || moved_from > moved_to || loop != refined.Loop())
        return false;
    // Subdividing any run of consecutive points gives a run of consecutive points of the whole
    // subdivision, the very same values: the run a..b, after k steps, is the whole's from
    // a * 2^k on. A run reaching far enough past the moved points covers everything of the
    // copy that depends on them, with the triples of points around it.
    std::int32_t from = moved_from - LOCAL_REACH;
    std::int32_t to = moved_to + LOCAL_REACH;
    if (!loop) {
        from = std::max<std::int32_t>(from, 0);
        to = std::min(to, n - 1);
    }
    const std::int32_t length = to - from + 1;
    if (length > n / 2)
        return false; // hardly cheaper than the whole, and a closed run must not meet itself
    std::vector<float> values(static_cast<std::size_t>(length) * WIDGET_DIM);
    std::vector<const float*> points(static_cast<std::size_t>(length));
    for (std::int32_t j = 0; j < length; ++j) {
        float* const p = &values[static_cast<std::size_t>(j) * WIDGET_DIM];
        spline->C(static_cast<std::uint16_t>(((from + j) % n + n) % n), p);
        points[static_cast<std::size_t>(j)] = p;
    }
    CubicBspline run(WIDGET_DIM, static_cast<std::uint16_t>(length), points.data(), false);

    // The copy keeps its count only if every shallower subdivision still fails the flatness
    // test (a failing triple in the run fails the whole) and, where the copy stopped because it
    // was flat, its new points are flat too. Anything else is left to a whole refinement.
    const std::int32_t m = refined.Num_Controls();
    const std::int32_t next = CubicBspline::Refined_Count(m, loop);
    const bool stopped_flat = next <= CubicBspline::MAX_CONTROLS && next > m;
    for (int k = 1; k <= refined_steps; ++k) {
        run.Refine(&run);
        const bool flat = run.Within_Tolerance(DRAW_TOLERANCE);
        if (k < refined_steps ? flat : stopped_flat && !flat)
            return false;
    }
    const std::int32_t start = ((from % n + n) % n) << refined_steps;
    if (!loop && start + run.Num_Controls() > m)
        return false;
    for (std::int32_t j = 0; j < run.Num_Controls(); ++j) {
        float p[WIDGET_DIM];
        run.C(static_cast<std::uint16_t>(j), p);
        refined.Set_Control(p, static_cast<std::uint16_t>((start + j) % m));
    }
    // The blocks of samples whose points the run rewrote; a closed run may wrap round.
    const std::int32_t blocks = Blocks(Last_Sample(refined), CULL_BLOCK);
    if (loop)
        Bound_Copy_Blocks(0, blocks - 1);
    else
        Bound_Copy_Blocks((start - CULL_BLOCK - 2) / CULL_BLOCK,
                          (start + run.Num_Controls() + 1) / CULL_BLOCK);
    return true;
}

bool SplineWidget::Drag_Bounds(std::uint16_t i, int& X, int& Y, int& W, int& H) const {
    if (!Has_Curve() || i >= spline->Num_Controls())
        return false;
    // Everything that moving point i changes: the curve near it, its circle and polygon edges
    // (all within the points around it), and its number.
    const Box points = Pixel_Bounds(*spline, i - DRAG_REACH, i + DRAG_REACH, x(), y());
    const Box far{x() - static_cast<int>(FAR_LIMIT), y() - static_cast<int>(FAR_LIMIT),
                  x() + static_cast<int>(FAR_LIMIT), y() + static_cast<int>(FAR_LIMIT)};
    if (points.left < far.left || points.top < far.top || points.right > far.right ||
        points.bottom > far.bottom)
        return false;
    float p[WIDGET_DIM];
    spline->C(i, p);
    Box box = points.Grown(POINT_MARGIN);
    box.Include(Label_Box(Current_Label_Metrics(), i, x() + Pixel(p[0]) - CIRCLE_OFFSET,
                          y() + Pixel(p[1]) - CIRCLE_OFFSET));
    X = box.left;
    Y = box.top;
    W = box.right - box.left + 1;
    H = box.bottom - box.top + 1;
    return true;
}

int SplineWidget::handle(int event) {
    switch (event) {
    case FL_PUSH:
        return Press(Fl::event_x() - x(), Fl::event_y() - y());
    case FL_RELEASE:
        return Release(Fl::event_x() - x(), Fl::event_y() - y());
    case FL_DRAG:
        if (!Move_Selected(Fl::event_x() - x(), Fl::event_y() - y()))
            return Fl_Widget::handle(event);
        return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    case FL_KEYBOARD:
        return Handle_Key(Fl::event_key());
    default:
        return Fl_Widget::handle(event);
    }
}

int SplineWidget::Press(int px, int py) {
    selected = Nearest_Control(px, py);
    last_x = px;
    last_y = py;
    return 1;
}

int SplineWidget::Release(int px, int py) {
    // The toolkit may deliver the last pointer motion of a drag only after the release, so the
    // release position is where the drag ends. A click that did not move leaves the point be.
    if (px != last_x || py != last_y)
        Move_Selected(px, py);
    selected = -1;
    return 1;
}

bool SplineWidget::Move_Selected(int px, int py) {
    // The index is checked against the current count too: the curve may have been replaced or
    // shortened by its owner since the press.
    if (selected < 0 || !Has_Curve() || selected >= spline->Num_Controls())
        return false;
    const auto index = static_cast<std::uint16_t>(selected);
    int x1 = 0, y1 = 0, w1 = 0, h1 = 0;
    int x2 = 0, y2 = 0, w2 = 0, h2 = 0;
    const bool before = Drag_Bounds(index, x1, y1, w1, h1);
    const float point[WIDGET_DIM] = {static_cast<float>(px), static_cast<float>(py)};
    spline->Set_Control(point, index);
    moved_from = std::min(moved_from, selected);
    moved_to = std::max(moved_to, selected);
    // The point's block, and the next one, whose first edge starts at it.
    const std::int32_t blocks = Blocks(spline->Num_Controls(), CONTROL_BLOCK);
    if (static_cast<std::int32_t>(control_blocks.size()) == blocks)
        for (const std::int32_t b : {selected / CONTROL_BLOCK, (selected + 1) / CONTROL_BLOCK})
            if (b < blocks)
                control_blocks[static_cast<std::size_t>(b)] = Control_Block_Bounds(*spline, b);
    last_x = px;
    last_y = py;
    refine_needed = true;
    // Only what the move can change is redrawn: where the point and its neighbourhood were,
    // and where they are now.
    if (before && Drag_Bounds(index, x2, y2, w2, h2)) {
        damage(DRAG_DAMAGE, x1, y1, w1, h1);
        damage(DRAG_DAMAGE, x2, y2, w2, h2);
    } else {
        redraw();
    }
    return true;
}

int SplineWidget::Handle_Key(int key) {
    switch (key) {
    case 'r':
        Refine_Spline();
        return 1;
    case 'p':
        show_polygon = !show_polygon;
        redraw();
        return 1;
    case 'l':
        show_labels = !show_labels;
        redraw();
        return 1;
    case 'q':
        std::exit(0);
    default:
        return 0;
    }
}

void SplineWidget::Refine_Spline() {
    if (!Has_Curve())
        return;
    // Drawing always subdivides the edited curve once more, so a step is refused when either
    // the edited curve or its drawing copy would pass the 16-bit count.
    const std::int32_t edited = spline->Refined_Count();
    const std::int32_t drawn = CubicBspline::Refined_Count(edited, spline->Loop());
    if (edited > CubicBspline::MAX_CONTROLS || drawn > CubicBspline::MAX_CONTROLS)
        return;
    spline->Refine(spline);
    refine_needed = true;
    moves_only = false;
    redraw();
}

int SplineWidget::Nearest_Control(int x, int y) const {
    if (!Has_Curve())
        return -1;
    double best = PICK_RADIUS_SQUARED;
    int nearest = -1;
    const std::int32_t n = spline->Num_Controls();
    for (std::int32_t i = 0; i < n; ++i) {
        float p[WIDGET_DIM];
        spline->C(static_cast<std::uint16_t>(i), p);
        const double dx = static_cast<double>(p[0]) - x;
        const double dy = static_cast<double>(p[1]) - y;
        const double d = dx * dx + dy * dy;
        // Strictly less: of equally near points the lowest index stays.
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}
