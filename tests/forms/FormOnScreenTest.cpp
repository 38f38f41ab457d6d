// A form file written by the form writer (tests/forms/data/FormOnScreen.form),
// loaded with the application's object classes and shown in a window on a
// real 1280 x 1024 X screen: every object, its child control and what the
// screen shows sit where the form's world-to-pixel mapping puts them. The
// screen is kept as form_on_screen.png in the build folder.
//
// ctest runs this under xvfb-run (forms_form_on_screen_xvfb); the off-screen
// run skips it, and a run that asks for a display and has none fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "forms/Button.h"
#include "OnScreenTestSupport.h"
#include "forms/CxDialog.h"
#include "forms/DropDownList.h"
#include "forms/EditBox.h"
#include "forms/IndicatorBox.h"
#include "forms/TextBox.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/ScreenGrab.h"

namespace {

constexpr COLORREF kNotesFill = 0x80FFFF;  // the text box's fill in the form file
constexpr COLORREF kWhite = 0xFFFFFF;

Control* ControlOf(CxObject* object)
{
    if (auto* b = dynamic_cast<CxButton*>(object))
        return b->GetControl();
    if (auto* e = dynamic_cast<CxEditBox*>(object))
        return e->GetControl();
    if (auto* l = dynamic_cast<CxListBox*>(object))
        return l->GetControl();
    return nullptr;
}

TEST(FormFileOnScreen, ObjectsSitWhereTheTransformPutsThem)
{
    REQUIRE_X_DISPLAY("needs an X display; ctest runs it under xvfb-run (forms_form_on_screen_xvfb)");
    EnsureRuntimeFolder();
    EnsurePlatformApplication();
    ASSERT_EQ(PlatformWindow::ScreenSize(), (Size{1280, 1024}));

    const std::string path = std::string(QUOR_BINARY_DIR) + "/testforms/FormOnScreen.DFE";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is written by the build (formwriter)";
    CxDialog form;
    form.formPath = path;
    ASSERT_TRUE(form.LoadForm());
    auto* notes = static_cast<CxTextBox*>(form.Objects(FormListKind::TextBoxes).at(0));
    notes->text = "Notes";
    ASSERT_TRUE(form.CreateModeless());
    static_cast<CxListBox*>(form.Objects(FormListKind::ListBoxes).at(0))
        ->SetEntriesByIndex({"Copper", "Aluminium", "Steel"}, 1);
    ProcessEventsFor(300);
    form.Window()->UpdateNow();

    // Window and mapping, worked out by hand from the form file: logical
    // (40, 20)-(640, 244), 700 x 261 pixels centred in 1276 x 960, one scale
    // min(684 / 600, 245 / 224) = 35/32, offsets centring the form.
    EXPECT_EQ(form.logicalRect, (Rect{40, 20, 640, 244}));
    ASSERT_EQ(form.Window()->ClientRect(), (Rect{0, 0, 700, 261}));
    EXPECT_EQ(form.Window()->Position(), (Point{288, 349}));
    EXPECT_DOUBLE_EQ(form.transform.scaleX, 1.09375);
    EXPECT_DOUBLE_EQ(form.transform.scaleY, 1.09375);
    EXPECT_DOUBLE_EQ(form.transform.offsetX, -21.875);
    EXPECT_DOUBLE_EQ(form.transform.offsetY, -13.875);
    EXPECT_EQ(form.titleRect, (Rect{21, 233, 678, 253}));

    // Each object's pixel box: the box its last draw covered, and the
    // geometry of its child control on the client area (an edit control sits
    // 2 pixels inside its box). Buttons keep no last box: their controls
    // repaint themselves.
    enum Shows { DrawnBox, ControlOnly, BoxAndControl };
    struct Case {
        const char* what;
        FormListKind kind;
        int position;
        Rect box;
        Shows shows;
        int inset;
    } cases[] = {
        {"label", FormListKind::StatBoxes, 0, {22, 8, 416, 41}, DrawnBox, 0},
        {"text box", FormListKind::TextBoxes, 0, {481, 194, 678, 227}, DrawnBox, 0},
        {"Apply", FormListKind::Buttons, 0, {22, 63, 153, 106}, ControlOnly, 0},
        {"Close", FormListKind::Buttons, 1, {175, 63, 306, 106}, ControlOnly, 0},
        {"check box", FormListKind::Buttons, 2, {328, 63, 459, 106}, ControlOnly, 0},
        {"edit box", FormListKind::EditBoxes, 0, {22, 128, 459, 172}, BoxAndControl, 2},
        {"list", FormListKind::ListBoxes, 0, {22, 194, 459, 227}, BoxAndControl, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(static_cast<size_t>(c.position), form.Objects(c.kind).size());
        CxObject* object = form.Objects(c.kind)[c.position];
        EXPECT_EQ(object->loaded, 1);
        EXPECT_EQ(object->parent, form.Window()) << "child controls go on the form window";
        if (c.shows != ControlOnly) {
            EXPECT_EQ(object->lastPixelBox, c.box);
        }
        Control* control = ControlOf(object);
        ASSERT_EQ(control != nullptr, c.shows != DrawnBox);
        if (!control)
            continue;
        EXPECT_EQ(control->Geometry(), c.box.Deflated(c.inset));
        EXPECT_TRUE(control->IsVisible());
    }
    EXPECT_EQ(form.Window()->FindControl(1024), ControlOf(form.Objects(FormListKind::EditBoxes)[0]))
        << "edit boxes get their controls first";
    EXPECT_EQ(static_cast<CxStatBox*>(form.Objects(FormListKind::StatBoxes)[0])->text, "Form on screen");
    EXPECT_EQ(form.Window()->Title(), "Form on screen") << "the topmost label names the window";

    // What the canvas holds: the text box's fill exactly on its box, the
    // title line's white text inside the title rectangle.
    const Image canvas = form.Window()->Snapshot();
    EXPECT_EQ(canvas.GetPixel(481, 194), kNotesFill);
    EXPECT_EQ(canvas.GetPixel(676, 225), kNotesFill);
    EXPECT_NE(canvas.GetPixel(480, 194), kNotesFill);
    EXPECT_NE(canvas.GetPixel(481, 193), kNotesFill);
    EXPECT_NE(canvas.GetPixel(679, 210), kNotesFill);
    int titleInk = 0;
    for (int y = 233; y < 253; ++y)
        for (int x = 21; x < 678; ++x)
            titleInk += canvas.GetPixel(x, y) == kWhite;
    EXPECT_GT(titleInk, 20) << "the title line is drawn in its band";

    // What the screen shows, child controls included: the client area starts
    // below the menu bar at the window's position.
    const std::string shot = std::string(QUOR_BINARY_DIR) + "/form_on_screen.png";
    const Point at = form.Window()->Position();
    const int ox = at.x, oy = at.y + form.Window()->MenuBarHeight();
    Image screen;
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(SaveScreenPng(shot));
        ASSERT_TRUE(screen.Load(shot));
        if (screen.GetPixel(ox + 481, oy + 194) == kNotesFill)
            break;
        ProcessEventsFor(100);
    }
    EXPECT_EQ(screen.GetPixel(ox + 481, oy + 194), kNotesFill);
    EXPECT_EQ(screen.GetPixel(ox + 676, oy + 225), kNotesFill);
    EXPECT_NE(screen.GetPixel(ox + 480, oy + 194), kNotesFill);
    // The edit control's white field fills its geometry, not beyond.
    EXPECT_EQ(screen.GetPixel(ox + 240, oy + 150), kWhite);
    EXPECT_NE(screen.GetPixel(ox + 23, oy + 150), kWhite);
}

} // namespace
