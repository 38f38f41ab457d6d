// Contour lines of a grid, cell by cell: each level crosses a cell's sides
// where the level lies between the values of their corners.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "forms/CxPlot.h"

namespace {

// Truncation toward zero. A crossing lies within its cell, but the cell's
// corners come from the caller: values no pixel can have stay defined.
int Truncate(double v)
{
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// z at or above one value and below the other.
bool Crosses(double z, double p, double q) { return (p <= z && z < q) || (q <= z && z < p); }

void Segment(DeviceContext& dc, Point from, Point to)
{
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

} // namespace

std::vector<double> CxPlot::ContourSamplePlaces(bool alongX) const
{
    const double* values = alongX ? contourXValues : contourYValues;
    const int n = alongX ? contourNx : contourNy;
    if (values == nullptr || n < 2)
        return {};
    const PlotAxis& axis = alongX ? xAxis : y1Axis;
    const Rect& I = dataRect;
    // From the axis minimum to its maximum: left to right, bottom to top.
    const int from = alongX ? I.left : I.bottom;
    const int to = alongX ? I.right : I.top;
    std::vector<double> places(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        places[static_cast<size_t>(i)] = AxisPlace(from, to, axis.min, axis.max, axis.IsLog(), values[i]);
        // A sweep without numbers (a limit of zero, or limits of different
        // signs) keeps the even spacing: its samples have no place.
        if (!std::isfinite(places[static_cast<size_t>(i)]))
            return {};
    }
    return places;
}

double CxPlot::ContourLevel(int k) const
{
    return ContourLevels{levelCount, logLevels != 0, firstLevel, levelStep, lastLevel}.At(k);
}

// The cells the run found each level to cross, level by level in the order
// of the list: the cells it leaves out would draw nothing and leave the
// saddle direction as it is. A list that does not fit the grid (not the
// run's for this map) draws nothing beyond it; a grid without one draws no
// lines.
void CxPlot::DrawContours(DeviceContext& dc)
{
    saddleDirection = 0;
    if (contourCrossings == nullptr || contourNx < 2 || contourNy < 2 || levelCount < 1)
        return;
    const Rect& I = dataRect;
    const double cw = static_cast<double>(I.Width()) / (contourNx - 1);
    const double ch = static_cast<double>(I.Height()) / (contourNy - 1);
    const std::vector<double> columns = ContourSamplePlaces(true);
    const std::vector<double> rows = ContourSamplePlaces(false);
    const ContourCrossings& c = *contourCrossings;
    const int64_t columnCells = contourNy - 1;
    const int64_t cellCount = static_cast<int64_t>(contourNx - 1) * columnCells;
    const size_t levels = std::min(c.levels.size(), c.starts.empty() ? 0 : c.starts.size() - 1);
    for (size_t m = 0; m < levels; ++m) {
        const int k = c.levels[m];
        if (k < 0 || k >= levelCount)
            continue;
        const Pen old = dc.SelectPen(SolidPen(2, 0x0000C0));
        const double z = ContourLevel(k);
        const int64_t end = std::min<int64_t>(c.starts[m + 1], static_cast<int64_t>(c.cells.size()));
        for (int64_t n = std::max<int64_t>(c.starts[m], 0); n < end; ++n) {
            if (c.cells[n] < 0 || c.cells[n] >= cellCount)
                continue;
            const int i = static_cast<int>(c.cells[n] / columnCells), j = static_cast<int>(c.cells[n] % columnCells);
            const double x0 = columns.empty() ? I.left + i * cw : columns[i];
            const double x1 = columns.empty() ? x0 + cw : columns[i + 1];
            const double y0 = rows.empty() ? I.bottom - j * ch : rows[j];
            const double y1 = rows.empty() ? y0 - ch : rows[j + 1];
            DrawContourCell(dc, i, j, k, z, x0, y0, x1, y1);
        }
        dc.SelectPen(old);
    }
}

void CxPlot::DrawContourCell(DeviceContext& dc, int i, int j, int level, double z, double x0, double y0, double x1,
                             double y1)
{
    const double a = contourGrid[i][j], b = contourGrid[i][j + 1];
    const double c = contourGrid[i + 1][j], d = contourGrid[i + 1][j + 1];
    // A corner that is not a number, or infinite (a missing value, or a
    // function such as LOG(X*Y) at its pole), has no place for a level
    // between it and its neighbours: the cell draws nothing.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
        return;
    Point p[4];
    int n = 0;
    bool known = true;
    // Differences beyond the double range (corners near -1e308 and 1e308)
    // leave a crossing that is not a number: no line is known there.
    auto add = [&](double x, double y) {
        if (std::isnan(x) || std::isnan(y))
            known = false;
        else
            p[n++] = {Truncate(x), Truncate(y)};
    };
    if (Crosses(z, a, b))
        add(x0 + 0.5, (z - a) * (y1 - y0) / (b - a) + y0 + 0.5);
    if (Crosses(z, c, d))
        add(x1 + 0.5, (z - c) * (y1 - y0) / (d - c) + y0 + 0.5);
    if (Crosses(z, a, c))
        add((z - a) * (x1 - x0) / (c - a) + x0 + 0.5, y0 + 0.5);
    if (Crosses(z, b, d))
        add((z - b) * (x1 - x0) / (d - b) + x0 + 0.5, y1 + 0.5);
    if (!known)
        return;
    if (n == 2) {
        // There and back, so both end pixels are drawn.
        Segment(dc, p[0], p[1]);
        dc.LineTo(p[0].x, p[0].y);
        const int dx = p[0].x - p[1].x, dy = p[0].y - p[1].y;
        saddleDirection = ((dx < 0) == (dy < 0)) ? 1 : -1;
    } else if (n == 4) {
        // A saddle: the two lines follow the direction of the last simple
        // cell; before any simple cell the saddle is left empty.
        if (saddleDirection > 0) {
            Segment(dc, p[0], p[2]);
            Segment(dc, p[1], p[3]);
        } else if (saddleDirection < 0) {
            Segment(dc, p[0], p[3]);
            Segment(dc, p[1], p[2]);
        }
    }
}
