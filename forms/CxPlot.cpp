/*
 * Sets up a plot's curves with default colours and names, reads its settings from a form record,
 * and manages the curve arrays under the shared plot data lock. It also scales axis ranges by a
 * unit prefix and routes drawing through an off-screen surface. Hosts set curveCount and each
 * pointCount, then call AllocateCurves for fresh arrays; ClearCurves empties everything and
 * redraws. KeepScreenState saves what a draw writes and returns a function that puts it back.
 */
#include "forms/CxPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "forms/MemoDC.h"
#include "forms/PlotDataLock.h"
#include "platform/SystemColours.h"

namespace {

// The constructor cycles through these six colours by curve index.
constexpr COLORREF FirstCurveColours[] = {0x0000FF, 0xFF0000, 0x00C000, 0x008080, 0x808000, 0x800080};

// The minimum span of an axis from the record; tiny or broken values would
// let a range collapse.
double SpanFromRecord(double value) { return value >= 1e-8 ? value : 1e-8; }

} // namespace

int PlotCurve::DrawableCount() const
{
    // A negative pointCount counts as zero, and a pointCount larger than either array is cut to
    // the shorter one: pointCount 100 with 80 x values and 100 y values gives 80.
    const size_t n = std::min({static_cast<size_t>(std::max(pointCount, 0)), x.size(), y.size()});
    return static_cast<int>(n);
}

CxPlot::CxPlot()
{
    for (int i = 0; i < MaxPlotCurves; ++i) {
        // Curves beyond the first six repeat their colours.
        curves[i].colour = FirstCurveColours[i % 6];
        // Names run from Curve#1 to Curve#64, which fit easily in 32 bytes.
        char name[32];
        std::snprintf(name, sizeof name, "Curve#%d", i + 1);
        curves[i].name = name;
    }
}

CxPlot::~CxPlot() = default;

bool CxPlot::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    // A record of another type or a failed head stops the load before any of the plot's own fields
    // are read.
    if (!LoadBoxHead(reader, FormObjectType::Plot))
        return false;
    // Fields follow in the record's fixed order and each read advances the reader, so moving or
    // adding one shifts every later field.
    textColour = static_cast<COLORREF>(ReadRecordInt(reader));
    fillColour = static_cast<COLORREF>(ReadRecordInt(reader));
    axisColour = static_cast<COLORREF>(ReadRecordInt(reader));
    gridColour = static_cast<COLORREF>(ReadRecordInt(reader));
    edgeStyle = reader.ReadWord();
    faceIndex = reader.ReadWord();
    weightIndex = reader.ReadWord();
    // The unit size divides by 6 - layoutTerm: keep the divisor positive.
    layoutTerm = std::min(reader.ReadWord(), 5);
    italic = reader.ReadWord();
    gridFlag = reader.ReadWord();
    spareWord = reader.ReadWord();
    xAxis.type = reader.ReadWord();
    y1Axis.type = reader.ReadWord();
    y2Axis.type = reader.ReadWord();
    xCursorReadoutBox = reader.ReadWord();
    // Only the first four curves get a readout box from the record; the others keep theirs.
    for (int i = 0; i < 4; ++i)
        curves[i].readoutBox = reader.ReadWord();
    ReadRecordString(xAxis.title, reader);
    ReadRecordString(y1Axis.title, reader);
    ReadRecordString(y2Axis.title, reader);
    ReadRecordString(plotTitle, reader);
    legendPosition = reader.ReadWord();
    spareWord2 = reader.ReadWord();
    xAxis.minSpan = SpanFromRecord(ReadRecordFloat(reader));
    y1Axis.minSpan = SpanFromRecord(ReadRecordFloat(reader));
    y2Axis.minSpan = SpanFromRecord(ReadRecordFloat(reader));
    // A record may end before this word; columnHitTest then keeps its current value.
    if (reader.HasMore())
        columnHitTest = reader.ReadWord();
    return FinishLoad(reader);
}

void CxPlot::FillSampleContent()
{
    // One 100-point curve near 0.01 that rises at its last points: exp(i - 99.9) is about 0.41 at
    // i = 99 and 0.15 at i = 98.
    curveCount = 1;
    curves[0].pointCount = 100;
    AllocateCurves();
    // AllocateCurves released the lock on return; it is taken again so that a draw never reads
    // half-written values.
    std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
    for (int i = 0; i < 100; ++i) {
        curves[0].x[i] = i;
        curves[0].y[i] = 0.01 * std::exp(0.001 * i) + std::exp(i - 99.9);
    }
}

bool CxPlot::AllocateCurves()
{
    std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
    // Keeps the count within the curve array, for example 70 becomes 64; every curve's arrays are
    // reset below, counted or not.
    curveCount = std::clamp(curveCount, 0, MaxPlotCurves);
    for (int i = 0; i < MaxPlotCurves; ++i) {
        PlotCurve& c = curves[i];
        c.x.clear();
        c.y.clear();
        c.markerFlags.clear();
        c.barColours.clear();
        // Asks the vectors to release their storage, so curves that drop out or shrink do not keep
        // their old memory.
        c.x.shrink_to_fit();
        c.y.shrink_to_fit();
        c.markerFlags.shrink_to_fit();
        c.barColours.shrink_to_fit();
        // Curves past curveCount, or with no points, are left with empty arrays and draw nothing.
        if (i >= curveCount || c.pointCount < 1)
            continue;
        const size_t n = static_cast<size_t>(c.pointCount);
        c.x.resize(n);
        for (size_t k = 0; k < n; ++k)
            c.x[k] = static_cast<double>(k);
        c.y.assign(n, 0.0);
        c.markerFlags.assign(n, 0);
        // Per-bar colours are only used in drawing when this array holds at least the drawable
        // count.
        if (perBarColours)
            c.barColours.assign(n, 0);
    }
    return true;
}

void CxPlot::ClearCurves()
{
    {
        std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
        curveCount = 0;
        for (PlotCurve& c : curves) {
            c.pointCount = 0;
            // A new empty array each: assigning {} would keep the storage.
            c.x = std::vector<double>();
            c.y = std::vector<double>();
            c.markerFlags = std::vector<int>();
            c.barColours = std::vector<COLORREF>();
        }
    }
    Redraw(false);
}

void CxPlot::AppendUnitPrefix(std::string& label, const std::string& unit, double& low, double& high)
{
    if (unit.empty())
        return;
    struct Prefix {
        double below;
        const char* text;
        double factor;
    };
    static constexpr Prefix prefixes[] = {
        {1.01e-9, "p", 1e12}, {1.01e-6, "n", 1e9}, {0.00101, "u", 1e6}, {1.01, "m", 1000},
        {1010, "", 1},        {1010000, "k", 0.001}, {1.01e9, "M", 1e-6}, {1.01e12, "G", 1e-9},
    };
    // Example: low -0.002 and high 0.0005 give a = 0.002, first below 1.01, so "m" with factor
    // 1000: the range becomes -2 to 0.5 and unit "V" appends " (mV)". A magnitude of 1.01e12 or
    // more falls through to "T".
    const double a = std::max(std::fabs(low), std::fabs(high));
    const char* prefix = "T";
    double factor = 1e-12;
    for (const Prefix& p : prefixes)
        if (a < p.below) {
            prefix = p.text;
            factor = p.factor;
            break;
        }
    low *= factor;
    high *= factor;
    label += std::string(" (") + prefix + unit + ")";
}

bool CxPlot::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (transform == nullptr)
        return false;
    lastPixelBox = PixelBox(*transform);
    // Without the off-screen surface, or without a device context, DrawPlot draws directly.
    if (!memorySurface || dc == nullptr)
        return DrawPlot(dc, transform);
    Rect area = lastPixelBox;
    // The memory surface covers only the plot's pixel box and starts filled with the button-face
    // colour.
    CMemoDC memory(*dc, &area, GetSysColor(SysColour::ButtonFace));
    return DrawPlot(&memory, transform);
}

std::function<void()> CxPlot::KeepScreenState()
{
    // What a draw writes and the cursor, zoom, pan and partial redraws read.
    struct State {
        Rect box, data;
        PlotAxis x, y1, y2;
        double visibleMin, visibleMax, zoom, pan, panUnit;
        int zoomActive, column, row, xDivisions, yDivisions, saddle;
        int marks[MaxPlotCurves];
    } s{lastPixelBox, dataRect, xAxis, y1Axis, y2Axis, visibleXMin, visibleXMax, zoomFactor, panOffset,
        panUnit, zoomActive, cursorColumn, cursorRow, xDivisions, yDivisions, saddleDirection, {}};
    // markRow lives in each curve, so the values are copied into an array the closure can hold.
    for (int k = 0; k < MaxPlotCurves; ++k)
        s.marks[k] = curves[k].markRow;
    // Calling the returned function writes the saved layout, range, zoom, pan and cursor state
    // back over whatever later draws set.
    return [this, s] {
        lastPixelBox = s.box;
        dataRect = s.data;
        xAxis = s.x;
        y1Axis = s.y1;
        y2Axis = s.y2;
        visibleXMin = s.visibleMin;
        visibleXMax = s.visibleMax;
        zoomFactor = s.zoom;
        panOffset = s.pan;
        panUnit = s.panUnit;
        zoomActive = s.zoomActive;
        cursorColumn = s.column;
        cursorRow = s.row;
        xDivisions = s.xDivisions;
        yDivisions = s.yDivisions;
        saddleDirection = s.saddle;
        for (int k = 0; k < MaxPlotCurves; ++k)
            curves[k].markRow = s.marks[k];
    };
}
