/*
 * Loads and draws three plain form shapes: rectangles, ellipses or arcs, and polygons or
 * polylines. Each Load reads the shape's fields from a form record in a fixed order and fails when
 * the record head or the reader fails. Each Draw maps form coordinates through the transform and
 * draws with pens and brushes chosen for the shape. It then puts back the pen and brush that were
 * selected before. Each Draw also records the shape's pixel box, widened by 2, as lastPixelBox.
 */
#include "forms/Shapes.h"

#include <algorithm>

namespace {

// The box of two mapped corners in either order.
Rect OrderedBox(Point a, Point b)
{
    // Corners may arrive in any order: (30, 5) and (10, 40) give left 10, top 5, right 30, bottom
    // 40.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect Widened(const Rect& r, int d) { return {r.left - d, r.top - d, r.right + d, r.bottom + d}; }

}  // namespace

bool CxRectangle::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::Rectangle, true))
        return false;
    fillColour = static_cast<COLORREF>(ReadRecordInt(reader));
    frameColour = static_cast<COLORREF>(ReadRecordInt(reader));
    borderStyle = reader.ReadWord();
    filled = reader.ReadWord();
    return FinishLoad(reader);
}

bool CxRectangle::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible)
        return true;
    if (!CanDraw(dc, transform))
        return false;
    const Rect box = OrderedBox(transform->Map(x1, y1), transform->Map(x2, y2));
    const Pen oldPen = dc->CurrentPen();
    const Brush oldBrush = dc->CurrentBrush();
    // The fill is drawn first with no outline, so the frame drawn next lies on top of it.
    if (filled) {
        dc->SelectPen(NullPen());
        dc->SelectBrush(SolidBrush(FormFillColor(fillColour)));
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
    }
    // Border style 4 is a plain one-pixel frame in frameColour with a hollow brush. Every other
    // style goes to DrawBorderStyle.
    if (borderStyle == 4) {
        dc->SelectBrush(NullBrush());
        dc->SelectPen(SolidPen(0, frameColour));
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
    } else {
        DrawBorderStyle(*dc, box, borderStyle);
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    lastPixelBox = Widened(box, 2);
    return true;
}

bool CxEllipse::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (LoadRecordHead(reader, FormObjectType::Ellipse, 4) < 0)
        return false;
    // Eight coordinates: the two box corners, then the start and end points of a partial figure.
    double p[8];
    for (double& v : p)
        v = reader.ReadWord();
    fillColour = static_cast<COLORREF>(ReadRecordInt(reader));
    lineColour = static_cast<COLORREF>(ReadRecordInt(reader));
    reader.ReadWord();  // reserved
    filled = reader.ReadWord();
    partial = reader.ReadWord();
    // The coordinates are stored only when the whole read succeeded.
    if (reader.Failed())
        return false;
    x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
    startX = p[4], startY = p[5], endX = p[6], endY = p[7];
    return FinishLoad(reader);
}

bool CxEllipse::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible)
        return true;
    if (!CanDraw(dc, transform))
        return false;
    const Rect box = OrderedBox(transform->Map(x1, y1), transform->Map(x2, y2));
    const Point start = transform->Map(startX, startY), end = transform->Map(endX, endY);
    const Brush oldBrush = dc->SelectBrush(filled ? SolidBrush(FormFillColor(fillColour)) : NullBrush());
    const Pen oldPen = dc->SelectPen(SolidPen(0, lineColour));
    // A partial figure is a chord when filled and an open arc otherwise. The arc runs between the
    // mapped start and end points.
    if (!partial)
        dc->Ellipse(box.left, box.top, box.right, box.bottom);
    else if (filled)
        dc->Chord(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
    else
        dc->Arc(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    lastPixelBox = Widened(box, 2);
    return true;
}

bool CxPolygon::Load(const FormWord* record)
{
    // pixelPoints is emptied first and sized only after a successful read. Draw refuses to run
    // when its size differs from vertexX.
    pixelPoints.clear();
    FormRecordReader reader(record);
    const int n = LoadRecordHead(reader, FormObjectType::Polygon, -1);
    // A polygon needs at least two vertices.
    if (n < 2)
        return false;
    vertexX.assign(n, 0);
    vertexY.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        vertexX[i] = reader.ReadWord();
        vertexY[i] = reader.ReadWord();
    }
    fillColour = static_cast<COLORREF>(ReadRecordInt(reader));
    lineColour = static_cast<COLORREF>(ReadRecordInt(reader));
    lineWidth = reader.ReadWord();
    closed = reader.ReadWord();
    etched = reader.ReadWord();
    if (reader.Failed())
        return false;
    pixelPoints.assign(n, Point{});
    // The bounding box starts from the first vertex: a fixed start value
    // would stay in the box when every vertex lies beyond it.
    const auto [minX, maxX] = std::minmax_element(vertexX.begin(), vertexX.end());
    const auto [minY, maxY] = std::minmax_element(vertexY.begin(), vertexY.end());
    x1 = *minX, x2 = *maxX, y1 = *minY, y2 = *maxY;
    return FinishLoad(reader);
}

bool CxPolygon::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible)
        return true;
    if (!CanDraw(dc, transform) || pixelPoints.size() != vertexX.size())
        return false;
    for (std::size_t i = 0; i < pixelPoints.size(); ++i)
        pixelPoints[i] = transform->Map(vertexX[i], vertexY[i]);
    // The pixel box starts from the first mapped point and grows over all of them.
    Rect box{pixelPoints[0].x, pixelPoints[0].y, pixelPoints[0].x, pixelPoints[0].y};
    for (const Point& p : pixelPoints)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    lastPixelBox = Widened(box, 2);

    auto figure = [&](const std::vector<Point>& points) {
        if (closed)
            dc->Polygon(points);
        else
            dc->Polyline(points);
    };
    const Pen oldPen = dc->CurrentPen();
    const Brush oldBrush = dc->CurrentBrush();
    // An etched figure ignores line width and fill. It is drawn in grey, then drawn again in white
    // one pixel right and down. The shifted points stay in pixelPoints until the next draw maps
    // them again.
    if (etched) {
        dc->SelectBrush(NullBrush());
        dc->SelectPen(SolidPen(0, 0x808080));
        figure(pixelPoints);
        for (Point& p : pixelPoints)
            p = {p.x + 1, p.y + 1};
        dc->SelectPen(WhitePen());
        figure(pixelPoints);
    } else {
        dc->SelectPen(SolidPen(lineWidth, lineColour));
        // Only a closed figure takes the fill brush; an open polyline leaves the current brush
        // selected.
        if (closed)
            dc->SelectBrush(SolidBrush(FormFillColor(fillColour)));
        figure(pixelPoints);
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    return true;
}
