#ifndef WIDGET_SPLINE_WIDGET_H
#define WIDGET_SPLINE_WIDGET_H

/// @file
/// SplineWidget, the FLTK widget that draws and edits one CubicBspline.

#include <FL/Fl_Widget.H>

#include <cstdint>
#include <memory>

#include "curve/CubicBspline.h"

/// @cond INTERNAL
// The editor and its drawing rules, kept apart from the toolkit.
namespace drawing {
class Editor;
struct Answer;
struct LabelMetrics;
struct Placement;
} // namespace drawing
/// @endcond

/// Shows one two-coordinate CubicBspline that it does not own and edits it from the mouse and
/// keyboard: the curve as a thick black line, each control point as a small red circle with
/// its index number, and the control polygon.
///
/// Mouse: any button pressed within 10 pixels of a control point drags the nearest one; the
/// drag ends where the button is released. A press anywhere on the widget also takes the
/// keyboard focus (unless clear_visible_focus() was called, as for any FLTK widget), since the
/// keys reach only the widget that has it.
/// Keys: "r" subdivides the control polygon once, "p" and "l" show or hide the polygon and the
/// numbers, "q" quits: it calls the widget's callback when its owner has set one (see
/// Fl_Widget::callback), and otherwise ends the process at once with status 0.
///
/// The callback: the widget calls it for the user's edits as when() says, and for "q";
/// Callback_Reason() tells why. "p" and "l" change only what is shown, not the curve, and call
/// nothing:
/// - Reason::MOVED, under FL_WHEN_CHANGED: a drag moved its point (once per move);
/// - Reason::RELEASED, under FL_WHEN_RELEASE (the toolkit's default): the button was released
///   after a drag that moved a point, or after any press under FL_WHEN_RELEASE_ALWAYS;
/// - Reason::REFINED, under FL_WHEN_CHANGED or FL_WHEN_RELEASE: "r" subdivided the curve (a
///   key is a change and its end at once, so it calls once);
/// - Reason::QUIT: "q", under any when() but FL_WHEN_NEVER, which leaves "q" unused.
/// Each edit sets changed(), as FLTK widgets do: it is set inside the callback, the toolkit
/// clears it when the callback returns, and a host that is not called for an edit (under
/// FL_WHEN_NEVER, say) finds it set until it clears it.
///
/// The curve: the widget keeps a copy refined for drawing, and notices a change made to the
/// curve elsewhere (by its owner, or by another widget showing the same curve) by its
/// CubicBspline::Revision(). A curve may be shown by several widgets at once; after changing
/// it other than through a widget, call redraw() on each widget that shows it (Set_Spline()
/// with the same curve does that too). The curve must outlive the widget, or be replaced
/// first with Set_Spline(nullptr).
///
/// Drawing leaves the toolkit's clip and line style as it found them; like FLTK's own widgets,
/// it leaves its own colour and font current. It draws no focus box.
///
/// The curve is drawn from a refined copy of the edited curve, subdivided until its polygon
/// lies within DRAW_TOLERANCE pixels, one line segment per segment of the copy. The copy is
/// made anew in the first drawing after the curve changed as a whole (a new curve, "r", a
/// change made elsewhere); a drag brings it up to date at once, around the moved point where it
/// can, and redraws only its drag damage (see Drag_Bounds), or the whole widget while the copy
/// is out of date or the curve changed elsewhere since the last drawing, at any count of
/// points. Control-point coordinates are pixels from the widget's top-left corner, and so are
/// the pointer positions it takes from events: the widget picks and drags what it draws
/// wherever it sits in its window.
class SplineWidget : public Fl_Widget {
  public:
    /// The distance, in pixels, that the polygon must come within before the curve is drawn.
    static constexpr float DRAW_TOLERANCE = 0.5f;

    /// Why the widget called its callback (see Callback_Reason()).
    enum class Reason {
        NONE,     ///< not in a call of the callback
        MOVED,    ///< a drag moved the picked point (FL_WHEN_CHANGED)
        RELEASED, ///< the button was released, ending a drag (FL_WHEN_RELEASE)
        REFINED,  ///< "r" subdivided the curve (FL_WHEN_CHANGED or FL_WHEN_RELEASE)
        QUIT      ///< "q" was pressed
    };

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

    /// Shows and edits `s` from now on (null shows nothing), redrawing the whole widget.
    /// Another curve, or none, ends a drag in progress: nothing moves until the next press.
    /// The same curve again keeps the drag, and only redraws (see the class's notes on the
    /// curve).
    /// @param s the curve, not owned; a curve that is not of 2 coordinates shows nothing
    void Set_Spline(CubicBspline* s);

    /// Draws a white background, the curve (from 4 points on) and the control
    /// points over it, clipped to the widget. Makes the drawing copy anew first when the curve
    /// changed as a whole.
    void draw() override;
    /// Picks, drags and releases control points, takes the focus on a press and answers the
    /// keys "r", "p", "l" and "q", calling the callback as the class's notes say.
    /// @param event the toolkit's event code
    /// @return 1 for an event used (a press, drag of a picked point, release, focus, unfocus
    ///         and the four keys; "q" returns only when it called the callback), 0 for one
    ///         declined ("q" too under FL_WHEN_NEVER with a callback set)
    int handle(int event) override;

    /// Why the callback is being called: valid inside the callback, Reason::NONE elsewhere. A
    /// callback that lets the toolkit run may be called again inside itself for another event;
    /// once that inner call returns, this is the outer call's reason again.
    /// @return the reason of the call under way
    Reason Callback_Reason() const { return callback_reason; }

    /// The index of the control point nearest to (x, y) that lies strictly closer than 10
    /// pixels, the lowest index on ties; -1 when there is none.
    /// @param x the position's x, in widget coordinates (the curve's)
    /// @param y the position's y, in widget coordinates (the curve's)
    /// @return the index of the point, or -1
    int Nearest_Control(int x, int y) const;

    /// The drag damage of control point `i` as it is now: the rectangle of window pixels that
    /// drawing can change when the point moves, the curve near it, its circle, number and
    /// polygon edges. A drag of the point redraws this rectangle before and after the move,
    /// each cut down to the widget, unless it redraws the whole widget: after "r", a new curve
    /// or a change made elsewhere, until the next drawing (the drawing copy is out of date,
    /// and a change made elsewhere may lie anywhere, also where no curve is drawn), when the
    /// copy changes its count (every sample of the curve moves) or the rectangle cannot be
    /// bounded.
    /// @param i the control point
    /// @param[out] X,Y,W,H the rectangle, in window coordinates
    /// @return false, leaving the rectangle unset, when there is no such point or it cannot be
    ///         bounded simply (its neighbourhood lies far outside the widget)
    bool Drag_Bounds(std::uint16_t i, int& X, int& Y, int& W, int& H) const;

    /// @name Read-only views of the widget's state
    /// @{

    /// @return the edited curve, or null
    const CubicBspline* Spline() const;
    /// @return the drawing copy: the edited curve refined to DRAW_TOLERANCE, as of the last
    ///         drawing and the drags since
    const CubicBspline& Refined() const;
    /// @return true when the next drawing makes the drawing copy anew: the curve changed as a
    ///         whole, or other than through this widget, since the copy was made
    bool Refine_Needed() const;
    /// @return true while the index numbers are shown ("l" switches)
    bool Show_Labels() const;
    /// @return true while the control polygon is shown ("p" switches)
    bool Show_Polygon() const;
    /// @return the index of the point being dragged, -1 for none
    int Selected() const;
    /// @}

  private:
    // Lets the tests read the caches, to check them against values computed from scratch.
    friend class SplineWidgetProbe;

    struct LabelMetricsCache;

    // The labels' font, selected and measured; measured again only in another graphics
    // driver or font.
    drawing::LabelMetrics Label_Metrics() const;
    // Where the editor is drawn, for a drag to bound what it changes.
    drawing::Placement Placement() const;
    // Hands an event's answer on to the toolkit: the redraw, then the callbacks that when()
    // asks for. False when a callback deleted the widget, which must then not be touched.
    bool Apply(const drawing::Answer& answer);
    // "q": the callback, or the end of the process when the owner set none.
    int Quit();
    // Calls the callback with `reason`; false when the callback deleted the widget, which
    // must then not be touched.
    bool Notify(Reason reason);

    std::unique_ptr<drawing::Editor> editor;
    std::unique_ptr<LabelMetricsCache> label_metrics;
    Reason callback_reason;
};

#endif
