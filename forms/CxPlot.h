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
// Y1 ranges, and for a direction swept unevenly the values of its samples.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "forms/AxisDraw.h"
#include "forms/CxDialogRoles.h"
#include "forms/DrawMapping.h"
#include "forms/FormObject.h"
#include "script/ContourCrossings.h"

class CxPlot;
struct PlotLayout;
struct PlotLayoutInput;

// Paints behind the data once the frame has been filled.
using PlotBackgroundHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, CxPlot* plot);
// Hooks of the mouse interaction (no host installs them today): a picked
// data point; the cursor's value (+infinity when it goes) with the mouse
// point, or null for a cursor set by value; a button or a move with the key
// flags and the point.
using PlotPickHook = void (*)(CxDialog* form, void* context, int pointIndex);
using PlotCursorHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, double value, const Point* point);
using PlotMouseHook = void (*)(DeviceContext* dc, CxDialog* form, void* context, unsigned flags, int x, int y);

constexpr int MaxPlotCurves = 64;

// Shown in place of data that the memory cannot hold.
inline constexpr const char* PlotOutOfMemoryText = "Out of memory: the plot was not shown";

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
    int readoutBox = -1;  // text box showing the curve's value at the cursor
    int markRow = -1;     // where the vertical cursor meets the curve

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

class CxPlot : public CxObject, public PlotRole, public MouseRole {
public:
    CxPlot();
    ~CxPlot() override;

    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    void FillSampleContent() override;
    std::function<void()> KeepScreenState() override;

    // The cursor: a vertical line that follows the left button and shows x
    // and each curve's value in the readout text boxes, a horizontal line in
    // horizontal cursor mode, a crosshair with the interpolated z over a
    // contour grid. All cursor lines are drawn in exclusive-or fashion,
    // clipped to the data rectangle. A null point: the button went up.
    void TrackCursor(DeviceContext* dc, Point* point, const std::vector<CxObject*>& textBoxes) override;
    void SetCursorValue(DeviceContext* dc, double x, const std::vector<CxObject*>& textBoxes) override;
    // Empties the cursor's readout and every curve's readout box and redraws
    // them: for hosts that give the plot new data, whose values the readouts
    // of the old data (and of curves now gone) do not show.
    void EmptyReadouts(const std::vector<CxObject*>& textBoxes);
    // The mouse: picking and button hooks, a right-button drag pans and the
    // wheel zooms the x axis while the zoom is active. Nothing happens while
    // the last draw left no data rectangle.
    void OnLButtonDown(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnLButtonUp(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnMouseMove(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnRButtonDown(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnRButtonUp(DeviceContext* dc, unsigned flags, int x, int y) override;
    void OnMouseWheel(DeviceContext* dc, unsigned flags, int delta, int x, int y) override;

    // Values under the cursor column or row of the last draw's data
    // rectangle, and pixels of values. CursorX gives in bar mode the nearest
    // x of curve 0 and its sample index.
    double CursorX(int* sampleIndex) const;
    double CursorY() const;
    // A curve's value at x by linear interpolation (in bar mode the nearer
    // sample); false outside its data, for fewer than two points or where
    // the value is missing.
    bool CurveYAt(double x, double& y, int curve) const;
    // A curve's value under a cursor that reads x at column: its value at
    // x, or the value of its end where x lies just beyond that end and the
    // end is drawn in this column (x rounds to the column where the drawing
    // rounds the end's place).
    bool CurveYInColumn(double x, int column, double& y, int curve) const;
    // The x where a curve with monotonic y values reaches y.
    bool CurveXAt(double y, double& x, int curve) const;
    // Both map through the axis's own scale, linear or logarithmic.
    void ValueToPixelX(double x, int& column) const;
    void ValueToPixelY(double y, int& row, int curve) const;
    // The contour grid's value under the crosshair, bilinear within a cell;
    // not-a-number without a grid of at least 2 x 2.
    double GridValueAt() const;
    // The same at the values x and y: read as the crosshair reads it at
    // their (unrounded) places; not-a-number off the map.
    double GridValueAt(double x, double y) const;
    // Narrows [low, high] of ordered values to the neighbours around value
    // (v[low] <= value < v[high], or the mirror image for falling values);
    // false for a value outside or without values.
    static bool BracketValue(double value, const double* values, int& low, int& high);

    // Fresh arrays for the first curveCount curves (x = 0, 1, 2, ..., y = 0),
    // all others freed. Always true.
    bool AllocateCurves();
    // No curves at all; then a redraw.
    void ClearCurves();
    // Composes the whole picture on the device context.
    bool DrawPlot(DeviceContext* dc, const FormTransform* transform);
    void DrawContourCell(DeviceContext& dc, int i, int j, int level, double z, double x0, double y0, double x1,
                         double y1);
    // Contour level k of levelCount (script/ContourLevels.h); a level that
    // is not a number draws no line.
    double ContourLevel(int k) const;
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
    // Axis titles drawn as typed, without caption markup (a host whose
    // titles are names or expressions from a program sets it).
    int plainTitles = 0;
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
    // The visible window's centre from the X minimum; over an X range wider
    // than the largest double in units of WideScale (forms/PlotZoomView.h).
    double panOffset = 0;
    double panUnit = 1;  // the unit panOffset is held in (PanUnit)
    int cursorColumn = -1;  // -1: no vertical cursor
    int cursorRow = -1;     // -1: no horizontal cursor
    // The y the crosshair's readouts show. It outlasts the crosshair (the
    // button going up) so that a cursor set by value reads the map at the
    // x it is given and this y; not a number while the readouts show none.
    double crosshairY = std::numeric_limits<double>::quiet_NaN();

    // Interaction.
    int cursorMode = 0;         // 0 vertical cursor, else horizontal
    int pickedCurve = -1;       // -1 picks among all curves
    int dragStartColumn = -1;   // right-button drag
    double panAtDragStart = 0;
    PlotPickHook pickHook = nullptr;
    PlotCursorHook cursorHook = nullptr;
    PlotMouseHook buttonDownHook = nullptr;
    PlotMouseHook buttonUpHook = nullptr;
    PlotMouseHook moveHook = nullptr;

    // Curves.
    int curveCount = 0;
    PlotCurve curves[MaxPlotCurves];

    // Contours: nx rows of ny values; row i belongs to x position i.
    const double* const* contourGrid = nullptr;
    // The x values of the grid's rows and the y values of its columns, for a
    // direction that was not sampled evenly (a logarithmic sweep): its rows
    // or columns are drawn, and read by the crosshair, where these values lie
    // on the axis. Null: evenly spaced across the X or Y1 range. Like the
    // grid they belong to the host.
    const double* contourXValues = nullptr;
    const double* contourYValues = nullptr;
    int contourNx = 0;
    int contourNy = 0;
    int levelCount = 0;
    int logLevels = 0;
    double firstLevel = 0;
    double levelStep = 0;
    double lastLevel = 0;  // the end of a logarithmic series
    // The cells each level crosses, as the run found them: the draw visits
    // only those, and its time follows the lines, not the levels times the
    // cells. The host's, like the grid. Null: no lines.
    const ContourCrossings* contourCrossings = nullptr;
    int saddleDirection = 0;

    // Where the last draw put the plot and its data.
    Rect dataRect{};

    // A text shown in place of data, for a host that could not hold the
    // data it was given; empty: none.
    std::string hostMessage;

    PlotBackgroundHook backgroundPainter = nullptr;

    // The labels the last screen picture drew on the X, Y1 and Y2 axes; a
    // printout or a copy draws the same.
    AxisLabelChoice screenLabels[3];

private:
    // What a shown y axis labels: its side (0 left, 1 right), its kind, its
    // title with the unit, and its range scaled by the unit's prefix.
    struct YAxisLabels {
        int side;
        bool log;
        std::string title;
        double low, high;
    };
    // True while the last draw left a data rectangle with a usable x range
    // (and, for yToo, Y1 range).
    bool HasDataArea(bool yToo = false) const;
    // Curves take part in cursors only while no contour grid is shown.
    int ShownCurveCount() const;
    void TrackVerticalCursor(DeviceContext& dc, Point* point, const std::vector<CxObject*>& boxes);
    void TrackHorizontalCursor(DeviceContext& dc, Point* point, const std::vector<CxObject*>& boxes);
    void TrackCrosshair(DeviceContext& dc, Point* point, const std::vector<CxObject*>& boxes);
    void SetVerticalCursor(DeviceContext& dc, double x, const std::vector<CxObject*>& boxes);
    void ShowCurveXAtCursorRow(DeviceContext& dc, double y, const std::vector<CxObject*>& boxes);
    void ShowCurveValuesAt(DeviceContext& dc, double x, int column, const std::vector<CxObject*>& boxes);
    void DrawCursorMarks(DeviceContext& dc);
    void DrawCursorLines(DeviceContext& dc, int column, int row);
    void ClearMarkRows();
    static bool BracketCurve(const PlotCurve& c, const std::vector<double>& values, double value, int& low,
                             int& high);
    void CallCursorHook(DeviceContext& dc, double value, const Point* point);
    bool ShowMessage(DeviceContext& dc, const char* text);
    const char* FindRanges();
    const char* ComputeCurveRanges();
    const char* RoundRanges();
    void SettleRanges();
    void ApplyZoom();
    void DrawContours(DeviceContext& dc);
    // The pixel columns of the grid's rows (alongX) or the pixel rows of its
    // columns where their sample values lie; empty when they are evenly
    // spaced, or when a value has no place on the axis.
    std::vector<double> ContourSamplePlaces(bool alongX) const;
    // The unrounded pixel column of x on the last draw's data rectangle.
    double ColumnOfX(double x) const;
    double GridValueAtPlace(double column, double row) const;
    void DrawCurves(DeviceContext& dc, double fontScale, int barHalfWidth);
    int BarHalfWidth(int dataWidth) const;
    PlotLayoutInput LayoutInput(double fontScale) const;
    PlotLayout MakeRoomForYLabels(DeviceContext& dc, PlotLayoutInput in) const;
    AxisStyle LabelStyle(const PlotLayout& layout) const;
    // The range an axis's labels show (scaled by its unit's prefix) and its
    // title with the unit.
    void LabelRange(const PlotAxis& axis, double low, double high, std::string& title, double& lo,
                    double& hi) const;
    // Each shown y axis in turn, left before right.
    void ForEachYAxis(const std::function<void(const YAxisLabels&)>& visit) const;
    void DrawFrame(DeviceContext& dc, const PlotLayout& layout);
    // False when memory ran out while drawing (the data stay as they are).
    bool DrawData(DeviceContext& dc, const PlotLayout& layout, double fontScale);
    void DrawAxes(DeviceContext& dc, const PlotLayout& layout, bool printing);
    void DrawTitle(DeviceContext& dc, const PlotLayout& layout);
    void DrawLegend(DeviceContext& dc, const PlotLayout& layout);
    bool DrawOutline(DeviceContext& dc);
};

// Picking: the point of one curve nearest to the pixel (x, y), measured as
// |dx| + |dy| in pixels after mapping into rect. A point strictly nearer than
// bestDistance becomes the best, with its index.
void FindNearestPoint(int x, int y, const Rect& rect, const double* xs, const double* ys, int count,
                      const PlotRanges& ranges, bool logX, bool logY, int& bestIndex, int& bestDistance);
