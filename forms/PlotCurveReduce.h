// Thinning of dense curves before they are drawn. Consecutive points that
// fall into one pixel column draw only vertical strokes in that column, so
// the first, the lowest, the highest and the last of them draw the same
// pixels as all of them. A curve of a million points over a few hundred
// columns keeps a few thousand points this way. Missing points (y of
// +infinity) are kept, as they break the line, and so are all points of
// the last column.
#pragma once

#include <vector>

#include "forms/DrawMapping.h"
#include "platform/DeviceContext.h"

// The indices of the points to keep, ascending.
std::vector<int> ReducedCurveIndices(const Rect& rect, const double* x, const double* y, int count,
                                     const PlotRanges& ranges, bool logX);

// Draws a line through the points like DrawCurve without markers, with the
// kept points only and in short pieces: a wide pen strokes many short paths
// much faster than one long path that overlaps itself in every column.
void DrawDenseCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
                    const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int widthCode);
