// Unit tests of the frame model, recorded through a sink of their own: the order of a frame,
// partial frames against whole ones, culling at the edge of what blocks of points and samples
// reach, and lines to far points.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CurveLines.h"
#include "curve/CubicBspline.h"
#include "widget/ControlBlocks.h"
#include "widget/DrawingCopy.h"
#include "widget/FrameModel.h"
#include "widget/SplineWidget.h"

namespace {

using drawing::Box;

// The widget's tolerance, so that the copies are those the widget draws from.
constexpr float TOLERANCE = SplineWidget::DRAW_TOLERANCE;
constexpr drawing::LabelMetrics METRICS{7, 11, 3};

struct Call {
    char op; // 'C' curve pen, 'P' control pen, 'L' line, 'O' circle, 'N' number
    std::vector<int> args;
    std::string text;
    bool operator==(const Call& other) const {
        return op == other.op && args == other.args && text == other.text;
    }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.op << '(';
    for (std::size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    return out << (call.text.empty() ? "" : " \"" + call.text + '"') << ')';
}

std::string Text(const Call& call) {
    std::ostringstream text;
    text << call;
    return text.str();
}

class RecordingSink : public drawing::FrameSink {
  public:
    std::vector<Call> calls;
    void Curve_Pen() override { calls.push_back({'C', {}, {}}); }
    void Control_Pen() override { calls.push_back({'P', {}, {}}); }
    void Line(int x1, int y1, int x2, int y2) override {
        calls.push_back({'L', {x1, y1, x2, y2}, {}});
    }
    void Circle(int x, int y, int size) override { calls.push_back({'O', {x, y, size}, {}}); }
    void Label(const char* text, int x, int y) override { calls.push_back({'N', {x, y}, text}); }
};

// A curve, its drawing copy and its block bounds, as a widget at `widget` would hold them.
struct Drawn {
    CubicBspline curve;
    drawing::DrawingCopy copy{TOLERANCE};
    drawing::ControlBlocks controls;
    Box widget;

    Drawn(CubicBspline edited, Box widget) : curve(std::move(edited)), widget(widget) {
        if (drawing::DrawingCopy::Drawn(curve))
            copy.Make(curve);
        controls.Rebuild(curve);
    }
    std::vector<Call> Frame(const Box& visible, bool labels = true, bool polygon = true) const {
        RecordingSink sink;
        drawing::Draw_Frame(
            drawing::Scene{curve, copy, controls, labels, polygon, METRICS, widget, visible}, sink);
        return sink.calls;
    }
};

CubicBspline Curve_Of(const std::vector<std::pair<float, float>>& points, bool loop = false) {
    CubicBspline curve(2, loop);
    for (const auto& [x, y] : points) {
        const float p[2] = {x, y};
        curve.Append_Control(p);
    }
    return curve;
}

std::string Ops(const std::vector<Call>& calls) {
    std::string ops;
    for (const Call& call : calls)
        ops += call.op;
    return ops;
}

// The pixels a call can paint, with room for the curve's width and the numbers' ink.
Box Paint_Box(const Call& call) {
    const std::vector<int>& a = call.args;
    switch (call.op) {
    case 'L':
        return drawing::Line_Box(a[0], a[1], a[2], a[3], drawing::CURVE_WIDTH);
    case 'O':
        return Box{a[0], a[1], a[0] + a[2], a[1] + a[2]};
    case 'N':
        return drawing::Label_Box(METRICS, std::stoi(call.text), a[0], a[1]);
    default:
        return Box{};
    }
}

// The partial frame under `visible` sends the calls of the whole frame that can touch those
// pixels, in the whole frame's order, every one that paints inside them, and nothing far from
// them.
void Expect_Whole_Frame_Cut_To(const std::vector<Call>& whole, const std::vector<Call>& partial,
                               const Box& visible) {
    std::size_t w = 0;
    for (const Call& call : partial) {
        while (w < whole.size() && !(whole[w] == call))
            ++w;
        ASSERT_LT(w, whole.size()) << "not in the whole frame, in order: " << call;
        ++w;
        if (call.op != 'C' && call.op != 'P') {
            EXPECT_TRUE(Paint_Box(call).Meets(visible.Grown(drawing::CURVE_WIDTH)))
                << "far from what shows: " << call;
        }
    }
    // Every call of the whole frame that paints inside the visible pixels is sent. The
    // partial frame's calls are counted by their text, so that a dense curve's tens of
    // thousands of calls are looked up quickly.
    std::map<std::string, int> rest;
    for (const Call& call : partial)
        ++rest[Text(call)];
    for (const Call& call : whole) {
        const Box box = Paint_Box(call);
        // The box less its room: the curve's width around a line, a pixel of rounding
        // around a circle or a number.
        const int room = call.op == 'L' ? drawing::CURVE_WIDTH : 1;
        // Identical calls paint alike: those that do not show need not be counted off.
        if (box.Empty() || !box.Grown(-room).Meets(visible))
            continue;
        const auto found = rest.find(Text(call));
        if (found != rest.end() && found->second > 0)
            --found->second;
        else
            ADD_FAILURE() << "shows but is not sent: " << call;
    }
}

TEST(FrameModel, AFrameIsTheCurveThenEachPointsCircleNumberAndEdge) {
    const Drawn drawn(Curve_Of({{200, 150}, {200, 450}, {600, 150}, {600, 450}}),
                      Box{0, 0, 799, 599});
    const Box all{0, 0, 799, 599};
    // 35 points of the copy: 32 lines of the curve.
    EXPECT_EQ(Ops(drawn.Frame(all)), "C" + std::string(32, 'L') + "PONONLONLONL");
    EXPECT_EQ(Ops(drawn.Frame(all, false, false)), "C" + std::string(32, 'L') + "POOOO");
    const std::vector<Call> tail = drawn.Frame(all, true, true);
    EXPECT_EQ(tail[34], (Call{'O', {196, 146, 8}, {}}));
    EXPECT_EQ(tail[35], (Call{'N', {196, 146}, "0"}));
    EXPECT_EQ(tail[38], (Call{'L', {200, 150, 200, 450}, {}}));
    // Fewer than 4 points: no curve, and not even its pen.
    EXPECT_EQ(Ops(Drawn(Curve_Of({{1, 2}, {3, 4}}), all).Frame(all)), "PONONL");
}

// Whatever the visible pixels, a frame sends the whole frame's calls that can touch them, in
// the whole frame's order, and nothing far from them: random curves from 4 to 3000 points, open
// and closed, partly outside the widget, under random visible rectangles; and a few of 30000 to
// 65535 points, as only a host hands the widget, whose drawing passes over whole groups of
// blocks of points and of samples.
TEST(FrameModel, APartialFrameIsTheWholeFrameCutToWhatShows) {
    std::mt19937 random(1213);
    std::uniform_int_distribution<int> coin(0, 1), count(4, 3000), spread(-200, 1000),
        corner(-50, 800), side(1, 300), dense(30000, CubicBspline::MAX_CONTROLS);
    constexpr int TRIALS = 60;
    constexpr int DENSE_TRIALS = 4;
    for (int trial = 0; trial < TRIALS + DENSE_TRIALS; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int n = trial >= TRIALS ? dense(random) : trial % 4 == 0 ? count(random) : 4 + trial;
        const bool loop = coin(random) == 1;
        // Made in one go: appending tens of thousands of points one by one is slow.
        std::vector<std::array<float, 2>> points(static_cast<std::size_t>(n));
        std::vector<const float*> pointers;
        float p[2] = {400, 300};
        // Shorter steps on the dense curves, whose groups of blocks then stay together too.
        const float shrink = trial >= TRIALS ? 100.0f : 10.0f;
        for (int i = 0; i < n; ++i) {
            // A random walk, so that blocks of points stay together and some blocks are culled.
            p[0] = std::clamp(p[0] + static_cast<float>(spread(random) - 400) / shrink, -200.0f,
                              1000.0f);
            p[1] = std::clamp(p[1] + static_cast<float>(spread(random) - 400) / shrink, -200.0f,
                              800.0f);
            points[static_cast<std::size_t>(i)] = {p[0], p[1]};
            pointers.push_back(points[static_cast<std::size_t>(i)].data());
        }
        CubicBspline curve(2, static_cast<std::uint16_t>(n), pointers.data(), loop);
        const Drawn drawn(std::move(curve), Box{20, 10, 819, 609});
        const bool labels = coin(random) == 1, polygon = coin(random) == 1;
        const std::vector<Call> whole = drawn.Frame(drawn.widget, labels, polygon);
        const int x = corner(random), y = corner(random);
        // The toolkit's clip lies within the widget.
        const Box& w0 = drawn.widget;
        const Box visible{std::max(x, w0.left), std::max(y, w0.top),
                          std::min(x + side(random), w0.right),
                          std::min(y + side(random), w0.bottom)};
        const std::vector<Call> partial = drawn.Frame(visible, labels, polygon);

        Expect_Whole_Frame_Cut_To(whole, partial, visible);
    }
}

// Drawing passes over blocks, and groups of blocks, of a dense curve by their bounds grown by
// the reach of what they draw: whatever reaches into the visible pixels is still sent. A curve
// of 5000 points along a horizontal line, open, and one along a vertical line, closed, under
// visible strips one pixel wide beside a part of the line, at each distance from it that anything
// drawn reaches, with the numbers and the polygon shown or hidden, and across it at every pixel.
TEST(FrameModel, CullingKeepsWhatReachesIntoTheVisiblePixels) {
    const Box widget{20, 10, 819, 609};
    constexpr int COUNT = 5000;
    constexpr int LINE = 300; // the line's coordinate across it, in the widget
    for (const bool vertical : {false, true}) {
        std::vector<std::array<float, 2>> points(COUNT);
        std::vector<const float*> pointers;
        for (int i = 0; i < COUNT; ++i) {
            // Out along the line and back, so that the closed curve folds onto it too.
            const float along = 100.0f + 500.0f * static_cast<float>(std::min(i, COUNT - i)) /
                                             static_cast<float>(COUNT / 2);
            points[static_cast<std::size_t>(i)] = vertical
                                                      ? std::array<float, 2>{LINE + 0.5f, along}
                                                      : std::array<float, 2>{along, LINE + 0.5f};
            pointers.push_back(points[static_cast<std::size_t>(i)].data());
        }
        const Drawn drawn(CubicBspline(2, COUNT, pointers.data(), vertical), widget);
        for (const bool labels : {false, true}) {
            for (const bool polygon : {false, true}) {
                const std::vector<Call> whole = drawn.Frame(widget, labels, polygon);
                // The line's pixels across the window, and strips on both sides of it as far
                // as a number reaches.
                const int line = (vertical ? widget.left : widget.top) + LINE;
                // Circles and edges reach a few pixels, numbers farther up and right.
                const int from = labels ? -24 : -12;
                const int to = labels ? 40 : 12;
                for (int d = from; d <= to; ++d) {
                    SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") +
                                 (labels ? ", numbers" : "") + (polygon ? ", polygon" : "") +
                                 ", strip at " + std::to_string(d));
                    // Beside a fifth of the line, so that most blocks are passed over.
                    const int low = (vertical ? widget.top : widget.left) + 300;
                    const int high = low + 100;
                    const Box visible = vertical ? Box{line + d, low, line + d, high}
                                                 : Box{low, line + d, high, line + d};
                    Expect_Whole_Frame_Cut_To(whole, drawn.Frame(visible, labels, polygon),
                                              visible);
                }
            }
        }
        // Strips across the line at every pixel along it, so that some start just where a
        // block or a group of blocks does.
        const std::vector<Call> whole = drawn.Frame(widget, false, true);
        const int line = (vertical ? widget.left : widget.top) + LINE;
        const int start = (vertical ? widget.top : widget.left) + 90;
        for (int along = start; along <= start + 520; ++along) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + ", strip across at " +
                         std::to_string(along));
            const Box visible = vertical ? Box{line - 12, along, line + 12, along}
                                         : Box{along, line - 12, along, line + 12};
            Expect_Whole_Frame_Cut_To(whole, drawn.Frame(visible, false, true), visible);
        }
    }
}

// Lines to points far beyond the window system's 16-bit coordinates are sent as their visible
// part, the same in a whole and a partial frame: a line rightwards to x = 40000 still goes
// rightwards.
TEST(FrameModel, LinesToFarPointsAreCutToTheWidget) {
    const Box widget{10, 20, 409, 319};
    for (const auto& [fx, fy] : {std::pair{40000.0f, 150.0f}, std::pair{-70000.0f, 100.0f},
                                 std::pair{200.0f, 1e9f}, std::pair{-3e7f, -3e7f}}) {
        SCOPED_TRACE(std::to_string(fx) + ", " + std::to_string(fy));
        const Drawn drawn(Curve_Of({{100, 100}, {fx, fy}, {300, 250}, {150, 200}}), widget);
        const std::vector<Call> whole = drawn.Frame(widget, false, true);
        std::vector<Call> edges;
        for (std::size_t k = Ops(whole).find('P'); k < whole.size(); ++k)
            if (whole[k].op == 'L')
                edges.push_back(whole[k]);
        // The edges from point 0 to the far point and on to point 2, drawn between the centres
        // of the circles, each shortened to the widget; point 2 to 3 lies inside.
        ASSERT_EQ(edges.size(), 3u);
        const int far_x = widget.left + drawing::Pixel(fx);
        const int far_y = widget.top + drawing::Pixel(fy);
        const std::vector<std::vector<int>> truth = {
            {110, 120, far_x, far_y}, {far_x, far_y, 310, 270}, {310, 270, 160, 220}};
        for (std::size_t e = 0; e < edges.size(); ++e) {
            // Widget-relative, as the helper expects a widget at the origin.
            std::vector<int> got = edges[e].args, line = truth[e];
            for (std::size_t k = 0; k < 4; ++k) {
                got[k] -= k % 2 == 0 ? widget.left : widget.top;
                line[k] -= k % 2 == 0 ? widget.left : widget.top;
            }
            EXPECT_TRUE(Is_Line_Or_Its_Visible_Part(got.data(), line.data(), 400, 300))
                << "edge " << e << ": " << edges[e];
        }
        for (const Call& call : whole) {
            if (call.op == 'L') {
                EXPECT_TRUE(widget.Grown(64).Meets(Paint_Box(call))) << call;
            }
        }
        // A partial frame around the first edge's near end sends the very same piece of it.
        const std::vector<Call> partial = drawn.Frame(Box{100, 110, 120, 130}, false, true);
        EXPECT_NE(std::find(partial.begin(), partial.end(), edges[0]), partial.end());
    }
}

} // namespace
