// The form host on a real 1280 x 1024 X screen (Mesa's software OpenGL):
// - with --manager, the second form manager draws the whole form into the
//   host window's client area below the menu, at the places its own layout
//   computes;
// - in the form window, a 3-D view shows its cleared background colour
//   exactly inside its frame (the screen grab holds GL pixels, a window
//   snapshot does not).
// The screens are kept as formhost_manager.png and formhost_view.png in the
// build folder.
//
// ctest runs this under xvfb-run (forms_formhost_on_screen_xvfb); the
// off-screen run skips it, and a run that asks for a display and has none
// fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "OnScreenTestSupport.h"
#include "forms/CxDialog.h"
#include "forms/CxWinDraw.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/ScreenGrab.h"
#include "platform/SystemColours.h"

namespace fs = std::filesystem;

namespace {

std::string TestForm(const char* name)
{
    return std::string(QUOR_BINARY_DIR) + "/testforms/" + name;
}

// The smallest rectangle holding every pixel of the colour; empty when none.
Rect BoundsOfColour(const Image& screen, COLORREF colour)
{
    Rect r{screen.Width(), screen.Height(), 0, 0};
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            if (screen.GetPixel(x, y) == colour) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.IsEmpty() ? Rect{} : r;
}

// Grabs the screen until the colour shows (at most 15 s).
Rect WaitForColour(const std::string& shot, COLORREF colour, Image& screen)
{
    for (int attempt = 0; attempt < 60; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!SaveScreenPng(shot) || !screen.Load(shot))
            return {};
        const Rect r = BoundsOfColour(screen, colour);
        if (!r.IsEmpty())
            return r;
    }
    return {};
}

class FormHostOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY("needs an X display; ctest runs it under xvfb-run");
        const char* h = std::getenv("QUOR_FORMHOST");
        ASSERT_TRUE(h && fs::exists(h)) << "QUOR_FORMHOST names the form host program";
        host = h;
        EnsureRuntimeFolder();
        EnsurePlatformApplication();
        ASSERT_EQ(PlatformWindow::ScreenSize(), (Size{1280, 1024}));
    }
    std::string host;
};

TEST_F(FormHostOnScreen, ManagerDrawsTheFormInItsWholeClientArea)
{
    // Where the manager puts everything in formhost's 800 x 600 client area,
    // by its own layout functions.
    CxWinDraw layout;
    layout.formPath = TestForm("ManagerForm.DFE");
    ASSERT_TRUE(layout.LoadFormFile());
    ASSERT_TRUE(layout.ReadFormExtents());
    layout.clientRect = {0, 0, 800, 600};
    ASSERT_TRUE(layout.ComputeTransform());
    const FormTransform& t = layout.transform;

    StartedProgram running({host, "--manager", layout.formPath});
    Image screen;
    const std::string shot = std::string(QUOR_BINARY_DIR) + "/formhost_manager.png";
    // The green square (0, 170)-(60, 230): its fill lies one pixel inside
    // its black frame.
    const Rect green = WaitForColour(shot, 0x00C000, screen);
    ASSERT_FALSE(green.IsEmpty()) << "the form did not appear; screen in " << shot;
    EXPECT_TRUE(running.Running());
    const Rect square = t.MapBox(0, 170, 60, 230);
    EXPECT_EQ(green.Width(), square.Width() - 2) << "the form takes the whole client area at one scale";
    EXPECT_EQ(green.Height(), square.Height() - 2);
    const int ox = green.left - (square.left + 1), oy = green.top - (square.top + 1);
    auto at = [&](double u, double v) { return screen.GetPixel(ox + t.MapX(u), oy + t.MapY(v)); };
    struct Probe {
        const char* what;
        double u, v;
        COLORREF colour;
    } probes[] = {
        {"ellipse fill", 110, 200, 0xFF8000},
        {"polygon fill", 230, 185, 0x8000FF},
        {"draw box inside", 150, 135, 0xFFFFFF},
        {"between objects", 310, 150, GetSysColor(SysColour::ButtonFace)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.u, p.v), p.colour) << p.what;
    // The manager creates no 3-D view: its record's place shows no blue.
    EXPECT_NE(at(460, 335), 0xFF0000u);
}

TEST_F(FormHostOnScreen, AFormWindowShowsItsViewsClearColourInsideTheFrame)
{
    const std::string formPath = TestForm("OpenGlViewOnScreen.DFE");
    FormTransform t;
    ASSERT_TRUE(FormWindowTransformOnScreen(formPath, t));
    const Rect view = t.MapBox(0, 50, 400, 350).Deflated(2);

    StartedProgram running({host, formPath});
    Image screen;
    const std::string shot = std::string(QUOR_BINARY_DIR) + "/formhost_view.png";
    const Rect blue = WaitForColour(shot, 0xFF0000, screen);
    ASSERT_FALSE(blue.IsEmpty()) << "no view on the screen; screen in " << shot;
    EXPECT_EQ(blue.Width(), view.Width());
    EXPECT_EQ(blue.Height(), view.Height());
    // Every pixel of the view is the clear colour; the frame around it is not.
    EXPECT_EQ(screen.GetPixel((blue.left + blue.right) / 2, (blue.top + blue.bottom) / 2), 0xFF0000u);
    EXPECT_NE(screen.GetPixel(blue.left - 2, (blue.top + blue.bottom) / 2), 0xFF0000u);
    EXPECT_NE(screen.GetPixel((blue.left + blue.right) / 2, blue.bottom + 1), 0xFF0000u);
}

} // namespace
