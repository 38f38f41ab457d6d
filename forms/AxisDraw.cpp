#include "forms/AxisDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/AxisNumberFormat.h"
#include "forms/CaptionMarkup.h"
#include "forms/FontTable.h"
#include "values/NumberText.h"

namespace {

void Line(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// Pen, label font and transparent background for the life of one axis.
class AxisPainter {
public:
    AxisPainter(DeviceContext& dc, const AxisStyle& style)
        : dc(dc), plainTitles(style.plainTitles), labelsFrom(style.labelsFrom), labelsTo(style.labelsTo)
    {
        CreateFormFont(labelFont, style.u, style.faceIndex, style.weightIndex, style.italic);
        oldPen = dc.SelectPen(SolidPen(0, style.colour));
        oldFont = dc.SelectFont(labelFont);
        dc.SetBkMode(BackgroundMode::Transparent);
    }
    ~AxisPainter()
    {
        dc.SelectFont(oldFont);
        dc.SelectPen(oldPen);
    }
    AxisPainter(const AxisPainter&) = delete;
    AxisPainter& operator=(const AxisPainter&) = delete;

    // The title of a horizontal axis, centred over the rectangle's width.
    // Its width is measured with the markers as characters, so a marked-up
    // title sits a little left of the centre.
    void HorizontalTitle(const Rect& rect, int row, const std::string& title)
    {
        const int width = dc.GetTextExtent(title).cx;
        const int x = rect.left + (rect.Width() - width) / 2;
        if (plainTitles)
            dc.TextOut(x, row, title);
        else
            DrawRichText(dc, x, row, title);
    }

    // The title of a vertical axis, reading upwards, centred on its height.
    void VerticalTitle(const Rect& rect, int column, const std::string& title)
    {
        FontSpec turned = labelFont;
        turned.escapement = 900;
        dc.SelectFont(turned);
        const int t = plainTitles ? dc.GetTextExtent(title).cx : GetRichTextExtent(dc, title);
        const int y = rect.bottom - (rect.Height() - t) / 2;
        if (plainTitles)
            dc.TextOut(column, y, title);
        else
            DrawRichTextVertical(dc, column, y, title);
        dc.SelectFont(labelFont);
    }

    // The left column of a label w wide centred under the column x, moved
    // inside the columns labels keep within.
    int LabelColumn(int x, int w) const
    {
        int left = x - w / 2;
        if (left > labelsTo - w)
            left = labelsTo - w;
        if (left < labelsFrom)
            left = labelsFrom;
        return left;
    }

    DeviceContext& dc;
    FontSpec labelFont;
    bool plainTitles;
    int labelsFrom, labelsTo;

private:
    Pen oldPen;
    FontSpec oldFont;
};

int Truncate(double v) { return static_cast<int>(v); }

// Column of division i of n across the rectangle.
int ColumnOf(const Rect& r, int i, int n) { return Truncate(r.left + static_cast<double>(i) * r.Width() / n); }
// Row of division i of n up from the bottom.
int RowUp(const Rect& r, int i, int n) { return Truncate(r.bottom - static_cast<double>(i) * r.Height() / n); }

// The value of tick i of n from low to high. low + i * step leaves rounding
// noise where the ticks pass zero (1.4e-17 for -0.1 + 2 * 0.05): a tick
// within a few units in the last place of the ends' size from zero is 0.
double TickValue(double low, double high, int i, int n)
{
    const double value = low + i * (high - low) / n;
    const double noise = 64 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(low), std::fabs(high));
    return std::fabs(value) <= noise ? 0.0 : value;
}

} // namespace

void DrawGrid(DeviceContext& dc, const Rect& rect, int nx, int ny, COLORREF colour, bool logX, bool logY,
              bool barMode)
{
    nx = std::max(nx, 1);
    ny = std::max(ny, 1);
    const double W = rect.Width(), H = rect.Height();
    const Pen old = dc.SelectPen(SolidPen(logX || logY ? 2 : 1, colour));
    const int first = barMode ? 0 : 1, last = barMode ? nx : nx - 1;
    for (int i = first; i <= last; ++i) {
        const int x = ColumnOf(rect, i, nx);
        Line(dc, x, rect.top, x, rect.bottom);
    }
    for (int j = 1; j < ny; ++j) {
        const int y = Truncate(rect.top + j * H / ny);
        Line(dc, rect.left, y, rect.right, y);
    }
    if (logX || logY) {
        dc.SelectPen(SolidPen(1, colour));
        for (int d = 0; logX && d < nx; ++d)
            for (int k = 2; k <= 9; ++k) {
                const int x = Truncate(std::log10(k) * W / nx + ColumnOf(rect, d, nx));
                Line(dc, x, rect.top, x, rect.bottom);
            }
        for (int d = 0; logY && d < ny; ++d)
            for (int k = 2; k <= 9; ++k) {
                const int y = Truncate(RowUp(rect, d, ny) - std::log10(k) * H / ny);
                Line(dc, rect.left, y, rect.right, y);
            }
    }
    dc.SelectPen(old);
}

void DrawLinearXAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                     int side, const AxisStyle& style, bool integerLabels)
{
    n = std::max(n, 1);
    AxisPainter painter(dc, style);
    const int u = style.u;
    const double s = std::max(rect.Width(), rect.Height()) / 1000.0;
    const int gap = Truncate(2 * s + 0.5);
    const int tickLength = Truncate(10 * s + 0.5);
    const bool top = side != 0;
    const int v = top ? rect.top : rect.bottom;
    const int tick = top ? -tickLength : tickLength;
    const int labelOffset = top ? -u : gap;
    const int titleRow = top ? rect.top - tickLength - 2 * u - gap : rect.bottom + gap + tickLength + u;
    for (int i = 0; i <= n; ++i) {
        const int x = ColumnOf(rect, i, n);
        Line(dc, x, v, x, v + tick);
        const double value = TickValue(low, high, i, n);
        std::string label;
        if (integerLabels) {
            AppendFixed(label, value, 0, 0);
        } else {
            label = FormatAxisNumber(value);
        }
        const int w = dc.GetTextExtent(label).cx;
        dc.TextOut(painter.LabelColumn(x, w), v + tick + labelOffset, label);
    }
    painter.HorizontalTitle(rect, titleRow, title);
}

void DrawLogXAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style)
{
    n = std::max(n, 1);
    AxisPainter painter(dc, style);
    const int u = style.u;
    const double s = std::min(rect.Width(), rect.Height()) / 750.0;
    const int gap = Truncate(2 * s + 0.5);
    const int tickLength = Truncate(10 * s + 0.5);
    const bool top = side != 0;
    const int v = top ? rect.top : rect.bottom;
    const int tick = top ? -tickLength : tickLength;
    const int labelOffset = top ? -u : gap;
    const int titleRow = top ? rect.top - tickLength - 2 * u - gap : rect.bottom + 6 * gap + tickLength + u;
    double value = low;
    for (int i = 0; i <= n; ++i, value *= 10) {
        const int x = ColumnOf(rect, i, n);
        Line(dc, x, v, x, v + 2 * tick);
        const std::string label = FormatEngineering(value);
        const int w = dc.GetTextExtent(label).cx;
        dc.TextOut(painter.LabelColumn(x, w), v + 2 * tick + labelOffset, label);
    }
    for (int d = 0; d < n; ++d)
        for (int k = 2; k <= 9; ++k) {
            const int x = Truncate(std::log10(k) * rect.Width() / n + ColumnOf(rect, d, n));
            Line(dc, x, v, x, v + tick);
        }
    painter.HorizontalTitle(rect, titleRow, title);
}

void DrawLinearYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                     int side, const AxisStyle& style)
{
    n = std::max(n, 1);
    AxisPainter painter(dc, style);
    const int u = style.u;
    const double s = std::max(rect.Width(), rect.Height()) / 1000.0;
    const bool right = side != 0;
    const int gap = (right ? 1 : -1) * Truncate(5 * s + 0.5);
    const int tick = (right ? 1 : -1) * Truncate(10 * s + 0.5);
    const int v = right ? rect.right : rect.left;
    int titleColumn = right ? Truncate(rect.right + 3.0 * u) : Truncate(rect.left - 4.0 * u);
    int labelsFrom = v, labelsTo = v;  // the columns the labels cover
    for (int i = 0; i <= n; ++i) {
        const int y = RowUp(rect, i, n);
        Line(dc, v, y, v + tick, y);
        const std::string label = FormatFixedNumber(TickValue(low, high, i, n));
        const Size extent = dc.GetTextExtent(label);
        // On the left the label ends at the tick.
        const int x = v + tick + gap - (right ? 0 : extent.cx);
        dc.TextOut(x, y - extent.cy / 2, label);
        labelsFrom = std::min(labelsFrom, x);
        labelsTo = std::max(labelsTo, x + extent.cx);
    }
    // Labels in the scientific form are wider than the room the title
    // leaves them: the title (a cell u wide) then stands clear of them, at
    // most out to the edge of the plot's box.
    if (std::max(std::fabs(low), std::fabs(high)) >= FixedLabelLimit) {
        const int edge = Truncate(5.5 * u);
        titleColumn = right ? std::clamp(labelsTo + 1, titleColumn, rect.right + edge - u)
                            : std::clamp(labelsFrom - 1 - u, rect.left - edge, titleColumn);
    }
    painter.VerticalTitle(rect, titleColumn, title);
}

void DrawLogYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style)
{
    n = std::max(n, 1);
    AxisPainter painter(dc, style);
    const int u = style.u;
    const bool right = side != 0;
    const int tick = (right ? 1 : -1) * Truncate(std::max(rect.Width(), rect.Height()) / 1000.0 * 10 + 0.5);
    const int labelOffset = right ? u / 6 : -(u / 6);
    const int v = right ? rect.right : rect.left;
    const int titleColumn = right ? Truncate(3.75 * u + rect.right) : Truncate(rect.left - 4.25 * u);
    double value = low;
    for (int i = 0; i <= n; ++i, value *= 10) {
        const int y = RowUp(rect, i, n);
        Line(dc, v, y, v + 2 * tick, y);
        const std::string label = FormatEngineering(value);
        const Size extent = dc.GetTextExtent(label);
        dc.TextOut(v + 2 * tick + labelOffset - (right ? 0 : extent.cx), y - extent.cy / 2, label);
    }
    const double H = rect.Height();
    for (int d = 0; d < n; ++d)
        for (int k = 2; k <= 9; ++k) {
            const int y = Truncate(std::log10(k) * (-H / n) + RowUp(rect, d, n));
            Line(dc, v, y, v + tick, y);
        }
    painter.VerticalTitle(rect, titleColumn, title);
}
