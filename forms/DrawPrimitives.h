// Drawing routines of plots and form objects. Each draws with the device
// context's state as the caller left it, except the pens and brushes it
// makes itself, which it selects and deselects again before it returns.
#pragma once

#include <string>

#include "forms/DrawMapping.h"
#include "platform/DeviceContext.h"

// Width code of a curve: -1 dotted, -2 dashed, -3 dash-dotted, any other
// value a solid line of that width.
Pen CurvePen(int widthCode, COLORREF colour);
// Each channel becomes 255 when it is 128 or more, else the channel + 128.
COLORREF LightenedColour(COLORREF c);

// A curve through the points; y = +infinity marks a missing point. A marker
// style above 0 draws markers only (1 square, 2 circle, 3 plus, 4 cross,
// others a T); markerFlags (may be null) enlarge single markers and shift
// their style; the point at highlightIndex gets a double-size marker.
void DrawCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
               const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int widthCode, int markerStyle,
               const int* markerFlags, int highlightIndex);
// A curve in pieces: a piece ends before a point whose x equals the x of the
// point before it.
void DrawSegmentedCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
                        const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int widthCode,
                        int markerStyle, const int* markerFlags, int highlightIndex);
void DrawBars(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
              const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int halfWidth, int offset);
void DrawColoredBars(DeviceContext& dc, const Rect& rect, const double* x, const double* y, const COLORREF* colours,
                     int count, const PlotRanges& ranges, bool logX, bool logY, int halfWidth, int offset);
void DrawFilledCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
                     const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int penWidth);
void DrawFilledPolygon(DeviceContext& dc, const Point* points, int count, COLORREF colour, int penWidth,
                       bool hatched);
void DrawPolyline(DeviceContext& dc, const Point* points, int count, COLORREF colour, int penWidth,
                  PenStyle penStyle);
void DrawMarker(DeviceContext& dc, Point p, int style, int size);
void DrawArrowHead(DeviceContext& dc, int x0, int y0, int x1, int y1);
void DrawLabelledArrow(DeviceContext& dc, int x0, int y0, int x1, int y1, int size, const std::string& label);
// Successive polylines of at most 256 points, each starting at the last
// point of the one before.
void DrawLongPolyline(DeviceContext& dc, const Point* points, int count);
// The picture of a drop-down list for printing: field, button with its
// arrow, and the text. This platform has no string resources, so the text
// is always given as text.
void DrawComboBoxImage(DeviceContext& dc, const Rect& box, const std::string& text, int faceIndex, int weightIndex,
                       int italic, COLORREF textColour, COLORREF fieldColour, COLORREF buttonColour, int alignment);
