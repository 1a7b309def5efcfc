// A plain model of what the editor widget's events do to its curve, its switches and whether it
// has the keyboard focus, written apart from the widget's code on purpose: it shares none of the
// widget's picking, dragging or key handling, only the curve library, so that a fault there
// does not show up in both and cancel out, and the edited curve can be compared with it bit for
// bit. Picking is the tests' own model (PickModel.h), computed otherwise than the widget does.

#ifndef TESTS_E2E_EDIT_MODEL_H
#define TESTS_E2E_EDIT_MODEL_H

#include <cstdint>

#include "curve/CubicBspline.h"

class EditModel {
  public:
    explicit EditModel(const CubicBspline& shown) : curve(shown) {}

    // The widget is given another curve (Set_Spline): a drag under way ends, since its point
    // means nothing in another curve; the next drags move nothing until a press picks again.
    void Show(const CubicBspline& shown) {
        curve = shown;
        picked = -1;
    }
    // The curve's owner changes a point itself, and then calls Set_Spline with the same curve or
    // only redraws the widget: a drag under way goes on.
    void Set_Point(std::uint16_t i, const float (&p)[2]) { curve.Set_Control(p, i); }

    // Pointer events, in widget coordinates: a press on the widget, which takes the keyboard
    // focus, and the drags and release that follow any press (they move a point only after a
    // press on the widget that picked one).
    void Press(int x, int y);
    void Drag(int x, int y);
    void Release(int x, int y);
    // A press on another widget that takes the keyboard focus.
    void Focus_Taken() { focused = false; }
    // A key, which reaches the widget only while it has the focus.
    void Key(char key);

    const CubicBspline& Curve() const { return curve; }
    bool Labels() const { return labels; }
    bool Polygon() const { return polygon; }
    bool Focused() const { return focused; }

    // Whether "r" subdivides `curve`: not when the curve, or its drawing copy one step finer
    // still, would pass the 16-bit count.
    static bool Subdivides(const CubicBspline& curve);

  private:
    // Puts the picked point at (x, y); false when no point of the curve is picked.
    bool Move(int x, int y);
    // One subdivision step, when "r" subdivides the curve.
    void Refine();

    CubicBspline curve;
    int picked = -1;
    // Where the press was, or the last move of the picked point.
    int last_x = 0;
    int last_y = 0;
    bool labels = true;
    bool polygon = true;
    // The host gives the widget the focus when it shows it.
    bool focused = true;
};

#endif
