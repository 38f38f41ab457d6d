#include "forms/AxisDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/CaptionMarkup.h"
#include "forms/FontTable.h"

namespace {

void Line(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// The length of a vertical axis's title, measured in the label font turned
// to read upwards (markers counted unless the title is plain); the label
// font is selected again afterwards.
int VerticalTitleLength(DeviceContext& dc, const FontSpec& labelFont, const std::string& title, bool plain)
{
    FontSpec turned = labelFont;
    turned.escapement = 900;
    dc.SelectFont(turned);
    const int t = plain ? dc.GetTextExtent(title).cx : GetRichTextExtent(dc, title);
    dc.SelectFont(labelFont);
    return t;
}

// The row a vertical title of length t starts from, reading upwards: it is
// centred on the rectangle's height.
int VerticalTitleBottom(const Rect& rect, int t) { return rect.bottom - (rect.Height() - t) / 2; }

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
        const int t = VerticalTitleLength(dc, labelFont, title, plainTitles);
        FontSpec turned = labelFont;
        turned.escapement = 900;
        dc.SelectFont(turned);
        const int y = VerticalTitleBottom(rect, t);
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

std::vector<int> TextWidths(DeviceContext& dc, const std::vector<std::string>& texts)
{
    std::vector<int> widths;
    for (const std::string& t : texts)
        widths.push_back(dc.GetTextExtent(t).cx);
    return widths;
}

// The widest label's extent along the axis.
int WidestSpan(const std::vector<LabelSpan>& spans)
{
    int widest = 0;
    for (const LabelSpan& s : spans)
        widest = std::max(widest, s.to - s.from);
    return widest;
}

// The ticks whose labels are drawn, reported to the style's choice. A
// printout keeps the screen's choice while its labels stand at least
// keepGap apart: its font, hinted at another size, measures a few percent
// otherwise. So that it can, labels that must be thinned are chosen with
// an eighth of the widest label to spare: the page's labels, up to 7 %
// wider beside their ticks, would otherwise come too close and be thinned
// again, and the printout would show fewer labels than the screen.
std::vector<int> DrawnLabels(const std::vector<std::string>& texts, const std::vector<LabelSpan>& spans, int minGap,
                             int keepGap, const AxisStyle& style)
{
    AxisLabelChoice* choice = style.labels;
    std::vector<int> drawn;
    if (choice && style.keepLabels && choice->texts == texts && LabelsStayClear(spans, choice->drawn, keepGap)) {
        drawn = choice->drawn;
    } else {
        drawn = ChooseDrawnLabels(spans, minGap);
        if (drawn.size() < spans.size())
            drawn = ChooseDrawnLabels(spans, minGap + WidestSpan(spans) / 8);
    }
    if (choice)
        *choice = {texts, drawn};
    return drawn;
}

// The labels of a horizontal axis, centred under their ticks (moved inside
// the columns labels keep within), with its top at row: those that stand
// LabelGap apart.
void DrawXLabels(AxisPainter& painter, const Rect& rect, int n, int row, const std::vector<std::string>& texts,
                 const AxisStyle& style)
{
    const std::vector<int> widths = TextWidths(painter.dc, texts);
    std::vector<LabelSpan> spans;
    for (int i = 0; i <= n; ++i) {
        const int left = painter.LabelColumn(ColumnOf(rect, i, n), widths[i]);
        spans.push_back({left, left + widths[i]});
    }
    const int gap = LabelGap(style.u);
    for (int i : DrawnLabels(texts, spans, gap, gap / 2, style))
        painter.dc.TextOut(spans[i].from, row, texts[i]);
}

// Where a y axis draws, by side and kind.
struct YAxisPlace {
    bool right = false;
    int v = 0;            // the axis column
    int tick = 0;         // a tick's length, signed outwards
    int majorTick = 0;    // the labelled ticks' length
    int labelEdge = 0;    // where labels end (left side) or start (right side)
    int titleColumn = 0;  // the title's usual column (its left edge)
};

YAxisPlace PlaceYAxis(const Rect& rect, int side, bool log, int u)
{
    YAxisPlace p;
    p.right = side != 0;
    const int out = p.right ? 1 : -1;
    p.v = p.right ? rect.right : rect.left;
    const double s = std::max(rect.Width(), rect.Height()) / 1000.0;
    p.tick = out * Truncate(10 * s + 0.5);
    if (log) {
        p.majorTick = 2 * p.tick;
        p.labelEdge = p.v + p.majorTick + out * (u / 6);
        p.titleColumn = p.right ? Truncate(3.75 * u + rect.right) : Truncate(rect.left - 4.25 * u);
    } else {
        p.majorTick = p.tick;
        p.labelEdge = p.v + p.tick + out * Truncate(5 * s + 0.5);
        p.titleColumn = p.right ? Truncate(rect.right + 3.0 * u) : Truncate(rect.left - 4.0 * u);
    }
    return p;
}

// The labels of a vertical axis: their texts and where their text cells
// lie, measured in the selected font. Each is centred on its tick's row.
struct YLabels {
    std::vector<std::string> texts;
    std::vector<Size> extents;
    std::vector<LabelSpan> rows;
};

YLabels MeasureYLabels(DeviceContext& dc, const Rect& rect, double low, double high, int n, bool log)
{
    YLabels labels;
    labels.texts = AxisLabelTexts(low, high, n, log ? AxisLabelForm::Engineering : AxisLabelForm::Fixed);
    for (int i = 0; i <= n; ++i) {
        const int y = RowUp(rect, i, n);
        const Size e = dc.GetTextExtent(labels.texts[static_cast<size_t>(i)]);
        labels.extents.push_back(e);
        labels.rows.push_back({y - e.cy / 2, y - e.cy / 2 + e.cy});
    }
    return labels;
}

// How far the title moves out from its usual column (see YAxisExtraRoom):
// the labels that count are those beside it, whose rows come within
// LabelGap of the title's. The label font is selected.
int TitleShift(DeviceContext& dc, const YAxisPlace& p, const Rect& rect, const YLabels& labels,
               const std::string& title, const AxisStyle& style, const FontSpec& labelFont)
{
    const int u = style.u, gap = LabelGap(u);
    const int t = VerticalTitleLength(dc, labelFont, title, style.plainTitles);
    if (t <= 0)
        return 0;
    const LabelSpan titleRows{VerticalTitleBottom(rect, t) - t, VerticalTitleBottom(rect, t)};
    int widest = 0;
    for (size_t i = 0; i < labels.rows.size(); ++i) {
        const LabelSpan& r = labels.rows[i];
        if (std::max(r.from - titleRows.to, titleRows.from - r.to) < gap)
            widest = std::max(widest, labels.extents[i].cx);
    }
    const int reach = p.right ? p.labelEdge + widest - p.titleColumn : p.titleColumn + u - (p.labelEdge - widest);
    return reach > 0 ? reach + gap : 0;
}

// Ticks, labels and title of a vertical axis. The labels stand beside
// their ticks, centred on them; where their text cells would overlap,
// fewer are drawn. The title moves out as far as the labels beside it need.
void DrawYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
               int side, bool log, const AxisStyle& style)
{
    n = std::max(n, 1);
    AxisPainter painter(dc, style);
    const YAxisPlace p = PlaceYAxis(rect, side, log, style.u);
    for (int i = 0; i <= n; ++i) {
        const int y = RowUp(rect, i, n);
        Line(dc, p.v, y, p.v + p.majorTick, y);
    }
    const YLabels labels = MeasureYLabels(dc, rect, low, high, n, log);
    // Cells may come an eighth of the font height closer in a printout.
    for (int i : DrawnLabels(labels.texts, labels.rows, 0, -(style.u / 8), style)) {
        // On the left the label ends at the tick.
        const Size& e = labels.extents[static_cast<size_t>(i)];
        dc.TextOut(p.labelEdge - (p.right ? 0 : e.cx), labels.rows[static_cast<size_t>(i)].from,
                   labels.texts[static_cast<size_t>(i)]);
    }
    if (log) {
        const double H = rect.Height();
        for (int d = 0; d < n; ++d)
            for (int k = 2; k <= 9; ++k) {
                const int y = Truncate(std::log10(k) * (-H / n) + RowUp(rect, d, n));
                Line(dc, p.v, y, p.v + p.tick, y);
            }
    }
    const int shift = TitleShift(dc, p, rect, labels, title, style, painter.labelFont);
    painter.VerticalTitle(rect, p.titleColumn + (p.right ? shift : -shift), title);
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
    }
    const auto form = integerLabels ? AxisLabelForm::Integer : AxisLabelForm::Axis;
    DrawXLabels(painter, rect, n, v + tick + labelOffset, AxisLabelTexts(low, high, n, form), style);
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
    for (int i = 0; i <= n; ++i) {
        const int x = ColumnOf(rect, i, n);
        Line(dc, x, v, x, v + 2 * tick);
    }
    DrawXLabels(painter, rect, n, v + 2 * tick + labelOffset,
                AxisLabelTexts(low, high, n, AxisLabelForm::Engineering), style);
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
    DrawYAxis(dc, rect, title, low, high, n, side, false, style);
}

void DrawLogYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style)
{
    DrawYAxis(dc, rect, title, low, high, n, side, true, style);
}

int YAxisExtraRoom(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                    int side, bool log, const AxisStyle& style)
{
    FontSpec font;
    CreateFormFont(font, style.u, style.faceIndex, style.weightIndex, style.italic);
    const FontSpec old = dc.SelectFont(font);
    const YAxisPlace p = PlaceYAxis(rect, side, log, style.u);
    const YLabels labels = MeasureYLabels(dc, rect, low, high, std::max(n, 1), log);
    const int titleShift = TitleShift(dc, p, rect, labels, title, style, font);
    dc.SelectFont(old);
    int widest = 0;
    for (const Size& e : labels.extents)
        widest = std::max(widest, e.cx);
    // The columns to keep within may be unbounded (the int range's ends).
    const long long gap = LabelGap(style.u);
    const long long overflow = p.right ? p.labelEdge + widest - (style.labelsTo - gap)
                                       : style.labelsFrom + gap - (p.labelEdge - widest);
    return static_cast<int>(std::clamp<long long>(overflow, titleShift, std::max(titleShift, rect.Width())));
}
