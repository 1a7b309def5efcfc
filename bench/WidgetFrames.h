#ifndef BENCH_WIDGET_FRAMES_H
#define BENCH_WIDGET_FRAMES_H

// The real SplineWidget driven through frames as the toolkit drives it, without a display: a
// press on a control point, drag events, and draw() under the region that each event damaged,
// into a stand-in graphics driver that keeps the clip as the real driver does.

#include <cstdint>

#include "tests/StandInDriver.h"
#include "widget/SplineWidget.h"

// Where a drag starts: the control point that a press at (x, y) picks.
struct DragStart {
    int index;
    int x;
    int y;
};
// Presses the widget on its middle control point, which it then drags.
DragStart Press_Middle(SplineWidget& widget);
// The pointer's x in drag frame `frame` (from 0): one pixel right of the press in even frames,
// back on it in odd ones, so the curve stays where it is however many frames run.
int Drag_X(const DragStart& start, std::int64_t frame);

// A frame after its drag event: drawn under the region that the drag damaged, as the toolkit
// draws it, or drawn whole, as after an exposure.
enum class FrameKind { DRAG, FULL };

// The first frame of a widget just made: all of it, as when its window is shown.
void First_Frame(SplineWidget& widget, StandInDriver& driver);
// One frame: the drag event of point `index` to (x, y), then draw() under the region that the
// event damaged (or the whole widget), then the damage cleared. Returns the region.
ClipRegion Widget_Frame(SplineWidget& widget, StandInDriver& driver, int index, int x, int y,
                        FrameKind kind);

#endif
