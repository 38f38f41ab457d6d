/*
 * Draws the dial pictures of the four meter displays, placing each mark at the picture column
 * where the meter's slider shows its value. Linear dials get evenly spaced marks with every few a
 * major one, the logarithmic dial nine marks per decade over three decades. MeterDialColumn goes
 * through MeterDialPosition, so the marks follow the same mapping that moves the indicator.
 */
#include "panel/MeterDials.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "values/NumberText.h"

namespace {

std::vector<DialMark> Linear(double from, double to, double minor, double major)
{
    std::vector<DialMark> marks;
    // Both counts are rounded, so a quotient just below a whole number still gives the last mark:
    // for 0 to 1 in steps of 0.05, count 20 (21 marks) and every 4, majors at 0, 0.2, ..., 1. Each
    // value is from + i * minor, not a running sum.
    const int count = static_cast<int>(std::lround((to - from) / minor));
    const int every = static_cast<int>(std::lround(major / minor));
    for (int i = 0; i <= count; ++i)
        marks.push_back({from + i * minor, i % every == 0});
    return marks;
}

std::vector<DialMark> Logarithmic()
{
    std::vector<DialMark> marks;
    // Marks 0.1 .. 0.9, 1 .. 9 and 10 .. 90, then 100: 28 marks, majors at 0.1, 1, 10 and 100.
    for (double decade : {0.1, 1.0, 10.0}) {
        for (int k = 1; k <= 9; ++k)
            marks.push_back({decade * k, k == 1});
    }
    marks.push_back({100.0, true});
    return marks;
}

// Whole numbers without decimals, others with one (0.2, 0.1).
std::string Label(double v)
{
    std::string text;
    AppendFixed(text, v, 0, v == std::round(v) ? 0 : 1);
    return text;
}

}  // namespace

std::vector<DialMark> MeterDialMarks(MeterDisplayType type)
{
    switch (type) {
    case MeterDisplayType::Meter01: return Linear(0, 1, 0.05, 0.2);
    case MeterDisplayType::Meter0100: return Linear(0, 100, 5, 20);
    case MeterDisplayType::Meter4040: return Linear(-40, 40, 5, 10);
    case MeterDisplayType::LogMeter: return Logarithmic();
    default: return {};
    }
}

int MeterDialColumn(const MeterDisplayRow& row, double v)
{
    // The slider's scale runs across the middle 88 % of the box (6 %
    // margins); column c covers [c, c + 1) of the picture's width.
    const double x = kMeterDialWidth * (0.06 + 0.88 * MeterDialPosition(row, v));
    // Values beyond the slider's scale still land inside the picture, in its first or last column.
    return std::clamp(static_cast<int>(std::floor(x)), 0, kMeterDialWidth - 1);
}

Image DrawMeterDial(MeterDisplayType type)
{
    const MeterDisplayRow* row = FindMeterDisplay(static_cast<int>(type));
    const std::vector<DialMark> marks = MeterDialMarks(type);
    if (!row || marks.empty())
        return Image();
    Image image(kMeterDialWidth, kMeterDialHeight);
    image.Fill(0xF8F8F8);
    {  // the drawing ends before the picture is handed on
        auto dc = image.CreateDC();
        const Pen oldPen = dc->SelectPen(SolidPen(1, 0x000000));
        // The scale line runs at row 19 (0.18 * 110, truncated). Its end gets + 1 because LineTo
        // does not paint its end point.
        const int top = static_cast<int>(0.18 * kMeterDialHeight);
        dc->MoveTo(MeterDialColumn(*row, marks.front().value), top);
        dc->LineTo(MeterDialColumn(*row, marks.back().value) + 1, top);
        FontSpec font;
        font.face = "Arial";
        font.height = 16;
        const FontSpec oldFont = dc->SelectFont(font);
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        dc->SetBkMode(BackgroundMode::Transparent);
        dc->SetTextColor(0x000000);
        for (const DialMark& mark : marks) {
            const int x = MeterDialColumn(*row, mark.value);
            dc->MoveTo(x, top);
            // Major ticks are twice as long as minor ones, and their labels are centred under
            // them, 4 pixels below the tick's end.
            dc->LineTo(x, top + (mark.major ? 26 : 13));
            if (mark.major)
                dc->TextOut(x, top + 30, Label(mark.value));
        }
        // The old font and pen are restored before the drawing context goes out of scope.
        dc->SelectFont(oldFont);
        dc->SelectPen(oldPen);
    }
    return image;
}
