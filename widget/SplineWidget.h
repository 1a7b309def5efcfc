#ifndef WIDGET_SPLINE_WIDGET_H
#define WIDGET_SPLINE_WIDGET_H

/// @file
/// SplineWidget, the FLTK widget that draws and edits one CubicBspline.

#include <FL/Fl_Widget.H>

#include <cstdint>
#include <memory>

#include "curve/CubicBspline.h"

/// @cond INTERNAL
// The widget's drawing rules, kept apart from the toolkit.
namespace drawing {
class DrawingCopy;
class ControlBlocks;
struct DragDamage;
struct LabelMetrics;
} // namespace drawing
/// @endcond

/// Shows one two-coordinate CubicBspline that it does not own and edits it from the mouse and
/// keyboard: the curve as a thick black line, each control point as a small red circle with
/// its index number, and the control polygon.
///
/// Mouse: any button pressed within 10 pixels of a control point drags the nearest one; the
/// drag ends where the button is released.
/// Keys: "r" subdivides the control polygon once, "p" and "l" show or hide the polygon and the
/// numbers, "q" quits: it calls the widget's callback when its owner has set one (see
/// Fl_Widget::callback), and otherwise ends the process at once with status 0.
///
/// The curve is drawn from a refined copy of the edited curve, subdivided until its polygon
/// lies within DRAW_TOLERANCE pixels, one line segment per segment of the copy. The copy is
/// made anew in the first drawing after the curve changed as a whole (a new curve, "r"); a
/// drag updates it at once around the moved point and redraws only its drag damage (see
/// Drag_Bounds). Control-point coordinates are pixels from the widget's top-left corner, and so
/// are the pointer positions it takes from events: the widget picks and drags what it draws
/// wherever it sits in its window.
class SplineWidget : public Fl_Widget {
  public:
    /// The distance, in pixels, that the polygon must come within before the curve is drawn.
    static constexpr float DRAW_TOLERANCE = 0.5f;

    /// A widget at (x, y) of size w by h that shows and edits `s`, with the polygon and the
    /// numbers shown and no point picked. Selects the font of the numbers (Helvetica, 12),
    /// which drawing selects again whenever another font has become current.
    /// @param x     the widget's left edge in its window
    /// @param y     the widget's top edge in its window
    /// @param w     the widget's width
    /// @param h     the widget's height
    /// @param label the toolkit's label, not drawn; kept as a pointer, so it must outlive the
    ///              widget
    /// @param s     the curve to show and edit, not owned (null shows nothing)
    SplineWidget(int x, int y, int w, int h, const char* label, CubicBspline* s);
    /// Releases the drawing copy; the edited curve stays its owner's.
    ~SplineWidget() override;

    /// Shows and edits `s` from now on (null shows nothing), redrawing the whole widget. Call
    /// it again after changing the curve other than through this widget: drags redraw only
    /// what they change, from what the widget knows of the curve.
    /// @param s the curve, not owned; a curve that is not of 2 coordinates shows nothing
    void Set_Spline(CubicBspline* s);

    /// Draws a white background, the curve (when it has 4 points or more) and the control
    /// points over it, clipped to the widget. Makes the drawing copy anew first when the curve
    /// changed as a whole.
    void draw() override;
    /// Picks, drags and releases control points and answers the keys "r", "p", "l" and "q".
    /// @param event the toolkit's event code
    /// @return 1 for an event used (a press, drag of a picked point, release, focus, unfocus
    ///         and the four keys; "q" returns only when it called the callback), 0 for one
    ///         declined
    int handle(int event) override;

    /// The index of the control point nearest to (x, y) that lies strictly closer than 10
    /// pixels, the lowest index on ties; -1 when there is none.
    /// @param x the position's x, in widget coordinates (the curve's)
    /// @param y the position's y, in widget coordinates (the curve's)
    /// @return the index of the point, or -1
    int Nearest_Control(int x, int y) const;

    /// The drag damage of control point `i` as it is now: the rectangle of window pixels that
    /// drawing can change when the point moves, the curve near it, its circle, number and
    /// polygon edges. A drag of the point redraws this rectangle before and after the move,
    /// each cut down to the widget, unless it redraws the whole widget: when the drawing copy
    /// changes its count (every sample of the curve moves) or the rectangle cannot be bounded.
    /// @param i the control point
    /// @param[out] X,Y,W,H the rectangle, in window coordinates
    /// @return false, leaving the rectangle unset, when there is no such point or it cannot be
    ///         bounded simply (its neighbourhood lies far outside the widget)
    bool Drag_Bounds(std::uint16_t i, int& X, int& Y, int& W, int& H) const;

    /// @name Read-only views of the widget's state
    /// @{

    /// @return the edited curve, or null
    const CubicBspline* Spline() const { return spline; }
    /// @return the drawing copy: the edited curve refined to DRAW_TOLERANCE, as of the last
    ///         drawing and the drags since
    const CubicBspline& Refined() const;
    /// @return true when the next drawing makes the drawing copy anew
    bool Refine_Needed() const { return refine_needed; }
    /// @return true while the index numbers are shown ("l" switches)
    bool Show_Labels() const { return show_labels; }
    /// @return true while the control polygon is shown ("p" switches)
    bool Show_Polygon() const { return show_polygon; }
    /// @return the index of the point being dragged, -1 for none
    int Selected() const { return selected; }
    /// @}

  private:
    // Lets the tests read the caches, to check them against values computed from scratch.
    friend class SplineWidgetProbe;

    struct LabelMetricsCache;

    bool Has_Curve() const;
    // Makes the drawing copy and the block bounds anew when the curve changed as a whole.
    void Refine_If_Needed();
    // The numbers' font, selected and measured; measured again only in another graphics
    // driver or font.
    drawing::LabelMetrics Label_Metrics() const;
    int Press(int px, int py);
    int Release(int px, int py);
    // Puts the picked point at (px, py), in widget coordinates; false when none is picked.
    bool Move_Selected(int px, int py);
    // Asks the toolkit to draw what a drag damaged.
    void Apply_Drag_Damage(const drawing::DragDamage& damage);
    int Handle_Key(int key);
    // One subdivision step of the edited curve ("r").
    void Subdivide_Spline();

    CubicBspline* spline; // the edited curve; not owned
    // The drawing copy of `spline` and the bounds of the blocks of `spline`'s points: made anew
    // in the next drawing while refine_needed is set, kept up to date by drags in between.
    std::unique_ptr<drawing::DrawingCopy> copy;
    std::unique_ptr<drawing::ControlBlocks> control_blocks;
    std::unique_ptr<LabelMetricsCache> label_metrics;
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
