// Composing a plot: layout, ranges, frame, grid, data, axes, title and legend.
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

#include "forms/AxisDraw.h"
#include "forms/AxisScale.h"
#include "forms/CaptionMarkup.h"
#include "forms/CxPlot.h"
#include "forms/DrawPrimitives.h"
#include "forms/PenAndBrushKeeper.h"
#include "forms/PlotCurveReduce.h"
#include "forms/PlotDataLock.h"
#include "forms/PlotLayout.h"
#include "forms/PlotZoomView.h"
#include "forms/PlotZoomWindow.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

int Truncate(double v) { return TruncateToPixel(v).value_or(0); }

void Unite(double& min, double& max, double lo, double hi)
{
    min = std::min(min, lo);
    max = std::max(max, hi);
}

void WidenIfNarrow(PlotAxis& a)
{
    if (a.max - a.min < a.minSpan) {
        a.min -= a.minSpan;
        a.max += a.minSpan;
    }
}

// After the include ranges: a range of one value m becomes m -/+ max(1, |m|),
// ending at the largest double where that passes it (m = 1.7e308).
void OpenSinglePoint(double& min, double& max)
{
    if (min == max) {
        const double d = std::max(1.0, std::fabs(min));
        min = std::max(min - d, -std::numeric_limits<double>::max());
        max = std::min(max + d, std::numeric_limits<double>::max());
    }
}

// A y axis that no curve uses still gets [+infinity, -infinity] from the
// data ranges.
bool HasData(const PlotAxis& a) { return a.min <= a.max; }

// The range of a y axis without data, so that the other axis's curves can be
// drawn: [0, 1] when linear; when logarithmic one decade per division from 1,
// as the labels of a logarithmic axis count one decade per division of the
// count both y axes share.
void DefaultRange(PlotAxis& a, int divisions)
{
    a.min = a.IsLog() ? 1 : 0;
    a.max = a.IsLog() ? std::pow(10.0, std::max(divisions, 1)) : 1;
}

void Include(PlotAxis& a, bool hold)
{
    a.min = std::min(a.min, a.includeLow);
    a.max = std::max(a.max, a.includeHigh);
    if (hold) {
        a.includeLow = a.min;
        a.includeHigh = a.max;
    } else {
        a.includeLow = Inf;
        a.includeHigh = -Inf;
    }
    OpenSinglePoint(a.min, a.max);
}

} // namespace

// The message shown in place of data. No ranges to read: cursor, zoom and
// pan stay idle.
bool CxPlot::ShowMessage(DeviceContext& dc, const char* text)
{
    dc.TextOut(dataRect.left + 8, dataRect.top + 8, text);
    zoomActive = 0;
    visibleXMin = visibleXMax = 0;
    return false;
}

// Ranges of the curves' data; the message to show, or null.
const char* CxPlot::ComputeCurveRanges()
{
    const bool widenX = xRounding != 0, widenY = yRounding != 0;
    double lo = 0, hi = 0;
    auto xRange = [&](const PlotCurve& c) {
        const int order = GetDataRange(c.x.data(), c.DrawableCount(), lo, hi, widenX);
        if (order == 2)
            zoomAllowed = 0;
        return order != 0;
    };
    auto yRange = [&](const PlotCurve& c) { return GetDataRange(c.y.data(), c.DrawableCount(), lo, hi, widenY) != 0; };

    if (y2Axis.type > 0 && curveCount == 2) {
        // One curve on each axis.
        if (curves[0].axis == 0 && curves[1].axis == 0)
            curves[1].axis = 1;
        if (!xRange(curves[0]))
            return "Invalid X-Coordinate Data (Left)";
        xAxis.min = lo, xAxis.max = hi;
        if (!yRange(curves[0]))
            return "Invalid Left Y-Axis Data";
        y1Axis.min = lo, y1Axis.max = hi;
        if (!xRange(curves[1]))
            return "Invalid X-Coordinate Data (Right)";
        Unite(xAxis.min, xAxis.max, lo, hi);
        if (!yRange(curves[1]))
            return "Invalid Right Y-Axis Data";
        y2Axis.min = lo, y2Axis.max = hi;
        return nullptr;
    }
    if (y2Axis.type == 0)
        for (int i = 0; i < curveCount; ++i)
            curves[i].axis = 0;
    xAxis.min = y1Axis.min = y2Axis.min = Inf;
    xAxis.max = y1Axis.max = y2Axis.max = -Inf;
    for (int side = 0; side < 2; ++side) {
        PlotAxis& y = side == 0 ? y1Axis : y2Axis;
        for (int i = 0; i < curveCount; ++i) {
            const PlotCurve& c = curves[i];
            if ((c.axis != 0) != (side == 1) || c.DrawableCount() < 1)
                continue;
            if (!xRange(c))
                return "Invalid X-Coordinate Data";
            Unite(xAxis.min, xAxis.max, lo, hi);
            if (!yRange(c))
                return "Invalid Y-Coordinate Data";
            Unite(y.min, y.max, lo, hi);
        }
    }
    return nullptr;
}

// Rounding of the curve ranges; the message to show, or null.
const char* CxPlot::RoundRanges()
{
    y1Axis.min = std::max(y1Axis.min, yFloor);
    y2Axis.min = std::max(y2Axis.min, yFloor);
    if (xAxis.type <= 1 && xRounding)
        WidenIfNarrow(xAxis);
    if (y1Axis.type <= 1 && yRounding)
        WidenIfNarrow(y1Axis);
    if (y2Axis.type == 1 && yRounding)
        WidenIfNarrow(y2Axis);

    if (xAxis.type == 2) {
        if (!AdjustLScale(xAxis.min, xAxis.max, xDivisions))
            return "error in AdjustLScale (X)";
    } else if (xRounding && !AdjustScale(xAxis.min, xAxis.max, xDivisions)) {
        return "error in AdjustScale (X)";
    }
    // A y axis without data is not rounded but given a default range:
    // rounding an empty range fails, and a logarithmic rounding would change
    // the division count of the axis that has data.
    const bool y1Data = HasData(y1Axis), y2Data = HasData(y2Axis);
    if (yRounding && y1Data) {
        if (y1Axis.type == 2) {
            if (!AdjustLScale(y1Axis.min, y1Axis.max, yDivisions))
                return "error in AdjustLScale (Y1)";
        } else if (!AdjustScale(y1Axis.min, y1Axis.max, yDivisions)) {
            return "error in AdjustScale (Y1)";
        }
    }
    if (yRounding && y2Data) {
        if (y2Axis.type == 2) {
            if (!AdjustLScale(y2Axis.min, y2Axis.max, yDivisions))
                return "error in AdjustLScale (Y2)";
        } else if (y2Axis.type == 1 && !AdjustScale(y2Axis.min, y2Axis.max, yDivisions)) {
            return "error in AdjustScale (Y2)";
        }
    }
    if (!y1Data)
        DefaultRange(y1Axis, yDivisions);
    if (!y2Data)
        DefaultRange(y2Axis, yDivisions);
    return nullptr;
}

void CxPlot::SettleRanges()
{
    const bool hold = holdRanges != 0;
    Include(xAxis, hold);
    Include(y1Axis, hold);
    Include(y2Axis, hold);
}

void CxPlot::ApplyZoom()
{
    zoomActive = zoomAllowed && memorySurface && xAxis.type != 2;
    if (!zoomActive) {
        visibleXMin = xAxis.min;
        visibleXMax = xAxis.max;
        return;
    }
    zoomFactor = std::clamp(zoomFactor, 1.0, 256.0);
    // A pan carried over from a range whose pan had another unit keeps its
    // distance from the minimum; one past the largest double lies past the
    // end of this range, where it is clamped.
    const double unit = PanUnit(xAxis.min, xAxis.max);
    if (unit != panUnit) {
        constexpr double largest = std::numeric_limits<double>::max();
        panOffset = std::clamp(panOffset * (panUnit / unit), -largest, largest);
        panUnit = unit;
    }
    const ZoomView view = ViewOfZoom(xAxis.min, xAxis.max, zoomFactor, panOffset);
    panOffset = view.pan;
    visibleXMin = view.visibleMin;
    visibleXMax = view.visibleMax;
}

void CxPlot::DrawCurves(DeviceContext& dc, double fontScale, int barHalfWidth)
{
    // A factor of 1 shows the whole range: every point is drawn, also those
    // of data whose x values are all one (a vertical line).
    const bool zoomed = zoomActive && zoomFactor > 1;
    for (int k = 0; k < curveCount; ++k) {
        const PlotCurve& c = curves[k];
        const int n = c.DrawableCount();
        if (n < 1)
            continue;
        const PlotAxis& y = c.axis == 0 ? y1Axis : y2Axis;
        const bool logX = xAxis.IsLog(), logY = y.IsLog();
        CurveWindow window;
        window.count = n;
        if (zoomed)
            window = ZoomedCurveWindow(c.x.data(), c.y.data(), n, visibleXMin, visibleXMax, logY,
                                       !barMode && c.markerStyle <= 0);
        const int first = window.first, count = window.count;
        if (count < 1)
            continue;
        const PlotRanges ranges{visibleXMin, visibleXMax, y.min, y.max};
        const bool cut = !window.x.empty();
        const double* xs = cut ? window.x.data() : c.x.data() + first;
        const double* ys = cut ? window.y.data() : c.y.data() + first;
        if (barMode) {
            const int offset = (2 * k - curveCount + 1) * (barHalfWidth + 1);
            if (c.barColours.size() >= static_cast<size_t>(n))
                DrawColoredBars(dc, dataRect, xs, ys, c.barColours.data() + first, count, ranges, logX, logY,
                                barHalfWidth, offset);
            else
                DrawBars(dc, dataRect, xs, ys, count, ranges, c.colour, logX, logY, barHalfWidth, offset);
            continue;
        }
        // Negative widths are dash codes and do not scale.
        const int width = c.lineWidth < 0 ? c.lineWidth : Truncate(c.lineWidth * fontScale);
        const int* flags = c.markerFlags.size() >= static_cast<size_t>(n) ? c.markerFlags.data() + first : nullptr;
        const int highlight = c.highlight - first;
        if (curveStyle && c.markerStyle <= 0 && count > 4 * dataRect.Width()) {
            // A line denser than the pixel columns: draw the points that
            // make a difference (same pixels, far fewer strokes).
            DrawDenseCurve(dc, dataRect, xs, ys, count, ranges, c.colour, logX, logY, width);
        } else if (curveStyle)
            DrawCurve(dc, dataRect, xs, ys, count, ranges, c.colour, logX, logY, width, c.markerStyle, flags,
                      highlight);
        else
            DrawSegmentedCurve(dc, dataRect, xs, ys, count, ranges, c.colour, logX, logY, width, c.markerStyle,
                               flags, highlight);
    }
}

AxisStyle CxPlot::LabelStyle(const PlotLayout& L) const
{
    AxisStyle style{axisColour, L.u, faceIndex, weightIndex, italic, plainTitles != 0};
    // The plot is drawn (and copied from its off-screen surface) within its
    // box: the x labels stay inside it, clear of its edge.
    style.labelsFrom = L.labelsFrom;
    style.labelsTo = L.labelsTo;
    return style;
}

void CxPlot::LabelRange(const PlotAxis& axis, double low, double high, std::string& title, double& lo,
                        double& hi) const
{
    title = axis.title;
    lo = low;
    hi = high;
    AppendUnitPrefix(title, axis.unit, lo, hi);
}

void CxPlot::ForEachYAxis(const std::function<void(const YAxisLabels&)>& visit) const
{
    for (int side = 0; side < 2; ++side) {
        const PlotAxis& a = side == 0 ? y1Axis : y2Axis;
        if (!a.Shown())
            continue;
        YAxisLabels y{side, a.IsLog(), {}, 0, 0};
        LabelRange(a, a.min, a.max, y.title, y.low, y.high);
        visit(y);
    }
}

PlotLayoutInput CxPlot::LayoutInput(double fontScale) const
{
    PlotLayoutInput in;
    in.box = lastPixelBox;
    in.fontScale = fontScale;
    in.layoutTerm = layoutTerm;
    in.xType = xAxis.type;
    in.y1Type = y1Axis.type;
    in.y2Type = y2Axis.type;
    in.titled = !plotTitle.empty();
    in.barCurves = barMode ? curveCount : 0;
    in.edgeWidth = BorderStyleWidth(edgeStyle);
    return in;
}

// Labels wider than the room beside a y axis (the scientific forms) would
// cross the box's edge or its title: the margin on that side grows by the
// room they need, so that labels and title are drawn whole inside the box.
// Each side is measured beside the rectangle the sides before it left.
PlotLayout CxPlot::MakeRoomForYLabels(DeviceContext& dc, PlotLayoutInput in) const
{
    PlotLayout L = LayOutPlot(in);
    const AxisStyle style = LabelStyle(L);
    ForEachYAxis([&](const YAxisLabels& y) {
        in.yLabelRoom[y.side] =
            YAxisExtraRoom(dc, L.yAxis[y.side], y.title, y.low, y.high, yDivisions, y.side, y.log, style);
        L = LayOutPlot(in);
    });
    return L;
}

void CxPlot::DrawAxes(DeviceContext& dc, const PlotLayout& L, bool printing)
{
    const AxisStyle style = LabelStyle(L);
    // The screen remembers the labels it drew; a printout or a copy starts
    // from a copy of them and leaves them as they were.
    AxisLabelChoice printed[3];
    std::copy(screenLabels, screenLabels + 3, printed);
    AxisLabelChoice* choices = printing ? printed : screenLabels;
    auto labelsOf = [&](int k) {
        AxisStyle s = style;
        s.labels = &choices[k];
        s.keepLabels = printing;
        return s;
    };
    if (xAxis.Shown()) {
        std::string label;
        double lo = 0, hi = 0;
        LabelRange(xAxis, visibleXMin, visibleXMax, label, lo, hi);
        if (xAxis.IsLog())
            DrawLogXAxis(dc, L.xAxis, label, lo, hi, xDivisions, 0, labelsOf(0));
        else
            DrawLinearXAxis(dc, L.xAxis, label, lo, hi, xDivisions, 0, labelsOf(0), integerXLabels != 0);
    }
    ForEachYAxis([&](const YAxisLabels& y) {
        const Rect& r = L.yAxis[y.side];
        if (y.log)
            DrawLogYAxis(dc, r, y.title, y.low, y.high, yDivisions, y.side, labelsOf(1 + y.side));
        else
            DrawLinearYAxis(dc, r, y.title, y.low, y.high, yDivisions, y.side, labelsOf(1 + y.side));
    });
}

void CxPlot::DrawTitle(DeviceContext& dc, const PlotLayout& L)
{
    if (!plotTitle.empty())
        DrawTextInRect(dc, L.title, plotTitle, faceIndex, weightIndex, italic, 1);
}

void CxPlot::DrawLegend(DeviceContext& dc, const PlotLayout& L)
{
    if (legendPosition < 1 || legendPosition > 4)
        return;
    const int lh = Truncate(1.3 * L.u);
    const Rect& I = L.inner;
    const int count = std::clamp(curveCount, 0, MaxPlotCurves);
    const int top = legendPosition <= 2 ? I.top : I.bottom - count * lh;
    const int alignment = (legendPosition == 1 || legendPosition == 3) ? 0 : 2;
    Rect line{I.left, top, I.right, top + lh};
    for (int k = 0; k < count; ++k) {
        dc.SetTextColor(curves[k].colour);
        DrawTextInRect(dc, line, curves[k].name, faceIndex, weightIndex, italic, alignment);
        line = line.Offset(0, lh);
    }
}

// A box too small for a plot shows only its outline. No room for data: the
// mouse finds no data rectangle either.
bool CxPlot::DrawOutline(DeviceContext& dc)
{
    dataRect = {};
    const Rect& P = lastPixelBox;
    const Pen oldPen = dc.SelectPen(BlackPen());
    const Brush oldBrush = dc.SelectBrush(NullBrush());
    dc.Rectangle(P.left, P.top, P.right, P.bottom);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    return true;
}

// The ranges of this draw, rounded and settled; the message to show in
// place of data (the host's own first), or null. A contour grid comes with
// the ranges the host wrote.
const char* CxPlot::FindRanges()
{
    if (!hostMessage.empty())
        return hostMessage.c_str();
    if (contourGrid == nullptr) {
        if (curveCount == 0)
            return "No plot data defined...";
        if (std::none_of(curves, curves + curveCount, [](const PlotCurve& c) { return c.DrawableCount() > 0; }))
            return "No plot data...";
        if (const char* message = ComputeCurveRanges())
            return message;
        if (const char* message = RoundRanges())
            return message;
    }
    SettleRanges();
    return nullptr;
}

// The frame filled, the background painted behind the data, the edges.
// Leaves the null pen and the white brush selected.
void CxPlot::DrawFrame(DeviceContext& dc, const PlotLayout& L)
{
    dc.SelectBrush(SolidBrush(FormFillColor(fillColour)));
    dc.Rectangle(L.frame.left, L.frame.top, L.frame.right, L.frame.bottom);
    dc.SelectPen(NullPen());
    dc.SelectBrush(WhiteBrush());
    if (backgroundPainter)
        backgroundPainter(&dc, host, context, this);
    DrawBorderStyle(dc, lastPixelBox, edgeStyle);
    dc.DrawEdge(L.frame, EdgeKind::Sunken, BF_RECT);
}

// The bars of all curves share the room of one x step, side by side.
int CxPlot::BarHalfWidth(int dataWidth) const
{
    if (!barMode || curveCount < 1 || curves[0].pointCount < 1)
        return 1;
    return std::max(1, Truncate(zoomFactor * barWidthFactor * dataWidth /
                                    (2.0 * curves[0].pointCount * curveCount) - 1));
}

// Grid, then the curves or the contours; data stay inside the frame,
// whatever a zoom or a range leaves out.
bool CxPlot::DrawData(DeviceContext& dc, const PlotLayout& L, double fontScale)
{
    if (gridFlag) {
        const bool logY = y2Axis.Shown() ? y2Axis.IsLog() : y1Axis.IsLog();
        DrawGrid(dc, L.inner, xDivisions, yDivisions, gridColour, xAxis.IsLog(), logY, barMode != 0);
    }
    // Before the zoom, which keeps its factor within bounds.
    const int barHalfWidth = BarHalfWidth(L.inner.Width());
    ApplyZoom();
    dc.PushClip(L.frame);
    // Drawing takes room of its own (a zoomed curve's cut ends, a dense
    // curve's kept points), which a curve of a hundred million points may
    // not find.
    bool drawn = true;
    try {
        if (contourGrid != nullptr)
            DrawContours(dc);
        else
            DrawCurves(dc, fontScale, barHalfWidth);
    } catch (const std::bad_alloc&) {
        drawn = false;
    } catch (const std::length_error&) {
        drawn = false;
    }
    dc.PopClip();
    return drawn;
}

bool CxPlot::DrawPlot(DeviceContext* dcp, const FormTransform* transform)
{
    if (!visible)
        return true;
    if (!loaded || dcp == nullptr)
        return false;
    DeviceContext& dc = *dcp;
    // A new picture carries no old cursor.
    cursorColumn = cursorRow = -1;
    ClearMarkRows();
    curveCount = std::clamp(curveCount, 0, MaxPlotCurves);
    const double fontScale = transform ? transform->fontScale : 1.0;
    const PlotLayoutInput in = LayoutInput(fontScale);
    if (!LayOutPlot(in).fits)
        return DrawOutline(dc);

    // The ranges come first: the labels they give decide the room the y
    // axes take.
    std::unique_lock<std::recursive_mutex> hold(PlotDataLock);
    const char* message = FindRanges();
    const PlotLayout L = message ? LayOutPlot(in) : MakeRoomForYLabels(dc, in);
    dataRect = L.inner;
    const PenAndBrushKeeper keep(dc);
    DrawFrame(dc, L);
    if (message)
        return ShowMessage(dc, message);
    if (!DrawData(dc, L, fontScale)) {
        DrawFrame(dc, L);  // over what was drawn before memory ran out
        return ShowMessage(dc, PlotOutOfMemoryText);
    }
    hold.unlock();

    dc.SetTextColor(textColour);
    dc.SetBkMode(BackgroundMode::Transparent);
    DrawAxes(dc, L, transform && transform->printing);
    DrawTitle(dc, L);
    DrawLegend(dc, L);
    return true;
}
