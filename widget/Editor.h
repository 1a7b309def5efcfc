#ifndef WIDGET_EDITOR_H
#define WIDGET_EDITOR_H

// The editor, free of any toolkit: the edited curve, its drawing copy and the bounds of its
// blocks of control points, whether the copy must be made anew, the picked point and the
// polygon and label switches. It picks, presses, drags, releases, takes the keys "r", "p", "l"
// and "q" and a new curve, and answers each with what to draw again and what changed for the
// editor's owner. The widget hands toolkit events in and the answers on to the toolkit.

#include <cstdint>
#include <functional>

#include "curve/CubicBspline.h"
#include "widget/ControlBlocks.h"
#include "widget/DragDamage.h"
#include "widget/DrawingCopy.h"
#include "widget/FrameModel.h"
#include "widget/PointDrawing.h"

namespace drawing {

// What an event did.
struct Answer {
    bool used = false;       // the event was the editor's: a press, a drag of a picked point, a
                             // release, one of the four keys
    DragDamage redraw;       // what to draw again
    bool moved = false;      // the picked point moved
    bool released = false;   // a press ended
    bool drag_moved = false; // with `released`: the drag that ended moved its point
    bool subdivided = false; // "r" subdivided the curve
    bool quit = false;       // "q"
};

// Where the editor is drawn: what a drag needs to bound what it changes.
struct Placement {
    LabelMetrics metrics; // of the font the labels are drawn in
    Box widget;           // the widget's pixels; the curve's origin is its top-left corner
};
// Gives the placement when a move needs it: measuring the labels' font costs toolkit calls,
// which drags that move nothing need not make.
using Place = std::function<Placement()>;

class Editor {
  public:
    // An editor of `spline` (not owned; null edits nothing), with the polygon and the labels
    // shown, no point picked and the drawing copy to be made, refined to `tolerance`.
    Editor(CubicBspline* spline, float tolerance);

    // Edits `s` from now on. Another curve, or none, ends a drag in progress: the picked index
    // means nothing in it. The whole widget is to be drawn again.
    void Set_Spline(CubicBspline* s);

    // Pointer events, in the curve's coordinates (pixels from the widget's corner). A release
    // at (x, y) is Last_Move(x, y) and then Release(): the owner hears of the move while the
    // point is still picked.
    Answer Press(int x, int y);
    Answer Drag(int x, int y, const Place& place);
    Answer Last_Move(int x, int y, const Place& place);
    Answer Release();
    // A key, as the toolkit's key code: "r", "p", "l" and "q" are used, any other is not.
    Answer Key(int key);

    // The index of the control point nearest to (x, y) that lies strictly closer than 10
    // pixels, the lowest index on ties; -1 when there is none.
    int Nearest_Control(int x, int y) const;

    // Makes the drawing copy and the block bounds anew when the curve changed as a whole, or
    // other than through this editor, since they were made. Call before drawing.
    void Bring_Up_To_Date();
    // What a frame is drawn from: the curve, when there is one to draw, and the switches.
    // Call Bring_Up_To_Date first.
    Scene Frame(const Placement& placement, const Box& visible) const;

    // The edited curve when it is one of (x, y) points, else null: nothing else is drawn or
    // edited.
    const CubicBspline* Drawn_Spline() const;
    const CubicBspline* Spline() const { return spline; }
    const DrawingCopy& Refined() const { return refined; }
    const ControlBlocks& Control_Blocks() const { return control_blocks; }
    bool Refine_Needed() const;
    bool Show_Labels() const { return show_labels; }
    bool Show_Polygon() const { return show_polygon; }
    int Selected() const { return selected; }

  private:
    // What a move of the picked point did.
    enum class Move { NO_POINT, SAME_PLACE, MOVED };

    // Puts the picked point at (x, y) and updates the copy and the block bounds around it.
    Move Move_Selected(int x, int y, const Place& place, DragDamage& redraw);
    // Notes that the copy must be made anew when the curve changed since it was made.
    void Notice_Outside_Change();
    // One subdivision step of the edited curve ("r"); false when refused at the count limit.
    bool Subdivide_Spline();

    CubicBspline* spline; // the edited curve; not owned
    DrawingCopy refined;  // made from `spline` unless refine_needed
    ControlBlocks control_blocks;
    bool refine_needed = true;
    // The curve's revision that the copy and the block bounds were last brought up to date
    // with, and that the editor's own edits left.
    std::uint64_t seen_revision = 0;
    bool show_labels = true;
    bool show_polygon = true;
    int selected = -1;       // the control point being dragged, -1 for none
    bool drag_moved = false; // the drag under way has moved its point
    // The pointer position of the press or of the last move of the picked point.
    int last_x = 0;
    int last_y = 0;
};

} // namespace drawing

#endif
