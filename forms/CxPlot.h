// The plot object (type code 7): a framed plot area with up to 64 curves on
// a shared x axis and a left (Y1) and a right (Y2) y axis, each absent,
// linear or logarithmic, or, instead of curves, the contour lines of a grid
// of values. The host fills the data; every draw finds and rounds the
// ranges again and draws frame, grid, curves or contours, axes, title and
// legend.
//
// Hosts fill curves on the user interface thread: set curveCount and each
// curve's pointCount, call AllocateCurves, write the x and y values, then
// Redraw. For contours they set the grid (which stays theirs and must not
// change while the plot can draw it), its sizes, the levels and the X and
// Y1 ranges.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "forms/FormObject.h"

class CxPlot;

// Paints behind the data once the frame has been filled.
using PlotBackgroundHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, CxPlot* plot);

constexpr int MaxPlotCurves = 64;

struct PlotCurve {
    int pointCount = 0;
    std::vector<double> x, y;          // pointCount values each once allocated
    std::vector<int> markerFlags;      // per point
    std::vector<COLORREF> barColours;  // per point, with per-bar colours only
    COLORREF colour = 0;
    int lineWidth = 2;    // pixels; -1 dotted, -2 dashed, -3 dash-dotted
    int markerStyle = 0;  // above 0: markers instead of a line
    int axis = 0;         // 0 the left axis, anything else the right one
    std::string name;
    int highlight = -1;
    int readoutBox = -1;

    // The number of points that can be drawn: arrays present and filled.
    int DrawableCount() const;
};

// One axis: its kind, titles, range control and the range of the last draw.
struct PlotAxis {
    int type = 0;  // 0 none, 1 linear, 2 logarithmic
    std::string title;
    std::string unit;
    double minSpan = 0.02;
    double includeLow = std::numeric_limits<double>::infinity();
    double includeHigh = -std::numeric_limits<double>::infinity();
    double min = 0, max = 1;

    bool Shown() const { return type == 1 || type == 2; }
    static PlotAxis OfType(int t)
    {
        PlotAxis a;
        a.type = t;
        return a;
    }
    bool IsLog() const { return type == 2; }
};

class CxPlot : public CxObject {
public:
    CxPlot();
    ~CxPlot() override;

    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    void FillSampleContent() override;

    // Fresh arrays for the first curveCount curves (x = 0, 1, 2, ..., y = 0),
    // all others freed. Always true.
    bool AllocateCurves();
    // No curves at all; then a redraw.
    void ClearCurves();
    // Composes the whole picture on the device context.
    bool DrawPlot(DeviceContext* dc, const FormTransform* transform);
    void DrawContourCell(DeviceContext& dc, int i, int j, int level, double z, double x0, double y0, double x1,
                         double y1);
    // For a non-empty unit: a decimal prefix chosen by the larger magnitude
    // of low and high, both scaled by it, and " (prefix unit)" appended.
    static void AppendUnitPrefix(std::string& label, const std::string& unit, double& low, double& high);

    // Colours.
    COLORREF textColour = 0x000000;
    COLORREF fillColour = 0xFFFFFF;
    COLORREF axisColour = 0x000000;
    COLORREF gridColour = 0xC0C0C0;

    // Style and layout.
    int edgeStyle = 3;
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    int layoutTerm = 1;  // the unit size divides by 6 - layoutTerm
    int gridFlag = 1;
    int spareWord = 0;   // kept from the record, not used
    int spareWord2 = 0;  // kept from the record, not used
    PlotAxis xAxis = PlotAxis::OfType(1), y1Axis = PlotAxis::OfType(1), y2Axis = PlotAxis::OfType(0);
    int xDivisions = 5;
    int yDivisions = 4;
    int legendPosition = 0;  // 0 none, 1 top left, 2 top right, 3 bottom left, 4 bottom right
    std::string plotTitle;
    int integerXLabels = 0;
    int curveStyle = 1;  // 1 whole curves, 0 curves in pieces at repeated x
    int barMode = 0;
    double barWidthFactor = 1.0;
    int perBarColours = 0;
    int columnHitTest = 0;
    int xCursorReadoutBox = -1;

    // Range control.
    int xRounding = 1;
    int yRounding = 1;
    double yFloor = -std::numeric_limits<double>::infinity();
    int holdRanges = 0;

    // Zoom and pan.
    double visibleXMin = 0, visibleXMax = 1;
    int zoomAllowed = 1;
    int memorySurface = 1;
    int zoomActive = 0;
    double zoomFactor = 1.0;  // 1 .. 256
    double panOffset = 0;     // visible window's centre from the X minimum
    int cursorColumn = -1;
    int cursorRow = -1;

    // Curves.
    int curveCount = 0;
    PlotCurve curves[MaxPlotCurves];

    // Contours: nx rows of ny values; row i belongs to x position i.
    const double* const* contourGrid = nullptr;
    int contourNx = 0;
    int contourNy = 0;
    int levelCount = 0;
    int logLevels = 0;
    double firstLevel = 0;
    double levelStep = 0;
    int saddleDirection = 0;

    // Where the last draw put the plot and its data.
    Rect dataRect{};

    PlotBackgroundHook backgroundPainter = nullptr;

private:
    struct Layout;
    bool ShowMessage(DeviceContext& dc, const char* text);
    const char* ComputeCurveRanges();
    const char* RoundRanges();
    void SettleRanges();
    void ApplyZoom();
    void DrawContours(DeviceContext& dc);
    void DrawCurves(DeviceContext& dc, double fontScale, int barHalfWidth);
    void DrawAxes(DeviceContext& dc, const Layout& layout);
    void DrawLegend(DeviceContext& dc, const Layout& layout);
};
