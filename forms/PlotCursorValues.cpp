// The values under a plot's cursor and the pixels of values: the mapping
// between the last draw's data rectangle and the plot's ranges that cursors
// and readouts use.
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "forms/CxPlot.h"
#include "forms/DrawMapping.h"
#include "forms/PlotDataLock.h"
#include "forms/PlotIndex.h"
#include "numeric/WideRange.h"

namespace {

// The sample of ordered values nearest to x: the first below the data, the
// last at or beyond it, the nearer neighbour between (the upper on a tie).
int NearestSample(double x, const double* v, int n)
{
    const int lo = FindIndexBelow(x, v, n);
    if (lo >= n - 1)
        return n - 1;
    return std::fabs(x - v[lo]) < std::fabs(v[lo + 1] - x) ? lo : lo + 1;
}

// Where the cursor stands within the rectangle's span, 0 .. 1.
double Fraction(double pixel, int from, int to)
{
    return (pixel - from) / (to - from);
}

// Not a number stands nowhere on the plot: a position no drawing reaches.
int Truncate(double v)
{
    return TruncateToPixel(v).value_or(std::numeric_limits<int>::min());
}

// The cell of a grid direction of n samples under a pixel of the cursor and
// the position within it, 0 .. 1: between the places of the samples when the
// direction has them, else across the span from `from` to `to` evenly.
void CellAt(double pixel, int from, int to, const std::vector<double>& places, int n, int& i, double& e)
{
    if (places.empty()) {
        const double position = Fraction(pixel, from, to) * (n - 1);
        i = Truncate(position);
        e = position - i;
    } else {
        int low = 0, high = n - 1;
        if (CxPlot::BracketValue(pixel, places.data(), low, high)) {
            const double width = places[static_cast<size_t>(high)] - places[static_cast<size_t>(low)];
            i = low;
            e = width != 0 ? (pixel - places[static_cast<size_t>(low)]) / width : 0;
        } else {
            // Beyond the first sample (e = 0 in the first cell) or the last
            // (e = 1 in the last cell).
            const bool nearFirst = std::fabs(pixel - places.front()) <= std::fabs(pixel - places.back());
            i = nearFirst ? 0 : n - 2;
            e = nearFirst ? 0 : 1;
        }
    }
    if (i < 0) {
        i = 0;
        e = 0;
    }
    if (i + 1 > n - 1) {
        i = n - 2;
        e = 1;
    }
}

} // namespace

// The neighbours around value among a curve's x or y values; a curve needs
// two points to have a value between them.
bool CxPlot::BracketCurve(const PlotCurve& c, const std::vector<double>& values, double value, int& low, int& high)
{
    const int n = c.DrawableCount();
    if (n < 2)
        return false;
    low = 0;
    high = n - 1;
    return BracketValue(value, values.data(), low, high);
}

double CxPlot::CursorX(int* sampleIndex) const
{
    // A logarithmic x axis is never zoomed: its visible range is its range.
    double x = AxisValue(dataRect.left, dataRect.right, visibleXMin, visibleXMax, xAxis.IsLog(), cursorColumn);
    int index = 0;
    if (barMode && curveCount > 0) {
        std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
        const PlotCurve& c = curves[0];
        const int n = c.DrawableCount();
        if (n > 0) {
            index = NearestSample(x, c.x.data(), n);
            x = c.x[static_cast<size_t>(index)];
        }
    }
    if (sampleIndex)
        *sampleIndex = index;
    return x;
}

double CxPlot::CursorY() const
{
    return AxisValue(dataRect.bottom, dataRect.top, y1Axis.min, y1Axis.max, y1Axis.IsLog(), cursorRow);
}

bool CxPlot::BracketValue(double value, const double* v, int& low, int& high)
{
    if (v == nullptr) {
        low = high = -1;
        return false;
    }
    if (low < 0 || high <= low)
        return false;
    const bool rising = v[low] < v[high];
    // A value outside (or not a number) has no bracket.
    if (rising ? !(value >= v[low] && value <= v[high]) : !(value <= v[low] && value >= v[high]))
        return false;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (rising ? value < v[mid] : value > v[mid])
            high = mid;
        else
            low = mid;
    }
    return true;
}

bool CxPlot::CurveYAt(double x, double& y, int curve) const
{
    if (curve < 0 || curve >= curveCount)
        return false;
    std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
    const PlotCurve& c = curves[curve];
    int low = 0, high = 0;
    if (!BracketCurve(c, c.x, x, low, high))
        return false;
    const double t = FractionOfRange(c.x[low], c.x[high], x);
    if (barMode)
        y = t < 0.5 ? c.y[low] : c.y[high];
    else
        y = (1 - t) * c.y[low] + t * c.y[high];
    // A missing point (+infinity) or repeated x values give no value.
    return std::isfinite(y);
}

bool CxPlot::CurveYInColumn(double x, int column, double& y, int curve) const
{
    if (CurveYAt(x, y, curve))
        return true;
    if (curve < 0 || curve >= curveCount || column < dataRect.left || column > dataRect.right)
        return false;
    std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
    const PlotCurve& c = curves[curve];
    const int n = c.DrawableCount();
    if (n < 2)
        return false;
    const PlotRanges ranges{visibleXMin, visibleXMax, 0, 1};
    for (const size_t end : {size_t{0}, static_cast<size_t>(n - 1)})
        if (MapXToPixel(dataRect, ranges, xAxis.IsLog(), c.x[end]) == column && std::isfinite(c.y[end])) {
            y = c.y[end];
            return true;
        }
    return false;
}

bool CxPlot::CurveXAt(double y, double& x, int curve) const
{
    if (curve < 0 || curve >= curveCount)
        return false;
    std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
    const PlotCurve& c = curves[curve];
    int low = 0, high = 0;
    if (!BracketCurve(c, c.y, y, low, high))
        return false;
    x = (c.x[high] - c.x[low]) / (c.y[high] - c.y[low]) * (y - c.y[low]) + c.x[low];
    // Neighbours farther apart than the largest double: the same line
    // through the scaled values.
    if (!std::isfinite(x))
        x = ValueAtFraction(c.x[low], c.x[high], FractionOfRange(c.y[low], c.y[high], y));
    return std::isfinite(x);
}

double CxPlot::ColumnOfX(double x) const
{
    const double t = xAxis.IsLog() ? std::log(x / xAxis.min) / std::log(xAxis.max / xAxis.min)
                                   : FractionOfRange(visibleXMin, visibleXMax, x);
    return t * (dataRect.right - dataRect.left) + dataRect.left;
}

void CxPlot::ValueToPixelX(double x, int& column) const
{
    column = Truncate(ColumnOfX(x));
}

void CxPlot::ValueToPixelY(double y, int& row, int curve) const
{
    const PlotAxis& a = curve >= 0 && curve < MaxPlotCurves && curves[curve].axis != 0 ? y2Axis : y1Axis;
    row = MapYToPixel(dataRect, {visibleXMin, visibleXMax, a.min, a.max}, a.IsLog(), y);
}

double CxPlot::GridValueAt() const
{
    return GridValueAtPlace(cursorColumn, cursorRow);
}

double CxPlot::GridValueAt(double x, double y) const
{
    const double column = ColumnOfX(x);
    const double row = AxisPlace(dataRect.bottom, dataRect.top, y1Axis.min, y1Axis.max, y1Axis.IsLog(), y);
    // Off the map (or not a number) there is no value: the cells at its
    // edges would give the value at the edge.
    const Rect& I = dataRect;
    if (!(column >= I.left && column <= I.right && row >= I.top && row <= I.bottom))
        return std::numeric_limits<double>::quiet_NaN();
    return GridValueAtPlace(column, row);
}

double CxPlot::GridValueAtPlace(double column, double row) const
{
    const int nx = contourNx, ny = contourNy;
    if (contourGrid == nullptr || nx < 2 || ny < 2)
        return std::numeric_limits<double>::quiet_NaN();
    int i = 0, j = 0;
    double e = 0, f = 0;
    CellAt(column, dataRect.left, dataRect.right, ContourSamplePlaces(true), nx, i, e);
    CellAt(row, dataRect.bottom, dataRect.top, ContourSamplePlaces(false), ny, j, f);
    const double* const* g = contourGrid;
    return (1 - e) * (1 - f) * g[i][j] + (1 - e) * f * g[i][j + 1] + e * (1 - f) * g[i + 1][j] + e * f * g[i + 1][j + 1];
}
