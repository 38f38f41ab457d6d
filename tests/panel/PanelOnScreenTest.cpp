// formhost --panel on a real 1280 x 1024 X screen: the test panel (a gauge
// of every display type over tests/panel/data/Panel.tms) fed first with a
// balanced three-phase recording, then with one whose phase A drops to 0.7
// half-way. Checked on the screen: the window's title, the status box's
// colour before and after the unbalance step, and the meters' sliders where
// their values put them. The screens are kept as panel_on_screen_*.png in
// the build folder.
//
// ctest runs this under xvfb-run (panel_formhost_xvfb); the off-screen run
// skips it, and a run that asks for a display and has none fails.
#include <gtest/gtest.h>


#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/ScreenGrab.h"
#include "tests/forms/OnScreenTestSupport.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

constexpr COLORREF kRed200 = 0x0000C8;    // the status box's off colour and the sliders' red
constexpr COLORREF kStatusOn = 0x00C000;  // the status gauge's background in Panel.form

// What formhost says once the samples are used up, by the lines' first two
// words ("title TMS", "gauge 3").
struct PanelReport {
    std::string title;
    int menu = 0;
    std::map<int, Rect> box, inner;
    std::map<int, double> indicator;
    std::map<int, std::string> shown;
};

bool ReadReport(const std::string& log, PanelReport& report)
{
    std::ifstream in(log);
    std::string line;
    bool done = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, kind;
        words >> first;
        if (first == "title") {
            report.title = line.substr(6);
        } else if (first == "menu") {
            words >> report.menu;
        } else if (first == "gauge") {
            int index = 0;
            words >> index >> kind;
            Rect r{};
            if (kind == "box" && words >> r.left >> r.top >> r.right >> r.bottom)
                report.box[index] = r;
            if (kind == "inner" && words >> r.left >> r.top >> r.right >> r.bottom) {
                report.inner[index] = r;
                std::string word;
                words >> word >> report.indicator[index];
            }
            if (kind == "shown")
                report.shown[index] = line.substr(line.find(" shown ") + 7);
        } else if (first == "samples") {
            done = true;
        }
    }
    return done;
}

// The client area's top-left corner on the screen: the window's origin
// (no window manager under Xvfb) below its menu bar.
bool FindWindow(const std::string& title, int menu, Point& origin)
{
    const std::string command = "xdotool search --onlyvisible --name '^" + title + "$' getwindowgeometry --shell";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[256];
    int x = -1, y = -1;
    while (std::fgets(line, sizeof line, pipe)) {
        std::sscanf(line, "X=%d", &x);
        std::sscanf(line, "Y=%d", &y);
    }
    pclose(pipe);
    origin = {x, y + menu};
    return x >= 0 && y >= 0;
}

// Recorded samples: three phases of 100 V RMS, a current of 50 A lagging by
// 30 degrees, at 60 Hz and 80 samples a cycle on the driver's tick times;
// phase A at `dropTo` from instant `dropAt` on.
std::string WriteSamples(const std::string& name, int instants, int dropAt, double dropTo)
{
    const std::string path = TestFilePath(name);
    std::FILE* out = std::fopen(path.c_str(), "w");
    std::fprintf(out, "M_V_A M_V_B M_V_C M_C_A\n");
    const double peak = 100 * std::sqrt(2.0), w = 2 * M_PI * 60;
    for (int n = 0; n < instants; ++n) {
        const double t = n * 111848.0 / 536870912.0;
        const double a = n >= dropAt ? dropTo : 1.0;
        std::fprintf(out, "%.17g %.17g %.17g %.17g\n", a * peak * std::cos(w * t), peak * std::cos(w * t - 2 * M_PI / 3),
                     peak * std::cos(w * t + 2 * M_PI / 3), peak / 2 * std::cos(w * t - M_PI / 6));
    }
    std::fclose(out);
    return path;
}

// The mean x of the slider's red pixels on a row at 80 % of the inner box's
// height (below the dial's marks and labels); -1 when there are none.
double SliderX(const Image& screen, Point origin, const Rect& inner)
{
    const int y = origin.y + inner.top + (inner.bottom - inner.top) * 8 / 10;
    double sum = 0;
    int count = 0;
    for (int x = inner.left; x < inner.right; ++x)
        if (screen.GetPixel(origin.x + x, y) == kRed200) {
            sum += x;
            ++count;
        }
    return count ? sum / count : -1;
}

struct Expectation {
    const char* name;
    int instants, dropAt;
    const char* status;
    COLORREF statusColour;
    std::map<int, double> indicator;  // meters: expected slider position
};

void CheckPanelOnScreen(const Expectation& e)
{
    const std::string host = std::string(QUOR_BINARY_DIR) + "/tools/formhost";
    const std::string form = std::string(QUOR_BINARY_DIR) + "/testforms/Panel.DFE";
    const std::string log = TestFilePath(std::string(e.name) + ".log");
    StartedProgram running({host, "--panel", form, WriteSamples(std::string(e.name) + ".txt", e.instants, e.dropAt, 0.7)},
                           log);
    PanelReport report;
    bool done = false;
    for (int attempt = 0; attempt < 120 && !done; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        done = ReadReport(log, report);
    }
    ASSERT_TRUE(done) << e.name << ": formhost did not use up its samples";
    ASSERT_TRUE(running.Running());
    EXPECT_EQ(report.title, "TMS File: Panel.tms");
    Point origin;
    ASSERT_TRUE(FindWindow(report.title, report.menu, origin)) << "no window titled " << report.title;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string shot = std::string(QUOR_BINARY_DIR) + "/panel_on_screen_" + e.name + ".png";
    ASSERT_TRUE(SaveScreenPng(shot));
    Image screen;
    ASSERT_TRUE(screen.Load(shot));

    // The status box: its text and, beside the text, its colour.
    EXPECT_EQ(report.shown[7], e.status) << e.name;
    const Rect status = report.box[7];
    EXPECT_EQ(screen.GetPixel(origin.x + status.left + 6, origin.y + (status.top + status.bottom) / 2),
              e.statusColour)
        << e.name << ": status box in " << shot;

    // Each slider sits at its position on the scale from L + m to R - m,
    // m = 0.06 (R - L); the red part is drawn 2 pixels left of it.
    for (const auto& [gauge, position] : e.indicator) {
        EXPECT_NEAR(report.indicator[gauge], position, 2e-3) << e.name << " gauge " << gauge;
        const Rect inner = report.inner[gauge];
        const double m = 0.06 * (inner.right - inner.left);
        const double expected = inner.left + m + position * (inner.right - inner.left - 2 * m) - 2;
        EXPECT_NEAR(SliderX(screen, origin, inner), expected, 2.5) << e.name << " gauge " << gauge << " in " << shot;
    }
}

TEST(PanelOnScreen, FormHostShowsThePanelBeforeAndAfterAnUnbalanceStep)
{
    REQUIRE_X_DISPLAY("needs an X display; ctest runs it under xvfb-run (panel_formhost_xvfb)");
    EnsureRuntimeFolder();
    EnsurePlatformApplication();

    // Meters (gauges 3-6): phase A per unit, the current, its angle from the
    // voltage in degrees, the current on the logarithmic scale.
    const double log50 = (1 + std::log10(0.5) / 3) * 0.985 + 0.01;
    CheckPanelOnScreen({"balanced", 2400, 2400, "BALANCED", kRed200,
                        {{3, 1.0 * 0.92 + 0.04}, {4, 50 * 0.00919 + 0.04}, {5, -30 * 0.0127 + 0.503}, {6, log50}}});
    CheckPanelOnScreen({"unbalanced", 4800, 2400, "UNBALANCE", kStatusOn,
                        {{3, 0.7 * 0.92 + 0.04}, {4, 50 * 0.00919 + 0.04}, {5, -30 * 0.0127 + 0.503}, {6, log50}}});
}

}  // namespace
