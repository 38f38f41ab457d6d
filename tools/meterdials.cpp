// meterdials: draws the dial pictures of the instrument panel's meters
// ("Meter01.bmp", "Meter0100.bmp", "Meter4040.bmp", "MeterLog3.bmp") into a
// folder; the build puts them beside the programs that show panels.
//
//   meterdials OUTPUT_FOLDER
//
// Each mark sits where the meter's draw box places its slider for that
// value, so the slider points at the value it shows.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "panel/MeterDisplay.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "values/NumberText.h"

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 110;

struct Mark {
    double value;
    bool major;
};

struct Dial {
    MeterDisplayType type;
    std::vector<Mark> marks;
};

std::vector<Mark> Linear(double from, double to, double minor, double major)
{
    std::vector<Mark> marks;
    const int count = static_cast<int>(std::lround((to - from) / minor));
    const int every = static_cast<int>(std::lround(major / minor));
    for (int i = 0; i <= count; ++i)
        marks.push_back({from + i * minor, i % every == 0});
    return marks;
}

std::vector<Mark> Logarithmic()
{
    std::vector<Mark> marks;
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

// The slider's scale runs across the middle 88 % of the box (6 % margins).
int MarkX(const MeterDisplayRow& row, double value)
{
    const double p = MeterDialPosition(row, value);
    return static_cast<int>(kWidth * (0.06 + 0.88 * p) + 0.5);
}

bool DrawDial(const Dial& dial, const std::string& folder)
{
    const MeterDisplayRow& row = *FindMeterDisplay(static_cast<int>(dial.type));
    Image image(kWidth, kHeight);
    image.Fill(0xF8F8F8);
    {
        auto dc = image.CreateDC();
        const Pen oldPen = dc->SelectPen(SolidPen(1, 0x000000));
        const int top = static_cast<int>(0.18 * kHeight);
        dc->MoveTo(MarkX(row, dial.marks.front().value), top);
        dc->LineTo(MarkX(row, dial.marks.back().value) + 1, top);
        FontSpec font;
        font.face = "Arial";
        font.height = 16;
        const FontSpec oldFont = dc->SelectFont(font);
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        dc->SetBkMode(BackgroundMode::Transparent);
        dc->SetTextColor(0x000000);
        for (const Mark& mark : dial.marks) {
            const int x = MarkX(row, mark.value);
            dc->MoveTo(x, top);
            dc->LineTo(x, top + (mark.major ? 26 : 13));
            if (mark.major)
                dc->TextOut(x, top + 30, Label(mark.value));
        }
        dc->SelectFont(oldFont);
        dc->SelectPen(oldPen);
    }
    const std::string path = folder + row.picture;
    if (!image.Save(path)) {
        std::fprintf(stderr, "meterdials: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: meterdials OUTPUT_FOLDER\n");
        return 2;
    }
    EnsurePlatformApplication();
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::vector<Dial> dials = {
        {MeterDisplayType::Meter01, Linear(0, 1, 0.05, 0.2)},
        {MeterDisplayType::Meter0100, Linear(0, 100, 5, 20)},
        {MeterDisplayType::Meter4040, Linear(-40, 40, 5, 10)},
        {MeterDisplayType::LogMeter, Logarithmic()},
    };
    for (const Dial& dial : dials)
        if (!DrawDial(dial, folder))
            return 1;
    return 0;
}
