// The picture, shape and draw box form (tests/forms/data/PicturesAndShapes.form)
// shown by the form host on a real 1280 x 1024 X screen: the colours on the
// screen at the places the form window's own layout functions compute. The
// picture is written here beside a copy of the form, under another letter
// case than the form names it. The screen is kept as pictures_on_screen.png
// in the build folder.
//
// ctest runs this under xvfb-run (forms_pictures_on_screen_xvfb); the
// off-screen run skips it, and a run that asks for a display and has none
// fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "OnScreenTestSupport.h"
#include "forms/CxDialog.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/ScreenGrab.h"
#include "platform/SystemColours.h"
#include "tests/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kMarker = 0x563412;  // the first rectangle's fill

// The top-left pixel of the marker colour, scanning rows from the top.
bool FindMarker(const Image& screen, Point& at)
{
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            if (screen.GetPixel(x, y) == kMarker) {
                at = {x, y};
                return true;
            }
    return false;
}

Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

TEST(PicturesOnScreen, FormHostShowsEveryObjectWhereTheMappingPutsIt)
{
    REQUIRE_X_DISPLAY("needs an X display; ctest runs it under xvfb-run (forms_pictures_on_screen_xvfb)");
    const char* host = std::getenv("QUOR_FORMHOST");
    ASSERT_TRUE(host && fs::exists(host)) << "QUOR_FORMHOST names the form host program";
    EnsureRuntimeFolder();
    EnsurePlatformApplication();
    ASSERT_EQ(PlatformWindow::ScreenSize(), (Size{1280, 1024}));

    // The form and its picture in a folder of their own: a 2 x 2 picture,
    // red, green / blue, white (white is keyed out by the record).
    const ScratchFolder scratch("quor_pictures_on_screen_");
    const fs::path& folder = scratch.Path();
    const std::string formPath = (folder / "PicturesAndShapes.DFE").string();
    fs::copy_file(std::string(QUOR_BINARY_DIR) + "/testforms/PicturesAndShapes.DFE", formPath);
    std::ofstream(folder / "quadrants.ppm") << "P3\n2 2\n255\n255 0 0  0 255 0\n0 0 255  255 255 255\n";

    // Where the form window will put everything, by its own functions.
    FormTransform t;
    ASSERT_TRUE(FormWindowTransformOnScreen(formPath, t));

    StartedProgram running({host, formPath});
    const std::string shot = std::string(QUOR_BINARY_DIR) + "/pictures_on_screen.png";
    Image screen;
    Point marker;
    bool found = false;
    for (int attempt = 0; attempt < 60 && !found; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ASSERT_TRUE(SaveScreenPng(shot));
        ASSERT_TRUE(screen.Load(shot));
        found = FindMarker(screen, marker);
    }
    ASSERT_TRUE(found) << "the form did not appear; screen in " << shot;
    EXPECT_TRUE(running.Running());
    const Point mapped = t.Map(20, 20);
    const int ox = marker.x - mapped.x, oy = marker.y - mapped.y;
    auto at = [&](Point pixel) { return screen.GetPixel(ox + pixel.x, oy + pixel.y); };

    const COLORREF face = GetSysColor(SysColour::ButtonFace);
    const Rect frame = t.MapBox(300, 20, 380, 80);
    const Rect picture = t.MapBox(80, 20, 280, 140).Deflated(2);
    const int qw = picture.Width() / 4, qh = picture.Height() / 4;
    const Rect chord = t.MapBox(400, 20, 520, 140);
    const Rect etched = t.MapBox(160, 160, 280, 280);
    struct Probe {
        const char* what;
        Point pixel;
        COLORREF colour;
    } probes[] = {
        // Without a pen a rectangle fills one pixel less each way.
        {"marker's far corner", {t.MapX(60) - 2, t.MapY(40) - 2}, kMarker},
        {"past the marker", {t.MapX(60) - 1, t.MapY(40) - 1}, face},
        {"rectangle fill", Centre(frame), 0x00C000},
        {"rectangle frame, left", {frame.left, Centre(frame).y}, 0x0000FF},
        {"rectangle frame, bottom", {Centre(frame).x, frame.bottom - 1}, 0x0000FF},
        {"picture, red quadrant", {picture.left + qw, picture.top + qh}, 0x0000FF},
        {"picture, green quadrant", {picture.right - qw, picture.top + qh}, 0x00FF00},
        {"picture, blue quadrant", {picture.left + qw, picture.bottom - qh}, 0xFF0000},
        {"picture, white keyed out", {picture.right - qw, picture.bottom - qh}, face},
        {"chord, upper half", {Centre(chord).x, Centre(chord).y - chord.Height() / 4}, 0xFF8000},
        {"chord, lower half empty", {Centre(chord).x, Centre(chord).y + chord.Height() / 4}, face},
        {"polygon fill", t.Map(80, 200), 0x8000FF},
        {"etched line, grey", {Centre(etched).x, etched.top}, 0x808080},
        {"etched line, white below", {Centre(etched).x, etched.top + 1}, 0xFFFFFF},
        {"etched line, open side", {Centre(etched).x, Centre(etched).y}, face},
        {"draw box inside", Centre(t.MapBox(300, 160, 520, 280)), 0x80FFFF},
        {"between objects", t.Map(340, 120), face},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(at(probe.pixel), probe.colour)
            << probe.what << " at " << probe.pixel.x << "," << probe.pixel.y << " of the client area";

    // The outline segment runs over the lower half only.
    const Rect arc = t.MapBox(540, 20, 620, 100);
    auto redNear = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            if (at({x, y}) == 0x0000FF)
                return true;
        return false;
    };
    EXPECT_TRUE(redNear(Centre(arc).x, arc.bottom - 3, arc.bottom));
    EXPECT_FALSE(redNear(Centre(arc).x, arc.top - 1, arc.top + 2));
}
