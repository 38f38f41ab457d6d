// The dial pictures of the instrument panel's meters ("Meter01.bmp",
// "Meter0100.bmp", "Meter4040.bmp", "MeterLog3.bmp"): a scale line with a
// mark for each value and a label under the major ones. A meter stretches
// its picture over its draw box's inner box, the box its slider's scale is
// laid out in, so a mark drawn at a fraction of the picture's width stands
// where the slider shows that value, whatever the meter's size.
#pragma once

#include <vector>

#include "panel/MeterDisplay.h"
#include "platform/Image.h"

constexpr int kMeterDialWidth = 440;
constexpr int kMeterDialHeight = 110;

struct DialMark {
    double value;
    bool major;  // longer, with a label
};

// The marks of a meter's dial, lowest value first; none for other displays.
std::vector<DialMark> MeterDialMarks(MeterDisplayType type);

// The picture column of the mark for v: the column whose middle is nearest
// to where the slider's scale shows v (MeterDialPosition).
int MeterDialColumn(const MeterDisplayRow& row, double v);

// The dial picture of a meter; a null image for other displays.
Image DrawMeterDial(MeterDisplayType type);
