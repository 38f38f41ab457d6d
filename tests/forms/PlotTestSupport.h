// A plot record of the form file and a plot loaded from it, for tests that
// draw plots through the recording device context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/CxPlot.h"
#include "forms/FormRecord.h"
#include "forms/FormTransform.h"
#include "platform/RecordingDC.h"

struct PlotRecordFields {
    Rect box{0, 0, 400, 300};
    int xType = 1, y1Type = 1, y2Type = 0;
    int legend = 0;
    std::string titles[4];  // x, Y1, Y2, plot
    double spans[3] = {0.02, 0.02, 0.02};
    bool columnHitTest = false;
};

inline std::vector<FormWord> PlotRecord(const PlotRecordFields& f)
{
    std::vector<FormWord> r;
    for (int w : {0, TypeCode(FormObjectType::Plot), 9, 0, 2, f.box.left, f.box.top, f.box.right, f.box.bottom})
        WriteRecordWord(w, r);
    for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x000000u, 0xC0C0C0u})
        WriteRecordInt(c, r);
    // edge, face, weight, layout term, italic, grid, spare, axis types,
    // readout boxes of the x cursor and of curves 0-3
    for (int w : {3, 0, 0, 1, 0, 1, 0, f.xType, f.y1Type, f.y2Type, -1, -1, -1, -1, -1})
        WriteRecordWord(w, r);
    for (const std::string& t : f.titles)
        WriteRecordString(t, r);
    WriteRecordWord(f.legend, r);
    WriteRecordWord(0, r);
    for (double s : f.spans)
        WriteRecordFloat(s, r);
    if (f.columnHitTest)
        WriteRecordWord(1, r);
    r[0] = static_cast<FormWord>(r.size());
    return r;
}

inline std::unique_ptr<CxPlot> LoadedPlot(const PlotRecordFields& f = {})
{
    auto plot = std::make_unique<CxPlot>();
    const std::vector<FormWord> record = PlotRecord(f);
    plot->Load(record.data());
    plot->memorySurface = 0;
    return plot;
}

// Gives curve k the points (x[i], y[i]).
inline void SetCurves(CxPlot& plot, const std::vector<std::vector<double>>& xs,
                      const std::vector<std::vector<double>>& ys)
{
    plot.curveCount = static_cast<int>(xs.size());
    for (size_t k = 0; k < xs.size(); ++k)
        plot.curves[k].pointCount = static_cast<int>(xs[k].size());
    plot.AllocateCurves();
    for (size_t k = 0; k < xs.size(); ++k) {
        plot.curves[k].x = xs[k];
        plot.curves[k].y = ys[k];
    }
}

// Draws without an off-screen surface (the recording context has no image
// to copy), but with the plot's own memory-surface flag left as it is.
inline bool DrawRecorded(CxPlot& plot, RecordingDC& dc)
{
    FormTransform t;
    plot.lastPixelBox = t.MapBox(plot.x1, plot.y1, plot.x2, plot.y2);
    return plot.DrawPlot(&dc, &t);
}

// A list that has every level of the plot's map cross every cell, in the
// order of drawing (level by level, i, then j): the map drawn from it visits
// each cell for each level, as if no cell were left out.
inline ContourCrossings EveryLevelOnEveryCell(const CxPlot& plot)
{
    const int64_t cells = static_cast<int64_t>(plot.contourNx - 1) * (plot.contourNy - 1);
    ContourCrossings every;
    for (int k = 0; k < plot.levelCount; ++k) {
        every.levels.push_back(k);
        every.starts.push_back(k * cells);
        for (int64_t n = 0; n < cells; ++n)
            every.cells.push_back(n);
    }
    every.starts.push_back(plot.levelCount * cells);
    return every;
}
