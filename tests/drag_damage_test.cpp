// Unit tests of the drag step: the drag damage box of a point, and what one drag changes and
// asks to be drawn again, with the caches it keeps checked against their fresh values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetCaches.h"
#include "curve/CubicBspline.h"
#include "curve_testing.h"
#include "widget/ControlBlocks.h"
#include "widget/DragDamage.h"
#include "widget/DrawingCopy.h"
#include "widget/FrameModel.h"
#include "widget/SplineWidget.h"

namespace {

using drawing::Box;
using drawing::DragDamage;

// The widget's tolerance, so that the copies are those the widget draws from.
constexpr float TOLERANCE = SplineWidget::DRAW_TOLERANCE;
constexpr drawing::LabelMetrics METRICS{7, 11, 3};
constexpr Box WIDGET{10, 20, 809, 619};

// A widget's drawing state without the widget, as after its first whole frame.
struct Editor {
    CubicBspline edited;
    drawing::DrawingCopy copy{TOLERANCE};
    drawing::ControlBlocks controls;

    explicit Editor(CubicBspline curve) : edited(std::move(curve)) {
        if (drawing::DrawingCopy::Drawn(edited))
            copy.Make(edited);
        controls.Rebuild(edited);
    }
    DragDamage Drag(int i, float x, float y, bool stale = false) {
        const float p[2] = {x, y};
        return drawing::Drag_Control(
            drawing::DragTarget{edited, copy, controls, stale, METRICS, WIDGET}, i, p);
    }
    // "" when the copy and the block bounds equal their values computed from scratch.
    std::string Cache_Fault() const {
        if (drawing::DrawingCopy::Drawn(edited)) {
            const std::string fault = Copy_Difference(copy, edited, TOLERANCE);
            if (!fault.empty())
                return fault;
        }
        return Control_Blocks_Difference(controls, edited);
    }
};

// A drag damages the neighbourhood of the point and its number, measured with the metrics it
// is given; there is nothing to bound for a point that does not exist or whose neighbourhood
// reaches far out.
TEST(DragDamage, TheBoxHoldsTheNeighbourhoodAndTheNumber) {
    const CubicBspline curve =
        Make_Curve({{100, 100}, {120, 110}, {140, 90}, {160, 100}, {180, 95}, {200, 100}}, false);
    const std::optional<Box> small = drawing::Drag_Damage_Box(curve, 3, METRICS, 10, 20);
    ASSERT_TRUE(small.has_value());
    // Points 0 to 5 span x 100..200 and y 90..110, drawn at (10, 20), with room for circles.
    EXPECT_LE(small->left, 110 - drawing::CIRCLE_OFFSET);
    EXPECT_GE(small->right, 210 + drawing::CIRCLE_OFFSET);
    EXPECT_LE(small->top, 110 - drawing::CIRCLE_OFFSET);
    EXPECT_GE(small->bottom, 130 + drawing::CIRCLE_OFFSET);
    // A taller font reaches higher above the number's baseline.
    const drawing::LabelMetrics tall{7, 40, 3};
    const std::optional<Box> high = drawing::Drag_Damage_Box(curve, 3, tall, 10, 20);
    ASSERT_TRUE(high.has_value());
    EXPECT_LT(high->top, small->top);

    for (const int i : {-1, 6, 70000})
        EXPECT_FALSE(drawing::Drag_Damage_Box(curve, i, METRICS, 10, 20).has_value()) << i;
    CubicBspline far = curve;
    const float p[2] = {40000, 100};
    far.Set_Control(p, 5);
    EXPECT_FALSE(drawing::Drag_Damage_Box(far, 2, METRICS, 10, 20).has_value());
    EXPECT_TRUE(drawing::Drag_Damage_Box(far, 0, METRICS, 10, 20).has_value());
}

// A wavy run of points across the widget, dense enough that a move is updated around it, or
// as far to the left of it as `shift` says.
CubicBspline Wavy(int count, float shift) {
    CubicBspline curve(2, false);
    for (int i = 0; i < count; ++i) {
        const float x = shift + 50.0f + 700.0f * static_cast<float>(i) / static_cast<float>(count);
        const float p[2] = {x, 300.0f + ((i % 4) < 2 ? 40.0f : -40.0f)};
        curve.Append_Control(p);
    }
    return curve;
}

// The step's answer for each kind of move, and the caches current after every one of them.
TEST(DragDamage, TheStepSaysWhatToDrawAndKeepsTheCachesCurrent) {
    const struct {
        const char* name;
        int count;
        float shift;
        int index;
        float x, y;
        bool stale;
        DragDamage::Extent extent;
        int boxes;
    } cases[] = {
        {"a small move: one box holds the other", 60, 0, 30, 0, 3, false, DragDamage::Extent::BOXES,
         1},
        {"a long move: where it was and where it is", 60, 0, 30, 0, 200, false,
         DragDamage::Extent::BOXES, 2},
        {"partly out of the widget: cut down to it", 60, -700, 59, 0, 200, false,
         DragDamage::Extent::BOXES, 2},
        {"wholly out of the widget: nothing", 60, -2000, 30, 0, 200, false,
         DragDamage::Extent::NOTHING, 0},
        {"far away: not bounded", 60, 0, 30, 0, 50000, false, DragDamage::Extent::WHOLE_WIDGET, 0},
        {"the copy stale: all of it is drawn anew", 60, 0, 30, 0, 3, true,
         DragDamage::Extent::WHOLE_WIDGET, 0},
        {"no such point", 60, 0, 60, 0, 3, false, DragDamage::Extent::NOTHING, 0},
        {"three points: no curve, only the controls", 3, 0, 1, 0, 3, false,
         DragDamage::Extent::BOXES, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Editor editor(Wavy(test.count, test.shift));
        float before[2] = {0, 0};
        if (test.index < test.count)
            editor.edited.C(static_cast<std::uint16_t>(test.index), before);
        const DragDamage damage =
            editor.Drag(test.index, before[0] + test.x, before[1] + test.y, test.stale);
        EXPECT_EQ(damage.extent, test.extent);
        EXPECT_EQ(damage.count, test.boxes);
        for (int k = 0; k < damage.count; ++k) {
            const Box& box = damage.boxes[static_cast<std::size_t>(k)];
            EXPECT_FALSE(box.Empty()) << k;
            EXPECT_TRUE(WIDGET.Holds(box)) << k;
        }
        if (!test.stale) {
            EXPECT_EQ(editor.Cache_Fault(), "");
        }
    }
}

// A move that changes how often the copy is subdivided moves every sample: the whole widget.
TEST(DragDamage, ACopyOfAnotherCountRedrawsTheWholeWidget) {
    Editor editor(Make_Curve(START_POINTS, false));
    const int count = editor.copy.Curve().Num_Controls();
    // Nearly in line with its neighbours, point 1 needs one subdivision step less.
    EXPECT_EQ(editor.Drag(1, 600, 200).extent, DragDamage::Extent::WHOLE_WIDGET);
    EXPECT_NE(editor.copy.Curve().Num_Controls(), count);
    EXPECT_EQ(editor.Cache_Fault(), "");
    // A small move from there keeps the count: boxes again.
    EXPECT_EQ(editor.Drag(1, 601, 201).extent, DragDamage::Extent::BOXES);
    EXPECT_EQ(editor.Cache_Fault(), "");
}

} // namespace
