// A form holding a 3-D view, shown in a form window on a real X screen with
// Mesa's software OpenGL: the view's window sits 2 pixels inside its framed
// box and shows the cleared background colour in the screen grab (a window
// snapshot does not hold GL pixels). The off-screen platform has no OpenGL:
// there the view has no window and the form draws its frame only.
//
// ctest runs this under xvfb-run (forms_opengl_view_xvfb); the off-screen
// run skips it, and a run that asks for a display and has none fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OnScreenTestSupport.h"
#include "forms/CxDialog.h"
#include "forms/OpenGlView.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/ScreenGrab.h"

namespace {

TEST(OpenGlViewOnScreen, ShowsTheClearedBackgroundInsideItsFrame)
{
    REQUIRE_X_DISPLAY("needs an X display with OpenGL; ctest runs it under xvfb-run");
    EnsureRuntimeFolder();
    EnsurePlatformApplication();
    ASSERT_TRUE(GlView::CanRender()) << "no OpenGL context on this display";

    const std::string path = std::string(QUOR_BINARY_DIR) + "/testforms/OpenGlViewOnScreen.DFE";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is written by the build (formwriter)";
    CxDialog form;
    form.formPath = path;
    ASSERT_TRUE(form.LoadForm());
    ASSERT_EQ(form.Objects(FormListKind::OglBoxes).size(), 1u);
    auto* view = static_cast<CxOglBox*>(form.Objects(FormListKind::OglBoxes)[0]);
    ASSERT_TRUE(form.CreateModeless());
    ProcessEventsFor(500);
    form.Window()->UpdateNow();
    ProcessEventsFor(500);
    ASSERT_TRUE(view->HasView());
    ASSERT_TRUE(view->ViewShown());
    ASSERT_FALSE(view->viewRect.IsEmpty());
    EXPECT_EQ(view->viewRect, view->lastPixelBox.Deflated(2));

    const std::string png = std::string(QUOR_BINARY_DIR) + "/opengl_view_on_screen.png";
    const Point at = form.Window()->Position();
    const int top = at.y + form.Window()->MenuBarHeight();
    const Rect& v = view->viewRect;
    const Point centre{at.x + (v.left + v.right) / 2, top + (v.top + v.bottom) / 2};
    Image screen;
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(SaveScreenPng(png));
        ASSERT_TRUE(screen.Load(png));
        if (screen.GetPixel(centre.x, centre.y) == 0xFF0000u)
            break;
        ProcessEventsFor(100);
    }
    const Point inside[] = {{v.left + 1, v.top + 1}, {(v.left + v.right) / 2, (v.top + v.bottom) / 2},
                            {v.right - 2, v.bottom - 2}};
    for (Point p : inside)
        EXPECT_EQ(screen.GetPixel(at.x + p.x, top + p.y), 0xFF0000u) << p.x << "," << p.y;
    // The frame around the view is drawn by the form, not by GL.
    EXPECT_NE(screen.GetPixel(at.x + v.left - 2, top + (v.top + v.bottom) / 2), 0xFF0000u);

    // A hidden object takes its view off the screen.
    view->visible = 0;
    form.Window()->Invalidate(nullptr, true);
    form.Window()->UpdateNow();
    ProcessEventsFor(200);
    EXPECT_FALSE(view->ViewShown());
}

} // namespace
