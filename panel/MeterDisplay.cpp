#include "panel/MeterDisplay.h"

#include <array>

#include "forms/DrawBox.h"

namespace {

using C = MeterChild;
using M = MeterMapping;

constexpr std::array<MeterDisplayRow, 8> kRows = {{
    {"Numeric Display", C::TextBox, 3, nullptr, M::None, 0, 0, 0, 0, 0},
    {"T-Domain Plot", C::Plot, 4, nullptr, M::None, 0, 0, 0, 0, 0},
    {"Phasor Plot", C::DrawBox, 3, nullptr, M::None, 0, 0, 0, 0, 0},
    {"0 to 1 Meter", C::DrawBox, 4, "Meter01.bmp", M::Clamped, -0.02, 1.02, 0.04, 0.92, 0},
    {"0 to 100 Meter", C::DrawBox, 4, "Meter0100.bmp", M::Clamped, -2, 102, 0.04, 0.00919, 0},
    {"-40 to 40 Meter", C::DrawBox, 4, "Meter4040.bmp", M::Clamped, -41, 41, 0.503, 0.0127, 0},
    {"Logarithmic Meter", C::DrawBox, 4, "MeterLog3.bmp", M::Logarithmic, 0, 0, 0.01, 0.985, 3},
    {"Status", C::TextBox, 3, nullptr, M::None, 0, 0, 0, 0, 0},
}};

}  // namespace

const MeterDisplayRow* FindMeterDisplay(int displayType)
{
    if (displayType < 0 || displayType >= static_cast<int>(kRows.size()))
        return nullptr;
    return &kRows[static_cast<std::size_t>(displayType)];
}

void MoveMeterIndicator(CxDrawBox& box, const MeterDisplayRow& row, double v)
{
    if (row.mapping == MeterMapping::Logarithmic)
        box.SetLogValue(v * 0.01, row.decades, row.offset, row.scale);
    else if (row.mapping == MeterMapping::Clamped)
        box.SetValueClamped(v, row.lo, row.hi, row.offset, row.scale);
}

double MeterDialPosition(const MeterDisplayRow& row, double v)
{
    // The slider shows a reading at the bottom of the logarithmic scale
    // (0.1) as an underflow, but readings just above it at the scale's
    // start; that is where the dial marks it. Inside the scale this is the
    // slider's own position.
    if (row.mapping == MeterMapping::Logarithmic)
        return LogScalePosition(v * 0.01, row.decades, -0.02, 1.02, true) * row.scale + row.offset;
    CxDrawBox probe;
    MoveMeterIndicator(probe, row, v);
    return probe.value;
}
