// The editor driven directly, with no toolkit: what each event answers (used or not, what to
// draw again, what changed for the owner), and the drawing copy it keeps, checked against one
// made anew.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetCaches.h"
#include "curve_testing.h"
#include "widget/Editor.h"

namespace {

using drawing::Answer;
using drawing::DragDamage;
using Extent = drawing::DragDamage::Extent;

constexpr float TOLERANCE = SplineWidget::DRAW_TOLERANCE;
constexpr drawing::Placement PLACEMENT{{7, 11, 3}, {0, 0, 799, 599}};
const drawing::Place PLACE = [] { return PLACEMENT; };

// What an answer says, in one comparable line.
std::string Said(const Answer& answer) {
    std::string said = answer.used ? "used" : "declined";
    const char* const extents[] = {"", " boxes", " whole"};
    said += extents[static_cast<int>(answer.redraw.extent)];
    if (answer.moved)
        said += " moved";
    if (answer.released)
        said += answer.drag_moved ? " released-after-move" : " released";
    if (answer.subdivided)
        said += " subdivided";
    if (answer.quit)
        said += " quit";
    return said;
}

struct Step {
    const char* what;
    Answer (*event)(drawing::Editor& editor);
    const char* said;
};

TEST(Editor, EachEventAnswersWhatToDrawAndWhatChanged) {
    // The copy is made before the first drag, as the first drawing makes it.
    const Step steps[] = {
        {"press on point 3", [](drawing::Editor& e) { return e.Press(603, 452); }, "used"},
        {"drag to where it is",
         [](drawing::Editor& e) {
             e.Bring_Up_To_Date();
             return e.Drag(600, 450, PLACE);
         },
         "used"},
        {"drag", [](drawing::Editor& e) { return e.Drag(590, 440, PLACE); }, "used boxes moved"},
        {"the release's move, where the drag left it",
         [](drawing::Editor& e) { return e.Last_Move(590, 440, PLACE); }, "used"},
        {"release", [](drawing::Editor& e) { return e.Release(); }, "used released-after-move"},
        {"drag with no press", [](drawing::Editor& e) { return e.Drag(10, 10, PLACE); },
         "declined"},
        {"press on no point", [](drawing::Editor& e) { return e.Press(50, 50); }, "used"},
        {"release", [](drawing::Editor& e) { return e.Release(); }, "used released"},
        {"r", [](drawing::Editor& e) { return e.Key('r'); }, "used whole subdivided"},
        {"p", [](drawing::Editor& e) { return e.Key('p'); }, "used whole"},
        {"l", [](drawing::Editor& e) { return e.Key('l'); }, "used whole"},
        {"q", [](drawing::Editor& e) { return e.Key('q'); }, "used quit"},
        {"another key", [](drawing::Editor& e) { return e.Key('x'); }, "declined"},
    };
    CubicBspline curve = Make_Curve(START_POINTS, false);
    drawing::Editor editor(&curve, TOLERANCE);
    for (const Step& step : steps)
        EXPECT_EQ(Said(step.event(editor)), step.said) << step.what;
    EXPECT_EQ(curve.Num_Controls(), 5);
    EXPECT_FALSE(editor.Show_Polygon());
    EXPECT_FALSE(editor.Show_Labels());
    EXPECT_TRUE(editor.Refine_Needed());
}

// On a curve whose copy is updated around a moved point, a drag redraws only its drag damage,
// and the copy and the block bounds equal those made anew; the next drawing makes nothing.
TEST(Editor, ADragOnACurrentCopyRedrawsItsDamageAndKeepsTheCachesRight) {
    CubicBspline curve = Make_Curve(START_POINTS, false);
    for (int k = 0; k < 5; ++k)
        curve.Refine(&curve);
    drawing::Editor editor(&curve, TOLERANCE);
    editor.Bring_Up_To_Date();
    float p[2];
    curve.C(17, p);
    editor.Press(static_cast<int>(p[0]), static_cast<int>(p[1]));
    const Answer answer =
        editor.Drag(static_cast<int>(p[0]) + 3, static_cast<int>(p[1]) - 2, PLACE);
    EXPECT_EQ(Said(answer), "used boxes moved");
    EXPECT_FALSE(editor.Refine_Needed());
    EXPECT_EQ(Copy_Difference(editor.Refined(), curve, TOLERANCE), "");
}

// The labels' font is measured only for a move: drags that move nothing, and drags with no
// point picked, ask for no placement.
TEST(Editor, OnlyAMoveAsksWhereTheEditorIsDrawn) {
    CubicBspline curve = Make_Curve(START_POINTS, false);
    drawing::Editor editor(&curve, TOLERANCE);
    editor.Bring_Up_To_Date();
    int asked = 0;
    const drawing::Place counted = [&asked] {
        ++asked;
        return PLACEMENT;
    };
    editor.Drag(600, 450, counted);
    editor.Press(600, 450);
    editor.Drag(600, 450, counted);
    editor.Last_Move(600, 450, counted);
    EXPECT_EQ(asked, 0);
    editor.Drag(601, 450, counted);
    EXPECT_EQ(asked, 1);
}

} // namespace
