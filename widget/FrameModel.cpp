// What a frame of the editor draws.

#include "widget/FrameModel.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "widget/ClipLine.h"

namespace drawing {

namespace {

// Room for a label and its terminator.
constexpr int LABEL_TEXT_LENGTH = LABEL_DIGITS + 1;
// Lines are cut down to the widget grown by this much: their ends and caps stay out of sight.
constexpr int LINE_FRAME_MARGIN = 4 * CIRCLE_SIZE;
// No pixel is ever this: a line that matches nothing drawn yet.
constexpr Line NOTHING_DRAWN{INT_MIN, INT_MIN, INT_MIN, INT_MIN};

// Sends the line from (x1, y1) to (x2, y2), cut down to `frame`, unless none of it is there.
void Send_Line(FrameSink& sink, int x1, int y1, int x2, int y2, const Box& frame) {
    if (const std::optional<Line> line = Clip_Line(x1, y1, x2, y2, frame))
        sink.Line(line->x1, line->y1, line->x2, line->y2);
}

// The curve as a polyline through one sample per segment of the drawing copy; only the pieces
// that can touch the visible pixels are sent.
void Draw_Curve(const Scene& scene, const Box& frame, FrameSink& sink) {
    const CubicBspline& refined = scene.copy.Curve();
    const std::vector<Bounds>& blocks = scene.copy.Sample_Blocks();
    const std::vector<Bounds>& groups = scene.copy.Sample_Groups();
    const std::int32_t last = DrawingCopy::Last_Sample(refined);
    const int ox = scene.widget.left;
    const int oy = scene.widget.top;

    sink.Curve_Pen();
    float points[2][POINT_DIM];
    int newest = 0;
    bool joined = false; // points[newest] holds the sample before the next one
    // The curve is all one opaque colour: a line just drawn need not be drawn again, and dense
    // copies put many samples on one pixel.
    Line last_line = NOTHING_DRAWN;
    for (std::int32_t first = 1; first <= last; first += DrawingCopy::SAMPLE_BLOCK) {
        const std::int32_t b = (first - 1) / DrawingCopy::SAMPLE_BLOCK;
        if (b % BlockBounds::GROUP == 0 &&
            !Pixel_Box(groups[static_cast<std::size_t>(b / BlockBounds::GROUP)], ox, oy)
                 .Grown(POINT_MARGIN)
                 .Meets(scene.visible)) {
            // None of the group's blocks can show: on to the first block of the next group.
            first += (BlockBounds::GROUP - 1) * DrawingCopy::SAMPLE_BLOCK;
            joined = false;
            continue;
        }
        const std::int32_t end = std::min(last, first + DrawingCopy::SAMPLE_BLOCK - 1);
        if (!Pixel_Box(blocks[static_cast<std::size_t>(b)], ox, oy)
                 .Grown(POINT_MARGIN)
                 .Meets(scene.visible)) {
            joined = false;
            continue;
        }
        if (!joined)
            refined.EvaluatePoint(DrawingCopy::Sample(first - 1), points[newest]);
        for (std::int32_t i = first; i <= end; ++i) {
            const int older = newest;
            newest = 1 - newest;
            refined.EvaluatePoint(DrawingCopy::Sample(i), points[newest]);
            const int x1 = ox + Pixel(points[older][0]);
            const int y1 = oy + Pixel(points[older][1]);
            const int x2 = ox + Pixel(points[newest][0]);
            const int y2 = oy + Pixel(points[newest][1]);
            const Line line{x1, y1, x2, y2};
            if (Line_Box(x1, y1, x2, y2, CURVE_WIDTH).Meets(scene.visible) &&
                !(line == last_line)) {
                Send_Line(sink, x1, y1, x2, y2, frame);
                last_line = line;
            }
        }
        joined = true;
    }
}

// The control points: circles, with their labels and the polygon when asked; only what can
// touch the visible pixels is sent.
void Draw_Controls(const Scene& scene, const Box& frame, FrameSink& sink) {
    sink.Control_Pen();
    const CubicBspline& curve = scene.edited;
    const LabelMetrics& metrics = scene.metrics;
    const Box& visible = scene.visible;
    const std::int32_t n = curve.Num_Controls();
    const std::vector<Bounds>& blocks = scene.controls.Bounds_Of_Blocks();
    const std::vector<Bounds>& groups = scene.controls.Bounds_Of_Groups();
    const int ox = scene.widget.left;
    const int oy = scene.widget.top;
    // Around its points, a block draws circles, edges and labels that reach no farther.
    const int reach = Point_Reach(metrics, scene.labels);
    int qx = 0;
    int qy = 0;
    bool behind = false; // (qx, qy) is not yet the point before the next one
    // All but the labels is drawn in one opaque colour, and the labels only blend that
    // colour in: drawing the circle or edge that was just drawn once more changes no pixel,
    // and dense curves put long runs of points on one pixel.
    Box last_circle;
    Line last_edge = NOTHING_DRAWN;
    float p[POINT_DIM];
    for (std::int32_t start = 0; start < n; start += ControlBlocks::BLOCK) {
        const std::size_t b = static_cast<std::size_t>(start / ControlBlocks::BLOCK);
        if (b % BlockBounds::GROUP == 0 &&
            !Pixel_Box(groups[b / BlockBounds::GROUP], ox, oy).Grown(reach).Meets(visible)) {
            // None of the group's blocks can show: on to the first block of the next group.
            start += (BlockBounds::GROUP - 1) * ControlBlocks::BLOCK;
            behind = true;
            continue;
        }
        if (!Pixel_Box(blocks[b], ox, oy).Grown(reach).Meets(visible)) {
            behind = true;
            continue;
        }
        if (behind && start > 0) {
            curve.C(static_cast<std::uint16_t>(start - 1), p);
            qx = ox + Pixel(p[0]) - CIRCLE_OFFSET;
            qy = oy + Pixel(p[1]) - CIRCLE_OFFSET;
        }
        behind = false;
        const std::int32_t end = std::min(n, start + ControlBlocks::BLOCK);
        for (std::int32_t i = start; i < end; ++i) {
            curve.C(static_cast<std::uint16_t>(i), p);
            const int px = ox + Pixel(p[0]) - CIRCLE_OFFSET;
            const int py = oy + Pixel(p[1]) - CIRCLE_OFFSET;
            const Box circle{px, py, px + CIRCLE_SIZE, py + CIRCLE_SIZE};
            if (circle.Meets(visible) && !(circle == last_circle)) {
                sink.Circle(px, py, CIRCLE_SIZE);
                last_circle = circle;
            }
            if (scene.labels && Label_Box(metrics, i, px, py).Meets(visible)) {
                // Without a format string to parse: dense curves draw thousands of labels.
                char text[LABEL_TEXT_LENGTH];
                *std::to_chars(text, text + LABEL_DIGITS, i).ptr = '\0';
                sink.Label(text, px, py);
            }
            // An edge joins the centres of two circles, one pixel wide.
            const Line edge{qx + CIRCLE_OFFSET, qy + CIRCLE_OFFSET, px + CIRCLE_OFFSET,
                            py + CIRCLE_OFFSET};
            if (scene.polygon && i != 0 &&
                Line_Box(edge.x1, edge.y1, edge.x2, edge.y2, 1).Meets(visible) &&
                !(edge == last_edge)) {
                Send_Line(sink, edge.x1, edge.y1, edge.x2, edge.y2, frame);
                last_edge = edge;
            }
            qx = px;
            qy = py;
        }
    }
}

} // namespace

void Draw_Frame(const Scene& scene, FrameSink& sink) {
    const Box frame = scene.widget.Grown(LINE_FRAME_MARGIN);
    if (DrawingCopy::Drawn(scene.edited))
        Draw_Curve(scene, frame, sink);
    Draw_Controls(scene, frame, sink);
}

} // namespace drawing
