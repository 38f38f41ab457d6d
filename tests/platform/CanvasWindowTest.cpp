// The form window's canvas and mouse on the off-screen platform: device
// contexts taken while another is alive on the same canvas, which mouse
// buttons reach the window's handlers, and the clicks of its
// notification-area icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/IconResources.h"
#include "platform/Image.h"
#include "platform/PlatformWindow.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"
#include "ShownWindowFixture.h"

namespace {

constexpr COLORREF Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// Records each mouse event and raw message the window delivers as one text line, in arrival order,
// so a test can compare the whole sequence against one expected vector.
struct MouseLog : WindowEvents {
    void OnMouse(const MouseEvent& e) override
    {
        // Indexed by the numeric value of e.action, so this order has to follow MouseAction's.
        static const char* names[] = {"LeftDown", "LeftUp", "Move", "LeftDoubleClick",
                                      "RightDown", "RightUp", "RightDoubleClick", "Wheel"};
        std::string line = names[static_cast<int>(e.action)];
        line += " " + std::to_string(e.x) + "," + std::to_string(e.y) + " flags " + std::to_string(e.keyFlags);
        // Only wheel events get a delta on their line; the mouse test's wheel turn logs "Wheel
        // 50,60 flags 0 delta -120".
        if (e.action == MouseAction::Wheel)
            line += " delta " + std::to_string(e.wheelDelta);
        lines.push_back(line);
    }
    // Non-mouse messages land here; in the tray test, 1225 is the 0x4C9 callback number handed to
    // AddTrayIcon.
    long OnMessage(unsigned message, long wParam, long lParam) override
    {
        lines.push_back("message " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                         std::to_string(lParam));
        return 0;
    }
    std::vector<std::string> lines;
};

using CanvasWindowTest = ShownWindowFixture<MouseLog, 200, 150>;

// The outer clip keeps the outer context within the square from 0,0 to 50,50, so its red fill
// leaves (60,60) unpainted. The inner context, taken while the outer one is alive, has no clip and
// draws blue at (110,110). Once the inner one ends, the outer still clips: green at (25,25)
// appears, while green at (15,70) is dropped.
TEST_F(CanvasWindowTest, AContextTakenInsideAnotherDrawsAndLeavesTheOuterOneAsItWas)
{
    {
        auto outer = window->GetDC();
        outer->PushClip({0, 0, 50, 50});
        outer->FillSolidRect({0, 0, 200, 150}, Red);
        {
            // A redraw from inside a handler: a fresh context, no clip.
            auto inner = window->GetDC();
            inner->FillSolidRect({100, 100, 120, 120}, Blue);
        }
        outer->FillSolidRect({10, 60, 30, 80}, Green);  // outside the outer clip
        outer->FillSolidRect({20, 20, 30, 30}, Green);
    }
    const Image shot = window->Snapshot();
    EXPECT_EQ(shot.GetPixel(5, 5), Red);
    EXPECT_EQ(shot.GetPixel(110, 110), Blue) << "the inner context drew";
    EXPECT_EQ(shot.GetPixel(25, 25), Green) << "the outer one draws on after it";
    EXPECT_NE(shot.GetPixel(15, 70), Green) << "with its clip as it was";
    EXPECT_NE(shot.GetPixel(60, 60), Red);
}

// NotXorPen with a black pen inverts every pixel under the line. Drawing the same two lines once
// from each nested context therefore returns each pixel to what it was.
TEST_F(CanvasWindowTest, ExclusiveOrTwiceAcrossNestedContextsRestoresTheCanvas)
{
    {
        auto dc = window->GetDC();
        dc->FillSolidRect({0, 0, 100, 150}, Blue);
    }
    const Image before = window->Snapshot();
    auto xorLine = [](DeviceContext& dc) {
        const RasterOp old = dc.SetROP2(RasterOp::NotXorPen);
        dc.SelectPen(BlackPen());
        dc.MoveTo(50, 0);
        dc.LineTo(50, 150);
        dc.MoveTo(0, 75);
        dc.LineTo(200, 75);
        dc.SetROP2(old);
    };
    {
        auto outer = window->GetDC();
        xorLine(*outer);
        {
            auto inner = window->GetDC();
            // The blue fill covers x = 50. Inverted once by the outer line, 0xFF0000 becomes
            // 0x00FFFF, so the inner context sees the outer context's drawing.
            EXPECT_EQ(inner->GetPixel(50, 10), 0x00FFFFu) << "the outer line is there";
            xorLine(*inner);
        }
    }
    const Image after = window->Snapshot();
    // Every third row is checked in full. That includes y = 75, the horizontal line, since 75 is a
    // multiple of three; the next loop covers the vertical line's column at x = 50.
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(after.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
    for (int y = 0; y < 150; ++y)
        ASSERT_EQ(after.GetPixel(50, y), before.GetPixel(50, y)) << y;
}

// The window is resized while a context is still alive, and that context then paints red. The red
// must survive at (20,20), and the snapshot taken after the context ends must match the new client
// size.
TEST_F(CanvasWindowTest, ResizeWaitsForTheLastContext)
{
    {
        auto dc = window->GetDC();
        window->PlaceWindow(0, 0, 300, 220);
        ProcessPendingEvents();
        dc->FillSolidRect({0, 0, 40, 40}, Red);
    }
    ProcessPendingEvents();
    const Image shot = window->Snapshot();
    EXPECT_EQ(shot.Width(), window->ClientRect().Width());
    EXPECT_EQ(shot.Height(), window->ClientRect().Height());
    EXPECT_EQ(shot.GetPixel(20, 20), Red) << "drawing of the old canvas is kept";
}

// The middle press and release log nothing, but dragging with it logs a Move with flag 16. Left
// gives flag 1 and right gives 2, and each Up reports 0. The double click arrives as Down, Up,
// DoubleClick, Up.
TEST_F(CanvasWindowTest, OnlyLeftAndRightReachTheHandlersAndTheMiddleButtonHasItsFlag)
{
    PressMouse(*window, 10, 20, MouseButtonKind::Middle);
    MoveMouse(*window, 12, 20);
    ReleaseMouse(*window, 12, 20, MouseButtonKind::Middle);
    PressMouse(*window, 30, 40);
    MoveMouse(*window, 35, 40);
    ReleaseMouse(*window, 35, 40);
    PressMouse(*window, 5, 5, MouseButtonKind::Right);
    ReleaseMouse(*window, 5, 5, MouseButtonKind::Right);
    DoubleClickClientArea(*window, 7, 8);
    TurnWheel(*window, 50, 60, -120);
    EXPECT_EQ(events.lines, (std::vector<std::string>{
                              "Move 12,20 flags 16",
                              "LeftDown 30,40 flags 1",
                              "Move 35,40 flags 1",
                              "LeftUp 35,40 flags 0",
                              "RightDown 5,5 flags 2",
                              "RightUp 5,5 flags 0",
                              "LeftDown 7,8 flags 1",
                              "LeftUp 7,8 flags 0",
                              "LeftDoubleClick 7,8 flags 1",
                              "LeftUp 7,8 flags 0",
                              "Wheel 50,60 flags 0 delta -120",
                          }));
}

// Each click on the icon comes back as the callback message with the
// icon's number and the classic mouse message; the picture is the program's
// own 16 x 16 icon.
TEST_F(CanvasWindowTest, TrayIconClicksComeBackAsTheCallbackMessage)
{
    // Forcing the service to report a notification area lets the icon be added in the test's
    // environment.
    Services().hasNotificationArea = [] { return true; };
    ASSERT_TRUE(window->AddTrayIcon(7, 0x4C9, IDR_PROGRAM_ICON, "tip"));
    EXPECT_EQ(window->TrayIconTip(), "tip");
    const struct {
        MouseButtonKind button;
        long mouseMessage;
    } clicks[] = {{MouseButtonKind::Left, 0x202}, {MouseButtonKind::Right, 0x205}, {MouseButtonKind::Middle, 0x208}};
    for (const auto& c : clicks) {
        events.lines.clear();
        ClickTrayIcon(*window, c.button);
        // The click reaches the window through the event queue, so the queue has to be drained
        // before the log is read.
        ProcessPendingEvents();
        EXPECT_EQ(events.lines, (std::vector<std::string>{"message 1225 7 " + std::to_string(c.mouseMessage)}));
    }
    window->RemoveTrayIcon(7);
    EXPECT_FALSE(window->HasTrayIcon());

    const Image icon = LoadIconResource(IDR_PROGRAM_ICON, 16);
    ASSERT_FALSE(icon.IsNull());
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Height(), 16);
    EXPECT_TRUE(icon.HasAlphaChannel());
    // An identifier with no picture yields a null image; the next test relies on that to make
    // AddTrayIcon refuse.
    EXPECT_TRUE(LoadIconResource(IDR_PROGRAM_ICON + 1, 16).IsNull());
}

// No icon where the desktop has no notification area or the picture is
// unknown.
TEST_F(CanvasWindowTest, NoTrayIconWithoutANotificationAreaOrAPicture)
{
    // Each refusal must leave no icon: first on a desktop without a notification area, then with
    // an unknown picture while the area exists.
    Services().hasNotificationArea = [] { return false; };
    EXPECT_FALSE(window->AddTrayIcon(7, 0x4C9, IDR_PROGRAM_ICON, "tip"));
    EXPECT_FALSE(window->HasTrayIcon());
    Services().hasNotificationArea = [] { return true; };
    EXPECT_FALSE(window->AddTrayIcon(7, 0x4C9, IDR_PROGRAM_ICON + 1, "tip"));
    EXPECT_FALSE(window->HasTrayIcon());
}

} // namespace
