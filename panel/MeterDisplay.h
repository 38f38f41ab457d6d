// The eight presentations of a gauge, one row each: its name, the child
// object that shows it and how a value reaches that child.
#pragma once

#include <string>

enum class MeterDisplayType : int {
    Numeric = 0,
    TimePlot = 1,
    PhasorPlot = 2,
    Meter01 = 3,
    Meter0100 = 4,
    Meter4040 = 5,
    LogMeter = 6,
    Status = 7,
};

enum class MeterChild { None, TextBox, Plot, DrawBox };

// How the displayed value moves a meter's indicator: clamped linear
// (min(max(v, lo), hi) * scale + offset) or logarithmic over `decades`
// of v * 0.01.
enum class MeterMapping { None, Clamped, Logarithmic };

struct MeterDisplayRow {
    const char* name;
    MeterChild child;
    int borderStyle;      // of the child
    const char* picture;  // dial picture in the meter folder, or null
    MeterMapping mapping;
    double lo, hi, offset, scale;
    double decades;
};

// The row of a display type; null outside 0..7.
const MeterDisplayRow* FindMeterDisplay(int displayType);

class CxDrawBox;

// Moves a meter's indicator to the value v by the row's mapping.
void MoveMeterIndicator(CxDrawBox& box, const MeterDisplayRow& row, double v);
// Where on the dial (0 at the start of the slider's scale, 1 at its end) a
// meter shows the value v; the dial pictures put their marks there. The
// bottom of the logarithmic scale (0.1) is marked where readings just above
// it go: the slider shows 0.1 itself as an underflow.
double MeterDialPosition(const MeterDisplayRow& row, double v);
