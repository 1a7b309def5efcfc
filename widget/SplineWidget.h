#ifndef WIDGET_SPLINE_WIDGET_H
#define WIDGET_SPLINE_WIDGET_H

#include <FL/Fl_Widget.H>

#include "curve/CubicBspline.h"

// Shows one two-coordinate CubicBspline that it does not own and edits it from the mouse and
// keyboard: the curve as a thick black line, each control point as a small red circle with
// its index number, and the control polygon.
//
// Mouse: any button pressed within 10 pixels of a control point drags the nearest one; it ends
// where the button is released. Pointer positions are taken relative to the widget, so the
// widget picks what it draws wherever it sits in its window.
// Keys: "r" subdivides the control polygon once, "p" and "l" show or hide the polygon and the
// numbers, "q" ends the program.
class SplineWidget : public Fl_Widget {
  public:
    // The distance, in pixels, that the polygon must come within before the curve is drawn.
    static constexpr float DRAW_TOLERANCE = 0.5f;

    SplineWidget(int x, int y, int w, int h, const char* label, CubicBspline* s);
    ~SplineWidget() override;

    // Shows and edits `s` from now on (null shows nothing).
    void Set_Spline(CubicBspline* s);

    void draw() override;
    int handle(int event) override;

    // The index of the control point nearest to (x, y), in widget coordinates, that lies
    // strictly closer than 10 pixels, the lowest index on ties; -1 when there is none.
    int Nearest_Control(int x, int y) const;

    // Read-only views of the widget's state.
    const CubicBspline* Spline() const { return spline; }
    const CubicBspline& Refined() const { return refined; }
    bool Refine_Needed() const { return refine_needed; }
    bool Show_Labels() const { return show_labels; }
    bool Show_Polygon() const { return show_polygon; }
    int Selected() const { return selected; }

  private:
    bool Has_Curve() const;
    void Draw_Curve();
    void Draw_Controls() const;
    int Press(int px, int py);
    int Release(int px, int py);
    // Puts the picked point at (px, py), in widget coordinates; false when none is picked.
    bool Move_Selected(int px, int py);
    int Handle_Key(int key);
    void Refine_Spline();

    CubicBspline* spline; // the edited curve; not owned
    CubicBspline refined; // the drawing copy of `spline`, rebuilt when refine_needed is set
    bool refine_needed;
    bool show_labels;
    bool show_polygon;
    int selected; // the control point being dragged, -1 for none
    // The pointer position, in widget coordinates, of the press or of the last move of the
    // picked point.
    int last_x;
    int last_y;
};

#endif
