// Polar grid and phasor arrows drawn through the recording device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <limits>

#include "tests/DecimalCommaLocale.h"
#include "forms/PolarGrid.h"
#include "platform/RecordingDC.h"

namespace {

// The text of every TextOut, in order.
std::vector<std::string> Labels(const RecordingDC& dc)
{
    std::vector<std::string> out;
    for (const std::string& call : dc.Calls("TextOut "))
        out.push_back(call.substr(call.find(' ', 8) + 1));
    return out;
}

// Counts calls that equal call exactly, so a prefix such as "MoveTo" alone would match nothing.
int CountOf(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

// The expected labels read the angle divided by the scale: at scale 60 the 30-degree tick shows
// 0.5 and at 0.5 it shows 60. Scales 1 and 0.5 expect 37 + 36 lines with 4 from the centre, and
// the larger scales expect 31 + 30 with 3. The labels run 0 up to 180 degrees, then 0 down to
// -150, 13 texts in all.
TEST(PolarGrid, TicksLabelsAndRadialLinesByScale)
{
    struct Case {
        const char* name;
        double scale;
        int ticks;        // lines drawn
        int radial;       // lines that start at the centre
        std::vector<std::string> labels;
    } cases[] = {
        {"three phase", 1, 37 + 36, 4,
         {"0", "30", "60", "90", "120", "150", "180", "0", "-30", "-60", "-90", "-120", "-150"}},
        {"below one", 0.5, 37 + 36, 4,
         {"0", "60", "120", "180", "240", "300", "360", "0", "-60", "-120", "-180", "-240", "-300"}},
        {"whole numbers", 30, 31 + 30, 3, {"0", "1", "2", "3", "4", "5", "6", "0", "-1", "-2", "-3", "-4", "-5"}},
        {"one decimal", 60, 31 + 30, 3,
         {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "0.0", "-0.5", "-1.0", "-1.5", "-2.0", "-2.5"}},
        {"two decimals", 100, 31 + 30, 3,
         {"0.00", "0.30", "0.60", "0.90", "1.20", "1.50", "1.80", "0.00", "-0.30", "-0.60", "-0.90", "-1.20",
          "-1.50"}},
    };
    for (const Case& c : cases) {
        RecordingDC dc;
        // A 200 by 200 box gives a circle of radius 75 around (100, 100), the same for every
        // scale.
        DrawPolarGrid(dc, {0, 0, 200, 200}, c.scale, 0x0000FF);
        EXPECT_EQ(static_cast<int>(dc.Calls("LineTo").size()), c.ticks) << c.name;
        // A radial line is a LineTo whose pen was just moved to the centre, so only MoveTo calls
        // at the centre are counted.
        EXPECT_EQ(CountOf(dc.log, "MoveTo 100,100"), c.radial) << c.name;
        EXPECT_EQ(Labels(dc), c.labels) << c.name;
        // The grid circle is one Ellipse call whatever the scale.
        EXPECT_EQ(dc.Calls("Ellipse"), (std::vector<std::string>{"Ellipse 25,25,175,175"})) << c.name;
    }
}

TEST(PolarGrid, LabelsKeepThePointUnderADecimalCommaLocale)
{
    // While the locale object lives, a decimal comma would be the default, so the expected "0.5"
    // shows the label ignores the locale.
    DecimalCommaLocale comma;
    RecordingDC dc;
    DrawPolarGrid(dc, {0, 0, 200, 200}, 60, 0);
    // Label 1 is the 30-degree tick, 30 / 60 = 0.5 at this scale.
    EXPECT_EQ(Labels(dc)[1], "0.5");
}

TEST(PolarGrid, TickGeometryAndLabelPlace)
{
    RecordingDC dc;
    DrawPolarGrid(dc, {0, 0, 200, 200}, 1, 0x0000FF);
    // r = 75 around (100, 100). 90 degrees: a major tick from the circle
    // out to 1.1 r; 5 degrees: a minor tick to 1.05 r; 120 degrees: a
    // radial line from the centre.
    const auto& log = dc.log;
    // True only when move is immediately followed by line in the log, which ties a LineTo to the
    // point it starts from.
    auto follows = [&](const std::string& move, const std::string& line) {
        for (std::size_t i = 0; i + 1 < log.size(); ++i)
            if (log[i] == move && log[i + 1] == line)
                return true;
        return false;
    };
    // The circle's top is 100 - 75 = 25. A major tick ends at 1.1 × 75 = 82.5 above the centre,
    // recorded as y 18.
    EXPECT_TRUE(follows("MoveTo 100,25", "LineTo 100,18"));
    // cos 5° × 75 ≈ 74.7 and sin 5° × 75 ≈ 6.5 put the start at (175, 93). At 1.05 r = 78.75 the
    // end is near (178.4, 93.1).
    EXPECT_TRUE(follows("MoveTo 175,93", "LineTo 178,93"));  // 5 degrees
    // At 120 degrees and 82.5 pixels: x = 100 - 41.25 ≈ 59 and y = 100 - 71.4 ≈ 29. Screen y grows
    // downward, so positive angles go up.
    EXPECT_TRUE(follows("MoveTo 100,100", "LineTo 59,29"));  // 120 degrees at 1.1 r
    // The mirror of 120 degrees: same x, y = 100 + 71.4 ≈ 171.
    EXPECT_TRUE(follows("MoveTo 100,100", "LineTo 59,171"));  // -120 degrees
    // The recording context's text is 6 pixels wide per character and 12
    // high for the 12-pixel label font: "90" centred on 1.2 r.
    EXPECT_EQ(CountOf(dc.Calls("TextOut"), "TextOut 94,4 90"), 1);
    EXPECT_EQ(dc.Calls("SelectFont").front(), "SelectFont ,12,400,n,0");
    // The pen colour is the colour argument given to DrawPolarGrid.
    EXPECT_EQ(dc.Calls("SelectPen").front(), "SelectPen Solid,1,0000FF");
    // A Null brush leaves the grid circle as an outline over whatever is behind it.
    EXPECT_EQ(dc.Calls("SelectBrush").front(), "SelectBrush Null");
}

// The largest finite magnitude maps to the radius 75. With 1, i and -0.5, the value -0.5 becomes
// 37.5 pixels left of centre, recorded at x 63. The number of arrows is the count's magnitude,
// limited by both the values and the labels. NaN or infinite values draw nothing and do not set
// the scale.
TEST(Phasors, ArrowsScaledToTheLargestFiniteMagnitude)
{
    using C = std::complex<double>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::string> abc{"A", "B", "C"};
    struct Case {
        const char* name;
        std::vector<C> values;
        std::vector<std::string> labels;
        int count;
        std::vector<std::string> lines;  // arrow shafts
    } cases[] = {
        {"right, up, half left", {1, C(0, 1), -0.5}, abc, 3, {"LineTo 175,100", "LineTo 100,25", "LineTo 63,100"}},
        {"negative count", {1, C(0, 1), -0.5}, abc, -2, {"LineTo 175,100", "LineTo 100,25"}},
        {"count past the values", {2, C(0, -1)}, abc, 5, {"LineTo 175,100", "LineTo 100,138"}},
        {"count past the labels", {1, 1, 1}, {"A"}, 3, {"LineTo 175,100"}},
        {"smallest int", {1, C(0, 1)}, {"A", "B"}, INT_MIN, {"LineTo 175,100", "LineTo 100,25"}},
        {"not finite left out", {C(nan, 0), 2, C(0, inf), C(0, -1)}, {"A", "B", "C", "D"}, 4,
         {"LineTo 175,100", "LineTo 100,138"}},
        {"all zero", {0, 0}, {"A", "B"}, 2, {}},
        {"only not finite", {C(nan, nan), inf}, {"A", "B"}, 2, {}},
        {"zero count", {1}, {"A"}, 0, {}},
    };
    for (const Case& c : cases) {
        RecordingDC dc;
        DrawPhasors(dc, {0, 0, 200, 200}, 0x00FF00, c.values, c.labels, c.count);
        std::vector<std::string> shafts;
        // A shaft is a LineTo right after a MoveTo to the centre, so the hub ellipse and any
        // arrow-head lines are left out.
        for (const std::string& call : dc.log)
            if (call.rfind("LineTo", 0) == 0 && dc.log[&call - dc.log.data() - 1] == "MoveTo 100,100")
                shafts.push_back(call);
        EXPECT_EQ(shafts, c.lines) << c.name;
        // With no arrow to draw, nothing at all may reach the context, not even a pen selection.
        if (c.lines.empty())
            EXPECT_TRUE(dc.log.empty()) << c.name;
        else
            EXPECT_EQ(dc.Calls("Ellipse").back(), "Ellipse 97,97,104,104") << c.name;  // the hub
    }
}
