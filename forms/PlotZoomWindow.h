// The part of a curve that a zoomed x window shows: the points within the
// window (a thousandth of its width to spare on each side) and, for a line,
// the segments that cross the window's edges, cut at the edges. A curve that
// covers the window is so drawn from edge to edge at any zoom and pan, also
// when no point of it lies within the window.
#pragma once

#include <vector>

struct CurveWindow {
    int first = 0;  // index of the first point drawn
    int count = 0;  // number of points drawn
    // When a segment is cut: the count points drawn, the cut ends moved onto
    // the edges. Empty: the curve's own points from first on.
    std::vector<double> x, y;
};

// The window [visibleMin, visibleMax] over a curve whose x values rise (the
// zoom is allowed only then). Segments are cut only with cutEdges (lines;
// markers stand on data points only) and only between present points (a y
// of +infinity breaks the line). On a logarithmic y scale the cut follows
// the straight line the scale draws between the two points.
CurveWindow ZoomedCurveWindow(const double* x, const double* y, int n, double visibleMin, double visibleMax,
                              bool logY, bool cutEdges);
