// The grid and the axes of a plot: tick marks, numeric labels and a
// marked-up title. Ranges arrive rounded and already scaled by the unit
// prefix. Side flag: for x axes 0 draws along the bottom edge of the
// rectangle and non-zero along the top; for y axes 0 draws along the left
// edge and non-zero along the right. Labels use a font of height u from the
// font table. Each routine selects its own pen and font and puts the
// previous ones back before it returns; the background is left transparent.
// A division or decade count below 1 is taken as 1.
#pragma once

#include <limits>
#include <string>

#include "platform/DeviceContext.h"

struct AxisStyle {
    COLORREF colour = 0;
    int u = 12;          // label font height in pixels
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    // Titles drawn as typed, markers as characters: for titles taken from a
    // program, where '^' is an operator and not caption markup.
    bool plainTitles = false;
    // The columns the labels of a horizontal axis must keep within: the
    // plot's box, beyond which nothing it draws is shown. A label centred
    // under its tick that would cross one is moved along until it ends
    // there, so that it is read whole (the last label of a long scientific
    // form, 1.000e+05, would otherwise lose its last figures).
    int labelsFrom = std::numeric_limits<int>::min();
    int labelsTo = std::numeric_limits<int>::max();
};

// Grid lines inside the rectangle; logarithmic axes add eight minor lines
// per decade. In bar mode the outer vertical lines are drawn as well.
void DrawGrid(DeviceContext& dc, const Rect& rect, int nx, int ny, COLORREF colour, bool logX, bool logY,
              bool barMode);

void DrawLinearXAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                     int side, const AxisStyle& style, bool integerLabels);
// One label per decade, from low upwards (high is not needed).
void DrawLogXAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style);
void DrawLinearYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                     int side, const AxisStyle& style);
void DrawLogYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style);
