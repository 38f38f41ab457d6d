/*
 * Draws plot curves, bars, filled shapes, markers, arrows and the picture of a drop-down list on a
 * device context. Curves and bars first map their data through DrawMapping, where a y of +infinity
 * becomes row -1. DrawMappedPoints then either draws markers at the points on row 0 or below it,
 * or breaks the line into runs of such points, which DrawLongPolyline draws in chunks. The
 * routines that select pens or brushes put the old ones back before they return.
 */
#include "forms/DrawPrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/CaptionMarkup.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Markers at the mapped points, or the line broken at missing points.
void DrawMappedPoints(DeviceContext& dc, const Rect& rect, const std::vector<Point>& pts, int markerStyle,
                      const int* markerFlags, int highlightIndex)
{
    const int count = static_cast<int>(pts.size());
    if (markerStyle > 0) {
        // Marker size grows with the plot: a width of 640 gives s = 5, and any width under 256
        // gives 1.
        const int s = std::max(1, (rect.right - rect.left) / 128);
        // The highlighted point gets a marker of twice the size, drawn before its ordinary marker,
        // which then sits on top.
        if (highlightIndex >= 0 && highlightIndex < count && pts[highlightIndex].y >= 0)
            DrawMarker(dc, pts[highlightIndex], markerStyle, 2 * s);
        for (int i = 0; i < count; ++i) {
            if (pts[i].y < 0)
                continue;
            // A flag of 1 turns a square into a circle of twice the size: the style becomes style
            // + flag and the size s times (flag + 1).
            const int flag = markerFlags ? markerFlags[i] : 0;
            DrawMarker(dc, pts[i], markerStyle + flag, s * (flag + 1));
        }
        return;
    }
    // Lines are drawn as runs of points on row 0 or below it; a missing point ends a run, and a
    // run of one point draws nothing.
    int i = 0;
    while (i < count) {
        while (i < count && pts[i].y < 0)
            ++i;
        const int start = i;
        while (i < count && pts[i].y >= 0)
            ++i;
        DrawLongPolyline(dc, pts.data() + start, i - start);
    }
}

std::vector<Point> MapAll(const Rect& rect, const double* x, const double* y, int count, const PlotRanges& r,
                          bool logX, bool logY)
{
    std::vector<Point> pts;
    // A negative count reserves nothing instead of wrapping to a huge size.
    pts.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        pts.push_back({MapXToPixel(rect, r, logX, x[i]), MapYToPixel(rect, r, logY, y[i])});
    return pts;
}

// Bars share everything but their brushes.
void DrawBarsWith(DeviceContext& dc, const Rect& rect, const double* x, const double* y, const COLORREF* colours,
                  COLORREF colour, int count, const PlotRanges& r, bool logX, bool logY, int halfWidth, int offset)
{
    if (count < 2)
        return;
    const Pen oldPen = dc.SelectPen(NullPen());
    const Brush oldBrush = dc.SelectBrush(SolidBrush(colour));
    // Bars stand on the row of 0 (on the bottom of a logarithmic axis).
    const int baseline = logY ? rect.bottom : MapYToPixel(rect, r, false, 0.0);
    for (int i = 0; i < count; ++i) {
        int row = MapYToPixel(rect, r, logY, y[i]);
        // On a logarithmic axis a value under ymin is skipped, since its place would lie below the
        // plot.
        if (logY && y[i] < r.ymin)
            row = -1;
        if (row < 0)
            continue;
        const int column = MapXToPixel(rect, r, logX, x[i]);
        // Each bar's own colour replaces the brush; the brush that was in place before the call is
        // restored after the loop.
        if (colours)
            dc.SelectBrush(SolidBrush(colours[i]));
        // A bar is 2 halfWidth + 1 pixels wide around its column shifted by offset: halfWidth 3
        // and offset 10 at column 100 give 107 to 114.
        const int l = column + offset - halfWidth, rr = column + offset + halfWidth + 1;
        dc.Rectangle(l, row, rr, baseline);
        // Bars below the baseline have their corners reversed; the edge is
        // drawn around the same area in order.
        dc.DrawEdge({l, std::min(row, baseline), rr, std::max(row, baseline)}, EdgeKind::Raised, BF_RECT);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace

Pen CurvePen(int widthCode, COLORREF colour)
{
    switch (widthCode) {
    case -1: return {PenStyle::Dot, 0, colour};
    case -2: return {PenStyle::Dash, 0, colour};
    case -3: return {PenStyle::DashDot, 0, colour};
    default: return {PenStyle::Solid, widthCode, colour};
    }
}

COLORREF LightenedColour(COLORREF c)
{
    // A channel of 100 becomes 228, and one of 200 becomes 255.
    auto lift = [](int ch) { return ch >= 128 ? 255 : ch + 128; };
    return Rgb(lift(RedOf(c)), lift(GreenOf(c)), lift(BlueOf(c)));
}

void DrawCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
               const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int widthCode, int markerStyle,
               const int* markerFlags, int highlightIndex)
{
    if (count < 2)
        return;
    const Pen old = dc.SelectPen(CurvePen(widthCode, colour));
    DrawMappedPoints(dc, rect, MapAll(rect, x, y, count, ranges, logX, logY), markerStyle, markerFlags,
                     highlightIndex);
    dc.SelectPen(old);
}

void DrawSegmentedCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
                        const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int widthCode,
                        int markerStyle, const int* markerFlags, int highlightIndex)
{
    if (count < 1)
        return;
    const Pen old = dc.SelectPen(CurvePen(widthCode, colour));
    int start = 0;
    while (start < count) {
        // An x of +infinity before a piece is skipped; one inside a piece stays in it.
        while (start < count && x[start] == Infinity)
            ++start;
        if (start >= count)
            break;
        int end = start + 1;
        // For x = 1, 2, 3, 3, 4 the pieces are 1, 2, 3 and 3, 4.
        while (end < count && x[end] != x[end - 1])
            ++end;
        const int n = end - start;
        const std::vector<Point> pts = MapAll(rect, x + start, y + start, n, ranges, logX, logY);
        const int* flags = markerFlags ? markerFlags + start : nullptr;
        if (n == 1) {
            // A piece of one point can only be shown as a marker.
            if (markerStyle > 0)
                DrawMappedPoints(dc, rect, pts, markerStyle, flags, highlightIndex - start);
        } else {
            DrawMappedPoints(dc, rect, pts, markerStyle, flags, highlightIndex - start);
        }
        start = end;
    }
    dc.SelectPen(old);
}

void DrawBars(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
              const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int halfWidth, int offset)
{
    DrawBarsWith(dc, rect, x, y, nullptr, colour, count, ranges, logX, logY, halfWidth, offset);
}

void DrawColoredBars(DeviceContext& dc, const Rect& rect, const double* x, const double* y, const COLORREF* colours,
                     int count, const PlotRanges& ranges, bool logX, bool logY, int halfWidth, int offset)
{
    // The first colour is selected up front; with no points, colours is not read.
    DrawBarsWith(dc, rect, x, y, colours, count > 0 ? colours[0] : 0, count, ranges, logX, logY, halfWidth, offset);
}

void DrawFilledCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
                     const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int penWidth)
{
    if (count < 2)
        return;
    // The outline is a lighter shade of the fill colour.
    const Pen oldPen = dc.SelectPen(SolidPen(penWidth, LightenedColour(colour)));
    const Brush oldBrush = dc.SelectBrush(SolidBrush(colour));
    dc.Polygon(MapPointsToPixels(rect, x, y, count, ranges, logX, logY));
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void DrawFilledPolygon(DeviceContext& dc, const Point* points, int count, COLORREF colour, int penWidth,
                       bool hatched)
{
    if (count < 2)
        return;
    const Pen oldPen = dc.SelectPen(SolidPen(penWidth, LightenedColour(colour)));
    const Brush oldBrush =
        dc.SelectBrush(hatched ? Brush{BrushStyle::HatchBDiagonal, colour} : SolidBrush(colour));
    dc.Polygon(std::vector<Point>(points, points + count));
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void DrawPolyline(DeviceContext& dc, const Point* points, int count, COLORREF colour, int penWidth,
                  PenStyle penStyle)
{
    if (count < 1)
        return;
    const Pen old = dc.SelectPen({penStyle, penWidth, colour});
    dc.Polyline(std::vector<Point>(points, points + count));
    dc.SelectPen(old);
}

void DrawMarker(DeviceContext& dc, Point p, int style, int a)
{
    const int x = p.x, y = p.y;
    switch (style) {
    case 1:
        // The box from x - a to x + a + 1 is 2a + 1 pixels wide and centred on the point; circles
        // use the same box.
        dc.Rectangle(x - a, y - a, x + a + 1, y + a + 1);
        break;
    case 2:
        dc.Ellipse(x - a, y - a, x + a + 1, y + a + 1);
        break;
    case 3:
        dc.MoveTo(x - a, y);
        dc.LineTo(x + a, y);
        dc.MoveTo(x, y - a);
        dc.LineTo(x, y + a);
        break;
    case 4:
        dc.MoveTo(x - a, y - a);
        dc.LineTo(x + a, y + a);
        dc.MoveTo(x - a, y + a);
        dc.LineTo(x + a, y - a);
        break;
    default:
        // The default draws a T: a bar across the top and a stem down through the point.
        dc.MoveTo(x - a, y - a);
        dc.LineTo(x + a, y - a);
        dc.MoveTo(x, y - a);
        dc.LineTo(x, y + a);
        break;
    }
}

void DrawArrowHead(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0, dy = y1 - y0;
    // The base corners lie a third of the arrow's vector to either side of (x0, y0): for an arrow
    // from (0, 0) to (9, 0) they are (0, -3) and (0, 3).
    dc.Polygon({{x1, y1}, {x0 + dy / 3, y0 - dx / 3}, {x0 - dy / 3, y0 + dx / 3}});
}

void DrawLabelledArrow(DeviceContext& dc, int x0, int y0, int x1, int y1, int size, const std::string& label)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A line under a pixel long gives the head no direction, so nothing is drawn.
    if (length < 1)
        return;
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
    // The head is int(0.1 size + 1) pixels long along the line, so size 30 gives 4; t is that
    // length as a fraction of the line.
    const double t = static_cast<int>(size * 0.1 + 1) / length;
    DrawArrowHead(dc, x1 - static_cast<int>(t * dx + 0.5), y1 - static_cast<int>(t * dy + 0.5), x1, y1);
    const Size ext = dc.GetTextExtent(label);
    // The label is centred on the arrow's midpoint.
    dc.TextOut(static_cast<int>((x0 + x1 - ext.cx) * 0.5), static_cast<int>((y0 + y1 - ext.cy) * 0.5), label);
}

void DrawLongPolyline(DeviceContext& dc, const Point* points, int count)
{
    if (count < 2)
        return;
    constexpr int chunk = 256;
    // Start advances by 255, so each chunk begins at the last point of the one before: 600 points
    // give chunks 0-255, 255-510 and 510-599.
    for (int start = 0; start < count - 1; start += chunk - 1) {
        const int n = std::min(chunk, count - start);
        dc.Polyline(std::vector<Point>(points + start, points + start + n));
    }
}

void DrawComboBoxImage(DeviceContext& dc, const Rect& box, const std::string& text, int faceIndex, int weightIndex,
                       int italic, COLORREF textColour, COLORREF fieldColour, COLORREF buttonColour, int alignment)
{
    dc.SetTextColor(textColour);
    const Pen oldPen = dc.SelectPen(NullPen());
    const Brush oldBrush = dc.SelectBrush(SolidBrush(fieldColour));
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    dc.DrawEdge(box, EdgeKind::Sunken, BF_RECT);

    // The button's left edge lies one field height in from the right; it is inset 2 pixels from
    // the top, bottom and right.
    const int side = box.bottom - box.top;
    const Rect button{box.right - side, box.top + 2, box.right - 2, box.bottom - 2};
    dc.SelectBrush(SolidBrush(buttonColour));
    dc.Rectangle(button.left, button.top, button.right, button.bottom);
    dc.DrawEdge(button, EdgeKind::Raised, BF_RECT);

    // The arrow points down: h is a quarter of the button width, and the arrow's top edge is 2h
    // wide.
    const int h = (button.right - button.left) / 4;
    const int c = (button.left + button.right) / 2, m = (button.top + button.bottom) / 2;
    dc.SelectBrush(BlackBrush());
    dc.SelectPen(BlackPen());
    dc.Polygon({{c - h, m - h / 2}, {c + h, m - h / 2}, {c, m + h / 2 + 1}});
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);

    // The text colour and the transparent background mode stay set after return.
    dc.SetBkMode(BackgroundMode::Transparent);
    // The text fills the field inside a 3-pixel margin, up to just left of the button.
    DrawTextInRect(dc, {box.left + 3, box.top + 3, button.left - 1, box.bottom - 3}, text, faceIndex, weightIndex,
                   italic, alignment);
}
