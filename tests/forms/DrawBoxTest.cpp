// Draw boxes: loading, frame and content order, indicator geometry, value
// setters, hooks and mouse hit tests, through the recording device context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "FormControlTestSupport.h"
#include "forms/CxDialog.h"
#include "forms/DrawBox.h"
#include "platform/SystemColours.h"
#include "tests/ScratchFolder.h"

namespace {

// Builds a draw box record with index 3, background colour 0x00FF00 and two words, border style
// then fill flag. The default corners are written high-first (106,56 then 0,0), and Draw still
// yields the pixel box 0,0,106,56.
std::vector<FormWord> DrawBoxRecord(int border, int fill, Rect corners = {106, 56, 0, 0})
{
    return RecordBuilder(FormObjectType::DrawBox, 3, corners).Colour(0x00FF00).Words({border, fill}).Finish();
}

// A printing recording context: the off-screen surface draws straight
// through it, so the content is recorded too.
RecordingDC PrinterDC() { return RecordingDC({1000, 1000}, true); }

// Non-finite inputs for the indicator and value-setter cases below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(DrawBoxLoad, ReadsWordsKeepsCornersAndRejectsOthers)
{
    CxDrawBox box;
    ASSERT_TRUE(box.Load(DrawBoxRecord(2, 1).data()));
    // Corners are kept exactly as written, x1 = 106 and x2 = 0, with no reordering at load time.
    EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), (std::vector<double>{106, 56, 0, 0}));
    EXPECT_EQ(box.backgroundColour, 0x00FF00u);
    EXPECT_EQ(box.borderStyle, 2);
    EXPECT_EQ(box.fillFlag, 1);
    EXPECT_EQ(box.index, 3);
    // Only Draw sets the inner box, so after loading alone it is still empty.
    EXPECT_TRUE(box.innerBox.IsEmpty());

    // Three records the loader must refuse: one built with an extra count argument of 3, one of
    // the text box type, and one carrying the border word without the fill word.
    auto threePoints = RecordBuilder(FormObjectType::DrawBox, 0, {0, 0, 9, 9}, 0, 3).Colour(0).Words({0, 0}).Finish();
    auto otherType = RecordBuilder(FormObjectType::TextBox, 0, {0, 0, 9, 9}).Colour(0).Words({0, 0}).Finish();
    auto short_ = RecordBuilder(FormObjectType::DrawBox, 0, {0, 0, 9, 9}).Colour(0).Words({0}).Finish();
    for (const auto* record : {&threePoints, &otherType, &short_}) {
        CxDrawBox other;
        EXPECT_FALSE(other.Load(record->data()));
        // A refused record must leave loaded at 0, the same as a box that was never loaded.
        EXPECT_EQ(other.loaded, 0);
    }
}

// Border 3 with double buffering gives the outer box a sunken edge and fills the inner box. Border
// 0 fills the whole box, gives it a bump edge and clips to the inner box around the content.
// Border 5 with no fill draws only the clipped content. In each case the 40 by 20 bitmap is
// stretched into 1,1,105,55, one pixel in from the frame. Halftone mode is set only for that copy,
// and the plain hook runs before the indexed one.
TEST(DrawBoxDraw, FrameBackgroundAndContentOrder)
{
    struct Case {
        const char* name;
        int border, fill, doubleBuffered;
        std::vector<std::string> calls;
    } cases[] = {
        {"double buffered", 3, 1, 1,
         {"DrawEdge 0,0,106,56 Sunken 15", "FillSolidRect 3,3,103,53 00FF00", "SetStretchBltMode Halftone",
          "StretchBlt 1,1,105,55 0,0,40,20", "SetStretchBltMode BlackOnWhite", "Hook 3,3,103,53", "Indexed 3"}},
        {"straight, filled", 0, 1, 0,
         {"Rectangle 0,0,106,56", "DrawEdge 0,0,106,56 Bump 15", "PushClip 3,3,103,53",
          "SetStretchBltMode Halftone", "StretchBlt 1,1,105,55 0,0,40,20", "SetStretchBltMode BlackOnWhite",
          "Hook 3,3,103,53", "Indexed 3", "PopClip"}},
        {"straight, not filled, no edge", 5, 0, 0,
         {"PushClip 3,3,103,53", "SetStretchBltMode Halftone", "StretchBlt 1,1,105,55 0,0,40,20",
          "SetStretchBltMode BlackOnWhite", "Hook 3,3,103,53", "Indexed 3", "PopClip"}},
    };
    for (const Case& c : cases) {
        CxDrawBox box;
        LoadOrFail(box, DrawBoxRecord(c.border, c.fill));
        box.doubleBuffered = c.doubleBuffered;
        box.bitmap = Image(40, 20);
        // Hooks are plain function pointers, so the lambdas cannot capture. A static pointer,
        // reset for each case, lets them write into this case's log, so hook calls land among the
        // drawing calls in order.
        static RecordingDC* current;
        RecordingDC dc = PrinterDC();
        current = &dc;
        int marker = 0;
        // Hooks only run when the box has a context, as the next test shows, so the address of a
        // local marker is enough.
        box.context = &marker;
        box.drawHook = [](DeviceContext* d, CxDialog*, void* context, Rect inner) {
            EXPECT_NE(d, nullptr);
            EXPECT_NE(context, nullptr);
            current->log.push_back("Hook " + RecordingDC::Describe(inner));
        };
        box.indexedDrawHook = [](DeviceContext*, CxDialog*, void*, Rect, int index) {
            current->log.push_back("Indexed " + std::to_string(index));
        };
        FormTransform t;
        ASSERT_TRUE(box.Draw(&dc, &t));
        std::vector<std::string> calls;
        // Selection calls are dropped so the comparison covers only what is drawn and in which
        // order.
        for (const std::string& call : dc.log)
            if (call.rfind("Select", 0) != 0)
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(box.lastPixelBox, (Rect{0, 0, 106, 56})) << c.name;
        // The inner box is the pixel box shrunk by 3 on every side: 0..106 gives 3..103 and 0..56
        // gives 3..53.
        EXPECT_EQ(box.innerBox, (Rect{3, 3, 103, 53})) << c.name;
    }
}

// Border style 4 replaces the loaded background with the system button face colour, draws no edge
// and fills only the inner box. With no context, the draw hook must not be called.
TEST(DrawBoxDraw, ButtonFaceStyleAndHooksNeedAContext)
{
    CxDrawBox box;
    LoadOrFail(box, DrawBoxRecord(4, 0));
    box.drawHook = [](DeviceContext*, CxDialog*, void*, Rect) { FAIL() << "no context, no hook"; };
    RecordingDC dc = PrinterDC();
    FormTransform t;
    ASSERT_TRUE(box.Draw(&dc, &t));
    EXPECT_EQ(box.backgroundColour, GetSysColor(SysColour::ButtonFace));
    EXPECT_TRUE(dc.Calls("DrawEdge").empty());
    char fill[64];
    // The expected fill text is built at run time because the system colour is not fixed.
    std::snprintf(fill, sizeof fill, "FillSolidRect 3,3,103,53 %06X", GetSysColor(SysColour::ButtonFace));
    EXPECT_EQ(dc.Calls("FillSolidRect"), (std::vector<std::string>{fill}));

    // An invisible box returns true without touching its arguments, so a null device context and
    // transform are accepted. An unloaded box returns false.
    box.visible = 0;
    EXPECT_TRUE(box.Draw(nullptr, nullptr));
    CxDrawBox unloaded;
    EXPECT_FALSE(unloaded.Draw(&dc, &t));
}

// Inner box (3, 3, 103, 53): the scale runs from 9 to 97.
TEST(DrawBoxIndicators, PositionsAtTheEndsMiddleAndOvershoot)
{
    // Bar: the rectangle runs from the left of the inner box to 9 + value × 88, truncated. So 0.5
    // gives 53, and 1.02 gives 98.76, drawn as 98. At 0 nothing is drawn. Slider and pointer draw
    // two shapes, one centred on that position and one 2 pixels to its left (for the slider also 3
    // higher). For example, slider 0 centres 6..12 on 9 and 4..10 on 7.
    const Rect inner{3, 3, 103, 53};
    struct Case {
        const char* name;
        IndicatorStyle style;
        double value;
        std::vector<std::string> shapes;  // Rectangle, Polygon, Ellipse and LineTo calls
    } cases[] = {
        {"bar 0", IndicatorStyle::Bar, 0, {}},
        {"bar 0.5", IndicatorStyle::Bar, 0.5, {"Rectangle 3,3,53,53"}},
        {"bar 1", IndicatorStyle::Bar, 1, {"Rectangle 3,3,97,53"}},
        {"bar overshoot", IndicatorStyle::Bar, 1.02, {"Rectangle 3,3,98,53"}},
        {"slider 0", IndicatorStyle::Slider, 0, {"Rectangle 6,13,12,50", "Rectangle 4,10,10,47"}},
        {"slider 0.5", IndicatorStyle::Slider, 0.5, {"Rectangle 50,13,56,50", "Rectangle 48,10,54,47"}},
        {"slider 1", IndicatorStyle::Slider, 1, {"Rectangle 94,13,100,50", "Rectangle 92,10,98,47"}},
        {"slider undershoot", IndicatorStyle::Slider, -0.02, {"Rectangle 4,13,10,50", "Rectangle 2,10,8,47"}},
        {"pointer 0", IndicatorStyle::Pointer, 0, {"Polygon 3: 5,3 9,3 7,28", "Polygon 3: 7,3 11,3 9,28"}},
        {"pointer 0.5", IndicatorStyle::Pointer, 0.5, {"Polygon 3: 49,3 53,3 51,28", "Polygon 3: 51,3 55,3 53,28"}},
        {"pointer 1", IndicatorStyle::Pointer, 1, {"Polygon 3: 93,3 97,3 95,28", "Polygon 3: 95,3 99,3 97,28"}},
        // Needle: hub (8, 28), reach 75.45 across and 20.75 up or down.
        {"needle 0", IndicatorStyle::Needle, 0, {"LineTo 88,33", "LineTo 83,28", "Ellipse 0,20,15,35"}},
        {"needle 0.5", IndicatorStyle::Needle, 0.5, {"LineTo 66,18", "LineTo 61,13", "Ellipse 0,20,15,35"}},
        {"needle 1", IndicatorStyle::Needle, 1, {"LineTo 13,12", "LineTo 8,7", "Ellipse 0,20,15,35"}},
        {"needle -1", IndicatorStyle::Needle, -1, {"LineTo 13,54", "LineTo 8,49", "Ellipse 0,20,15,35"}},
        {"needle over", IndicatorStyle::Needle, 1.2, {"LineTo 13,12", "LineTo 8,7", "Ellipse 0,20,15,35"}},
        {"needle under", IndicatorStyle::Needle, -1.2, {"LineTo 13,54", "LineTo 8,49", "Ellipse 0,20,15,35"}},
    };
    // Needle angle is value × 90°: it points right at 0, straight up at 1 and down at −1. At 0.5
    // the tip is 8 + 75.45 × 0.707 ≈ 61 across and 28 − 20.75 × 0.707 ≈ 13 down. The other LineTo
    // is that tip offset by 5 and 5. Values past ±1 are held at the end.
    for (const Case& c : cases) {
        RecordingDC dc;
        // DrawIndicator reports whether any shape was drawn, so the bar at 0 returns false.
        const bool shown = DrawIndicator(dc, inner, c.style, c.value);
        std::vector<std::string> shapes;
        for (const std::string& call : dc.log)
            for (const char* kind : {"Rectangle ", "Polygon 3: ", "Ellipse ", "LineTo "})
                if (call.rfind(kind, 0) == 0)
                    shapes.push_back(call);
        EXPECT_EQ(shapes, c.shapes) << c.name;
        EXPECT_EQ(shown, !c.shapes.empty()) << c.name;
        const auto texts = dc.Calls("ExtTextOut");
        // Only the needle writes a warning text, and only past ±1. The first text colour it sets
        // is 0000C8.
        const std::string warning = c.value > 1 && c.style == IndicatorStyle::Needle    ? "Overflow"
                                    : c.value < -1 && c.style == IndicatorStyle::Needle ? "Underflow"
                                                                                        : "";
        EXPECT_EQ(texts.size(), warning.empty() ? 0u : 1u) << c.name;
        if (!warning.empty()) {
            EXPECT_NE(texts[0].find(warning), std::string::npos) << c.name;
            EXPECT_EQ(dc.Calls("SetTextColor").front(), "SetTextColor 0000C8") << c.name;
        }
    }
}

// For each style, NaN and ±infinity return false before any call reaches the device context, not
// even a selection.
TEST(DrawBoxIndicators, ValuesThatAreNotFiniteDrawNothing)
{
    for (IndicatorStyle style :
         {IndicatorStyle::Bar, IndicatorStyle::Slider, IndicatorStyle::Pointer, IndicatorStyle::Needle}) {
        for (double value : {kNaN, kInf, -kInf}) {
            RecordingDC dc;
            EXPECT_FALSE(DrawIndicator(dc, {3, 3, 103, 53}, style, value));
            EXPECT_TRUE(dc.log.empty()) << static_cast<int>(style) << " " << value;
        }
    }
    // A huge finite value stays within reach of the box.
    RecordingDC dc;
    // 1e300 is finite, so it still draws, but the bar is limited and ends at 219 instead of
    // overflowing the pixel range.
    EXPECT_TRUE(DrawIndicator(dc, {3, 3, 103, 53}, IndicatorStyle::Bar, 1e300));
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 3,3,219,53"}));
}

// A null bitmap file still sets indicatorShown, so SetValue draws an indicator through the host. A
// value is redrawn only when it differs from the previous one by more than a threshold between
// 0.0005 and 0.002. drawnValue follows only values that produce a shape, which is why 0 and
// infinity count a draw yet leave 0.502.
TEST(DrawBoxValues, RedrawOnlyOnAChangeAboveTheThreshold)
{
    RecordingHost host;
    CxDrawBox box;
    // The host records draw requests; no dialog is attached.
    box.AttachHost(nullptr, &host);
    LoadOrFail(box, DrawBoxRecord(0, 0));
    box.SetBitmapFile(nullptr);
    EXPECT_EQ(box.indicatorShown, 1);
    box.SetValue(0.5);
    ASSERT_EQ(host.draws, 1);
    EXPECT_EQ(box.drawnValue, 0.5);
    struct Step {
        double value;
        int draws;
        double drawn;
    } steps[] = {
        {0.5005, 1, 0.5},   // within the threshold: no redraw
        {0.502, 2, 0.502},  // beyond it
        {kNaN, 2, 0.502},   // compares false: stored, not drawn
        {0.0, 3, 0.502},    // a bar at 0 draws nothing and keeps the drawn value
        {kInf, 4, 0.502},   // differs, but has no place: the drawn value stays
        {0.7, 5, 0.7},
    };
    for (const Step& s : steps) {
        box.SetValue(s.value);
        EXPECT_EQ(host.draws, s.draws) << s.value;
        EXPECT_EQ(box.drawnValue, s.drawn) << s.value;
    }
    // The redraw does not erase.
    EXPECT_TRUE(host.dc.Calls("Invalidate").empty());
}

TEST(DrawBoxValues, ClampedAndLogarithmicSetters)
{
    struct Case {
        const char* name;
        void (*set)(CxDrawBox&);
        double expected;
    } cases[] = {
        {"clamped high", [](CxDrawBox& b) { b.SetValueClamped(5, 0, 1, 0, 1); }, 1},
        {"clamped low, scaled", [](CxDrawBox& b) { b.SetValueClamped(-5, 0, 1, 0.1, 2); }, 0.1},
        {"clamped inside", [](CxDrawBox& b) { b.SetValueClamped(0.25, 0, 1, 0.5, 2); }, 1.0},
        {"log floor", [](CxDrawBox& b) { b.SetLogValue(0.001, 3, 0, 1); }, -0.02},
        {"log just above", [](CxDrawBox& b) { b.SetLogValue(0.0010001, 3, 0, 1); }, 1.4476e-05},
        {"log 0.01", [](CxDrawBox& b) { b.SetLogValue(0.01, 3, 0, 1); }, 1.0 / 3},
        {"log 0.1", [](CxDrawBox& b) { b.SetLogValue(0.1, 3, 0, 1); }, 2.0 / 3},
        {"log 1", [](CxDrawBox& b) { b.SetLogValue(1, 3, 0, 1); }, 1},
        {"log cap", [](CxDrawBox& b) { b.SetLogValue(10, 3, 0, 1); }, 1.02},
        {"log scaled", [](CxDrawBox& b) { b.SetLogValue(0.1, 3, 0.5, 3); }, 2.5},
        {"log clamped floor", [](CxDrawBox& b) { b.SetLogValueClamped(0.0001, 3); }, 0},
        {"log clamped cap", [](CxDrawBox& b) { b.SetLogValueClamped(100, 3); }, 1.03},
    };
    for (const Case& c : cases) {
        CxDrawBox box;
        c.set(box);
        // The tolerance absorbs the rounding of the log10 results.
        EXPECT_NEAR(box.value, c.expected, 1e-8) << c.name;
    }
}

namespace {

// Each mouse hook appends its name, flags and point here, so a case compares the full sequence of
// hooks that fired.
std::vector<std::string> hookLog;

void Record(const char* what, unsigned flags, int x, int y)
{
    hookLog.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(x) + "," +
                      std::to_string(y));
}

}  // namespace

// Down, up, double-click and move hooks fire at points inside the inner box, its edges included.
// The wheel hook fires at the top-left corner but not the bottom-right one. While the host holds
// the capture, up, double-click and move hooks fire even outside, but down and wheel do not. A
// point on the frame at x = 2 reaches no hook.
TEST(DrawBoxMouse, HooksInsideTheInnerBoxOrWhileTheHostHoldsTheCapture)
{
    CxDialog form;
    CxDrawBox box;
    LoadOrFail(box, DrawBoxRecord(0, 0));
    // The dialog is the host passed to the hooks. Its mouseCapture flag is what the captured case
    // switches on.
    box.AttachHost(&form, nullptr);
    RecordingDC dc = PrinterDC();
    FormTransform t;
    ASSERT_TRUE(box.Draw(&dc, &t));  // inner box 3,3 .. 103,53
    box.lButtonDownHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int x, int y) { Record("LD", f, x, y); };
    box.rButtonDownHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int x, int y) { Record("RD", f, x, y); };
    box.lButtonUpHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int x, int y) { Record("LU", f, x, y); };
    box.rButtonUpHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int x, int y) { Record("RU", f, x, y); };
    box.lButtonDblClkHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int x, int y) { Record("LDC", f, x, y); };
    box.rButtonDblClkHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int x, int y) { Record("RDC", f, x, y); };
    box.mouseMoveHook = [](DeviceContext*, CxDialog* host, void*, unsigned f, int x, int y) {
        EXPECT_NE(host, nullptr);
        Record("MM", f, x, y);
    };
    box.wheelHook = [](DeviceContext*, CxDialog*, void*, unsigned f, int delta, int x, int y) {
        Record(("W" + std::to_string(delta)).c_str(), f, x, y);
    };
    // Sends every mouse event at one point, with flags 1 for left, 2 for right and 0 otherwise,
    // and a wheel delta of 120.
    auto all = [&](int x, int y) {
        box.OnLButtonDown(&dc, 1, x, y);
        box.OnRButtonDown(&dc, 2, x, y);
        box.OnLButtonUp(&dc, 0, x, y);
        box.OnRButtonUp(&dc, 0, x, y);
        box.OnLButtonDblClk(&dc, 1, x, y);
        box.OnRButtonDblClk(&dc, 2, x, y);
        box.OnMouseMove(&dc, 0, x, y);
        box.OnMouseWheel(&dc, 0, 120, x, y);
    };
    const std::vector<std::string> everything{"LD 1 P", "RD 2 P", "LU 0 P", "RU 0 P", "LDC 1 P", "RDC 2 P", "MM 0 P",
                                              "W120 0 P"};
    // Replaces the trailing P of each expected entry with the point; for example, "LD 1 P" becomes
    // "LD 1 50,30".
    auto expected = [&](std::vector<std::string> names, const std::string& point) {
        for (auto& n : names)
            n.replace(n.size() - 1, 1, point);
        return names;
    };
    struct Case {
        const char* name;
        int x, y;
        bool capture;
        std::vector<std::string> heard;
    } cases[] = {
        {"inside", 50, 30, false, expected(everything, "50,30")},
        {"top-left corner", 3, 3, false, expected(everything, "3,3")},
        // Edges count for the buttons, not for the wheel.
        {"bottom-right corner", 103, 53, false, expected({"LD 1 P", "RD 2 P", "LU 0 P", "RU 0 P", "LDC 1 P",
                                                          "RDC 2 P", "MM 0 P"}, "103,53")},
        {"on the frame", 2, 30, false, {}},
        {"outside, captured", 150, 30, true, expected({"LU 0 P", "RU 0 P", "LDC 1 P", "RDC 2 P", "MM 0 P"},
                                                      "150,30")},
    };
    for (const Case& c : cases) {
        hookLog.clear();
        form.mouseCapture = c.capture;
        all(c.x, c.y);
        EXPECT_EQ(hookLog, c.heard) << c.name;
    }
}

// SetBitmapFile loads the picture, shows the indicator and turns double buffering on.
// LoadBitmapFile returns true without replacing a picture already held, so the 40-wide image
// survives the 10-wide one until ClearBitmap. A missing file then returns false.
TEST(DrawBoxBitmap, LoadedOnceUntilCleared)
{
    const ScratchFolder folder("quor_drawbox_");
    const std::string wide = folder.File("drawbox_wide.bmp"), tall = folder.File("drawbox_tall.bmp");
    ASSERT_TRUE(Image(40, 20).Save(wide));
    ASSERT_TRUE(Image(10, 30).Save(tall));
    CxDrawBox box;
    box.doubleBuffered = 0;
    box.SetBitmapFile(wide.c_str());
    EXPECT_EQ(box.indicatorShown, 1);
    EXPECT_EQ(box.doubleBuffered, 1);
    EXPECT_EQ(box.bitmap.Width(), 40);
    EXPECT_TRUE(box.LoadBitmapFile(tall));  // a picture is there: kept
    EXPECT_EQ(box.bitmap.Width(), 40);
    box.ClearBitmap();
    EXPECT_FALSE(box.LoadBitmapFile(folder.File("drawbox_missing.bmp")));
    box.SetBitmapFile(tall.c_str());
    EXPECT_EQ(box.bitmap.Width(), 10);
}
