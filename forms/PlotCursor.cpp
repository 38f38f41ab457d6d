// The plot's cursors: a vertical line with per-curve marks that follows the
// left button, a horizontal line, and a crosshair over contour maps. They are
// drawn on the window in exclusive-or fashion (drawing a line twice removes
// it), clipped to the data rectangle, and only what is drawn is erased.
#include <cmath>
#include <limits>

#include "forms/AxisNumberFormat.h"
#include "forms/CxPlot.h"
#include "forms/TextBox.h"

namespace {

constexpr double NoValue = std::numeric_limits<double>::infinity();

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// Exclusive-or drawing with the black pen within the data rectangle (its
// right column and bottom row included: the cursor may stand there); the
// device context is left as it was.
class XorDrawing {
public:
    XorDrawing(DeviceContext& dc, const Rect& inner) : dc(dc)
    {
        dc.PushClip({inner.left, inner.top, inner.right + 1, inner.bottom + 1});
        oldRop = dc.SetROP2(RasterOp::NotXorPen);
        oldPen = dc.SelectPen(BlackPen());
        oldBrush = dc.CurrentBrush();
    }
    ~XorDrawing()
    {
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        dc.SetROP2(oldRop);
        dc.PopClip();
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    }

    DeviceContext& dc;

private:
    RasterOp oldRop;
    Pen oldPen;
    Brush oldBrush;
};

// The text box a readout index names (a position in the form's text
// boxes); null when it names none.
CxTextBox* ReadoutBox(const std::vector<CxObject*>& boxes, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= boxes.size())
        return nullptr;
    return dynamic_cast<CxTextBox*>(boxes[static_cast<size_t>(index)]);
}

// Shows a text in a readout box and draws the box at once where it was last
// drawn.
void ShowReadout(DeviceContext& dc, const std::vector<CxObject*>& boxes, int index, const std::string& text)
{
    if (CxTextBox* box = ReadoutBox(boxes, index)) {
        box->text = text;
        box->Draw(&dc, nullptr);
    }
}

} // namespace

bool CxPlot::HasDataArea(bool yToo) const
{
    // A contour map keeps the direction its ranges were sampled in: x0 > x1
    // runs the x axis from right to left, and the cursor reads it so. A
    // range wider than the largest double (-1.7e308 .. 1.7e308) is read too.
    auto usable = [](double low, double high) { return std::isfinite(low) && std::isfinite(high) && low != high; };
    return !dataRect.IsEmpty() && usable(visibleXMin, visibleXMax) && (!yToo || usable(y1Axis.min, y1Axis.max));
}

int CxPlot::ShownCurveCount() const
{
    return contourGrid != nullptr ? 0 : std::min(std::max(curveCount, 0), MaxPlotCurves);
}

void CxPlot::ClearMarkRows()
{
    for (PlotCurve& c : curves)
        c.markRow = -1;
}

void CxPlot::CallCursorHook(DeviceContext& dc, double value, const Point* point)
{
    if (cursorHook)
        cursorHook(&dc, host, context, value, point);
}

void CxPlot::DrawCursorMarks(DeviceContext& dc)
{
    if (cursorColumn < 0)
        return;
    const Rect& I = dataRect;
    const int c = cursorColumn;
    XorDrawing xorPen(dc, I);
    xorPen.Line(c, I.top, c, I.bottom);
    if (!(y1Axis.type > 0 && y2Axis.type > 0))
        return;
    for (int k = 0; k < ShownCurveCount(); ++k) {
        const int r = curves[k].markRow;
        if (r < 0)
            continue;
        const bool right = curves[k].axis != 0;
        const int edge = right ? I.right : I.left;
        const int base = right ? I.right - 10 : I.left + 10;
        xorPen.Line(c, r, base, r);
        dc.SelectBrush(NullBrush());
        dc.Ellipse(c - 3, r - 3, c + 4, r + 4);
        dc.SelectBrush(BlackBrush());
        dc.Polygon({{edge, r}, {base, r - 5}, {base, r + 5}});
    }
}

void CxPlot::DrawCursorLines(DeviceContext& dc, int column, int row)
{
    const Rect& I = dataRect;
    XorDrawing xorPen(dc, I);
    if (row >= 0)
        xorPen.Line(I.left, row, I.right, row);
    if (column >= 0)
        xorPen.Line(column, I.top, column, I.bottom);
}

void CxPlot::TrackCursor(DeviceContext* dc, Point* point, const std::vector<CxObject*>& boxes)
{
    if (dc == nullptr)
        return;
    if (contourGrid != nullptr)
        TrackCrosshair(*dc, point, boxes);
    else if (cursorMode != 0)
        TrackHorizontalCursor(*dc, point, boxes);
    else
        TrackVerticalCursor(*dc, point, boxes);
}

void CxPlot::TrackVerticalCursor(DeviceContext& dc, Point* point, const std::vector<CxObject*>& boxes)
{
    const Rect& I = dataRect;
    if (point == nullptr) {
        DrawCursorMarks(dc);
        ClearMarkRows();
        cursorColumn = -1;
        CallCursorHook(dc, NoValue, nullptr);
        return;
    }
    if (!HasDataArea())
        return;
    if (cursorColumn >= 0)
        point->x = Clamp(point->x, I.left, I.right);
    else if (columnHitTest ? (point->x < I.left || point->x > I.right)
                           : !ContainsInclusive(I, point->x, point->y))
        return;
    DrawCursorMarks(dc);
    cursorColumn = point->x;
    int sample = 0;
    const double x = CursorX(&sample);
    std::vector<double> values(static_cast<size_t>(ShownCurveCount()), NoValue);
    for (int k = 0; k < ShownCurveCount(); ++k) {
        double y = 0;
        curves[k].markRow = -1;
        if (CurveYInColumn(x, cursorColumn, y, k)) {
            values[static_cast<size_t>(k)] = y;
            ValueToPixelY(y, curves[k].markRow, k);
        }
    }
    DrawCursorMarks(dc);
    ShowReadout(dc, boxes, xCursorReadoutBox, FormatReadoutNumber(x));
    for (int k = 0; k < ShownCurveCount(); ++k) {
        const double y = values[static_cast<size_t>(k)];
        ShowReadout(dc, boxes, curves[k].readoutBox, y == NoValue ? std::string() : FormatReadoutNumber(y));
    }
    CallCursorHook(dc, barMode ? sample : x, point);
}

void CxPlot::ShowCurveXAtCursorRow(DeviceContext& dc, double y, const std::vector<CxObject*>& boxes)
{
    ShowReadout(dc, boxes, xCursorReadoutBox, FormatReadoutNumber(y));
    for (int k = 0; k < ShownCurveCount(); ++k) {
        double x = 0;
        ShowReadout(dc, boxes, curves[k].readoutBox, CurveXAt(y, x, k) ? FormatReadoutNumber(x) : std::string());
    }
}

void CxPlot::TrackHorizontalCursor(DeviceContext& dc, Point* point, const std::vector<CxObject*>& boxes)
{
    const Rect& I = dataRect;
    if (point == nullptr) {
        DrawCursorLines(dc, -1, cursorRow);
        cursorRow = -1;
        CallCursorHook(dc, NoValue, nullptr);
        return;
    }
    if (!HasDataArea(true))
        return;
    if (cursorRow >= 0)
        point->y = Clamp(point->y, I.top, I.bottom);
    else if (columnHitTest ? (point->y < I.top || point->y > I.bottom)
                           : !ContainsInclusive(I, point->x, point->y))
        return;
    DrawCursorLines(dc, -1, cursorRow);
    cursorRow = point->y;
    DrawCursorLines(dc, -1, cursorRow);
    const double y = CursorY();
    ShowCurveXAtCursorRow(dc, y, boxes);
    CallCursorHook(dc, y, point);
}

void CxPlot::TrackCrosshair(DeviceContext& dc, Point* point, const std::vector<CxObject*>& boxes)
{
    const Rect& I = dataRect;
    if (point == nullptr) {
        DrawCursorLines(dc, cursorColumn, cursorRow);
        cursorColumn = cursorRow = -1;
        CallCursorHook(dc, NoValue, nullptr);
        return;
    }
    if (!HasDataArea(true))
        return;
    if (cursorColumn >= 0 || cursorRow >= 0) {
        point->x = Clamp(point->x, I.left, I.right);
        point->y = Clamp(point->y, I.top, I.bottom);
        DrawCursorLines(dc, cursorColumn, cursorRow);
    } else if (!ContainsInclusive(I, point->x, point->y)) {
        return;
    }
    cursorColumn = point->x;
    cursorRow = point->y;
    DrawCursorLines(dc, cursorColumn, cursorRow);
    const double x = CursorX(nullptr), y = CursorY(), z = GridValueAt();
    crosshairY = y;
    ShowReadout(dc, boxes, xCursorReadoutBox, FormatReadoutNumber(x));
    ShowReadout(dc, boxes, curves[0].readoutBox, FormatReadoutNumber(y));
    ShowReadout(dc, boxes, curves[1].readoutBox, std::isfinite(z) ? FormatReadoutNumber(z) : std::string());
    CallCursorHook(dc, y, point);
}

void CxPlot::SetCursorValue(DeviceContext* dc, double x, const std::vector<CxObject*>& boxes)
{
    if (dc == nullptr || !HasDataArea())
        return;
    if (cursorMode != 0) {
        if (cursorRow >= 0 && HasDataArea(true))
            ShowCurveXAtCursorRow(*dc, CursorY(), boxes);
    } else {
        SetVerticalCursor(*dc, x, boxes);
    }
    CallCursorHook(*dc, x, nullptr);
}

void CxPlot::EmptyReadouts(const std::vector<CxObject*>& boxes)
{
    auto empty = [&](int index) {
        if (CxTextBox* box = ReadoutBox(boxes, index))
            box->SetText("");
    };
    empty(xCursorReadoutBox);
    crosshairY = std::numeric_limits<double>::quiet_NaN();
    // Every curve's box, not only the shown curves': the ones beyond the
    // count may still show values of an earlier result with more curves.
    for (const PlotCurve& c : curves)
        empty(c.readoutBox);
}

// The readouts that belong to x, at column: each curve's value there (or at
// its end drawn in that column), or over a map its value at x and the y its
// crosshair showed. A box without a value there is emptied: a value of
// another x beside this one would read as a false pair.
void CxPlot::ShowCurveValuesAt(DeviceContext& dc, double x, int column, const std::vector<CxObject*>& boxes)
{
    auto text = [](bool found, double v) { return found ? FormatReadoutNumber(v) : std::string(); };
    if (contourGrid != nullptr) {
        const double z = GridValueAt(x, crosshairY);
        ShowReadout(dc, boxes, curves[1].readoutBox, text(std::isfinite(z), z));
        return;
    }
    for (int k = 0; k < ShownCurveCount(); ++k) {
        double y = 0;
        const bool found = CurveYInColumn(x, column, y, k);
        ShowReadout(dc, boxes, curves[k].readoutBox, text(found, y));
    }
}

void CxPlot::SetVerticalCursor(DeviceContext& dc, double x, const std::vector<CxObject*>& boxes)
{
    int column = -1;
    ValueToPixelX(x, column);
    ShowReadout(dc, boxes, xCursorReadoutBox, FormatReadoutNumber(x));
    ShowCurveValuesAt(dc, x, column, boxes);
    DrawCursorMarks(dc);
    ClearMarkRows();
    // A value outside the visible range has no cursor on the plot.
    cursorColumn = column >= dataRect.left && column <= dataRect.right ? column : -1;
    DrawCursorMarks(dc);
}
