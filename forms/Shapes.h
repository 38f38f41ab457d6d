// Passive shapes that decorate a form: rectangles, ellipses (whole, or a
// chord or an open outline segment between two radial points) and polygons
// or polylines, plain or etched. Each draw leaves the last pixel box 2
// pixels larger than the shape on every side, so that an erasing redraw
// covers edges and pen widths.
#pragma once

#include <vector>

#include "forms/FormObject.h"

class CxRectangle : public CxObject {
public:
    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    COLORREF fillColour = 0;
    COLORREF frameColour = 0;
    int filled = 0;
    int borderStyle = 0;  // 0-3 edges, 4 a one-pixel frame, others no outline
};

class CxEllipse : public CxObject {
public:
    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    COLORREF fillColour = 0;
    COLORREF lineColour = 0;
    int filled = 0;
    int partial = 0;  // a chord (filled) or an outline segment, start to end
    double startX = 0, startY = 0, endX = 0, endY = 0;  // radial points, form units
};

class CxPolygon : public CxObject {
public:
    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    // Fill and line colour both; shown at the next draw.
    void SetColor(COLORREF colour) override { fillColour = lineColour = colour; }

    COLORREF fillColour = 0;
    COLORREF lineColour = 0;
    int lineWidth = 0;  // pixels, also on a printer
    int closed = 0;     // 1 polygon, 0 polyline
    int etched = 0;     // grey figure with a white copy 1 pixel right and down
    std::vector<int> vertexX, vertexY;  // form units
    std::vector<Point> pixelPoints;     // refilled by every draw
};
