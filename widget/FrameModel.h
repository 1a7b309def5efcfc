#ifndef WIDGET_FRAME_MODEL_H
#define WIDGET_FRAME_MODEL_H

// What a frame of the editor draws, free of any toolkit: the curve as a thick polyline through
// its drawing copy's samples, then each control point's circle, label and polygon edge, sent in
// that order to a sink, leaving out what cannot show.

#include "curve/CubicBspline.h"
#include "widget/ControlBlocks.h"
#include "widget/DrawingCopy.h"
#include "widget/PointDrawing.h"

namespace drawing {

// Receives a frame's drawing, in order. Coordinates are pixels of the window.
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // The curve's lines follow: black, CURVE_WIDTH wide.
    virtual void Curve_Pen() = 0;
    // The control points follow: red, lines one pixel wide.
    virtual void Control_Pen() = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // The outline of the circle in the square of side `size` at (x, y).
    virtual void Circle(int x, int y, int size) = 0;
    // A control point's label, its index number, with the left end of its baseline at (x, y).
    virtual void Label(const char* text, int x, int y) = 0;
};

// Everything a frame is drawn from.
struct Scene {
    const CubicBspline& edited;    // two coordinates per point
    const DrawingCopy& copy;       // up to date with `edited` when that is drawn
    const ControlBlocks& controls; // up to date with `edited`: a bound for every block
    bool labels;                   // draw the labels (index numbers)
    bool polygon;                  // draw the control polygon
    LabelMetrics metrics;          // of the font the labels are drawn in
    Box widget;                    // the widget's pixels; the curve's origin is its top-left corner
    Box visible;                   // the pixels to draw; what lies wholly outside them is left out
};

// Sends the frame of `scene` to `sink`: the curve when it is drawn (DrawingCopy::Drawn), then the
// control points over it.
void Draw_Frame(const Scene& scene, FrameSink& sink);

} // namespace drawing

#endif
