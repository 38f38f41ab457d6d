// Golden pixels of the device context on an off-screen image: the places
// where the classic pixel rules differ from the painter underneath.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/DeviceContext.h"
#include "platform/Image.h"
#include "platform/SystemColours.h"

namespace {

// The colours use the COLORREF layout 0x00BBGGRR, so red sits in the low byte and blue in the high
// byte; 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF White = 0xFFFFFF;
constexpr COLORREF Black = 0x000000;
constexpr COLORREF Red = 0x0000FF;
constexpr COLORREF Blue = 0xFF0000;

// The bounding box of every pixel that is not white.
Rect InkBox(const Image& img)
{
    // The box starts inverted so that the first non-white pixel sets all four sides; an all-white
    // image returns {10000, 10000, -1, -1}. Right and bottom are exclusive: a single ink pixel at
    // (30, 31) gives {30, 31, 31, 32}.
    Rect box{10000, 10000, -1, -1};
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.GetPixel(x, y) != White) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Hands a context on a fresh w by h image, 40 by 40 unless given, to the drawing callback and
// returns the image; the tests take every untouched pixel to be White.
Image Draw(const std::function<void(DeviceContext&)>& draw, int w = 40, int h = 40)
{
    Image img(w, h);
    auto dc = img.CreateDC();
    draw(*dc);
    return img;
}

// One golden case: the name labels the test and its failure, draw paints on the context, and ink
// is the expected InkBox with exclusive right and bottom.
struct ShapeCase {
    const char* name;
    std::function<void(DeviceContext&)> draw;
    Rect ink;
};

class ShapeInk : public ::testing::TestWithParam<ShapeCase> {};

// Compares only the bounding box of the ink, not its colours, so each case fixes which edge pixels
// a shape covers.
TEST_P(ShapeInk, CoversTheClassicPixels)
{
    const ShapeCase& c = GetParam();
    EXPECT_EQ(InkBox(Draw(c.draw)), c.ink) << c.name;
}

// Worked traces: the line (5,5) to (15,5) paints x 5 to 14, giving right 15, while the leftward
// line from 15 to 5 paints 15 down to 6, giving {6, 5, 16, 6}. The polyline's last end (12,9) is
// left out, so bottom is 9 while right is 13 from the column x = 12.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeInk,
    ::testing::Values(
        // A line leaves out its end pixel, in every direction.
        ShapeCase{"horizontal line", [](DeviceContext& dc) { dc.MoveTo(5, 5); dc.LineTo(15, 5); }, {5, 5, 15, 6}},
        ShapeCase{"leftward line", [](DeviceContext& dc) { dc.MoveTo(15, 5); dc.LineTo(5, 5); }, {6, 5, 16, 6}},
        ShapeCase{"vertical line", [](DeviceContext& dc) { dc.MoveTo(7, 3); dc.LineTo(7, 20); }, {7, 3, 8, 20}},
        ShapeCase{"diagonal line", [](DeviceContext& dc) { dc.MoveTo(2, 2); dc.LineTo(12, 12); }, {2, 2, 12, 12}},
        ShapeCase{"polyline", [](DeviceContext& dc) { dc.Polyline({{2, 2}, {12, 2}, {12, 9}}); }, {2, 2, 13, 9}},
        // Shapes with a pen cover (r - l) x (b - t) pixels.
        ShapeCase{"rectangle", [](DeviceContext& dc) { dc.Rectangle(5, 6, 15, 20); }, {5, 6, 15, 20}},
        ShapeCase{"reversed rectangle", [](DeviceContext& dc) { dc.Rectangle(15, 20, 5, 6); }, {5, 6, 15, 20}},
        ShapeCase{"ellipse", [](DeviceContext& dc) { dc.SelectBrush(SolidBrush(Red)); dc.Ellipse(4, 4, 24, 16); },
                  {4, 4, 24, 16}},
        // Without a pen the fill leaves out the right column and bottom row.
        ShapeCase{"rectangle without pen",
                  [](DeviceContext& dc) { dc.SelectPen(NullPen()); dc.SelectBrush(SolidBrush(Red)); dc.Rectangle(5, 6, 15, 20); },
                  {5, 6, 14, 19}},
        ShapeCase{"marker square",
                  [](DeviceContext& dc) { dc.SelectBrush(SolidBrush(Red)); dc.Rectangle(7, 7, 14, 14); }, {7, 7, 14, 14}},
        ShapeCase{"fill rect", [](DeviceContext& dc) { dc.FillSolidRect({3, 4, 9, 10}, Blue); }, {3, 4, 9, 10}},
        ShapeCase{"pixel", [](DeviceContext& dc) { dc.SetPixel(30, 31, Black); }, {30, 31, 31, 32}},
        ShapeCase{"window origin",
                  [](DeviceContext& dc) { dc.SetWindowOrigin({100, 200}); dc.FillSolidRect({103, 204, 109, 210}, Blue); },
                  {3, 4, 9, 10}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "horizontal line" becomes
        // "horizontal_line"; the cast to unsigned char keeps isalnum defined for bytes above 127.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// For (5,5)-(15,15) the one-pixel frame covers columns and rows 5 to 14, the brush fills 6 to 13
// inside it, and 15 is outside the shape.
TEST(QtDeviceContext, RectangleFramesWithPenAndFillsWithBrush)
{
    Image img = Draw([](DeviceContext& dc) {
        dc.SelectPen(SolidPen(1, Black));
        dc.SelectBrush(SolidBrush(Red));
        dc.Rectangle(5, 5, 15, 15);
    });
    EXPECT_EQ(img.GetPixel(5, 5), Black);
    EXPECT_EQ(img.GetPixel(14, 14), Black);
    EXPECT_EQ(img.GetPixel(14, 5), Black);
    EXPECT_EQ(img.GetPixel(6, 6), Red);
    EXPECT_EQ(img.GetPixel(13, 13), Red);
    EXPECT_EQ(img.GetPixel(15, 15), White);
}

// Not-xor gives NOT(pen XOR pixel); with a black pen that is NOT(pixel), so drawing the same line
// twice gives back each pixel. The first context is closed in its own block so the blue fill is in
// the image before the copy is taken.
TEST(QtDeviceContext, NotXorPenTwiceRestoresThePixels)
{
    Image img(40, 40);
    {
        auto dc = img.CreateDC();
        dc->FillSolidRect({0, 0, 20, 40}, Blue);
    }
    Image before = img;
    auto dc = img.CreateDC();
    dc->SelectPen(BlackPen());
    dc->SetROP2(RasterOp::NotXorPen);
    dc->MoveTo(0, 10);
    dc->LineTo(40, 10);
    EXPECT_EQ(dc->GetPixel(5, 10), 0x00FFFF) << "black not-xor inverts blue to yellow";
    EXPECT_EQ(dc->GetPixel(30, 10), Black) << "and white to black";
    dc->MoveTo(0, 10);
    dc->LineTo(40, 10);
    // Releases the context before reading img directly, so the second line's drawing is in the
    // image the loop checks.
    dc.reset();
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(img.GetPixel(x, 10), before.GetPixel(x, 10)) << x;
}

// A pushed clip intersects with the one beneath: {10,10,20,20} with {15,0,40,40} gives
// {15,10,20,20}. After one pop the clip is {10,10,20,20} again, so the blue fill at y 30 to 40
// paints nothing; after the second pop the black corner is drawn unclipped.
TEST(QtDeviceContext, ClipStackLimitsAndRestores)
{
    Image img = Draw([](DeviceContext& dc) {
        dc.PushClip({10, 10, 20, 20});
        dc.PushClip({15, 0, 40, 40});
        EXPECT_EQ(dc.GetClipBox(), (Rect{15, 10, 20, 20}));
        dc.FillSolidRect({0, 0, 40, 40}, Red);
        dc.PopClip();
        dc.FillSolidRect({0, 30, 40, 40}, Blue);  // outside the remaining clip
        dc.PopClip();
        dc.FillSolidRect({0, 38, 2, 40}, Black);
    });
    // Left 0 and bottom 40 come from the black corner, top 10 and right 20 from the red fill.
    EXPECT_EQ(InkBox(img), (Rect{0, 10, 20, 40}));
    EXPECT_EQ(img.GetPixel(15, 10), Red);
    EXPECT_EQ(img.GetPixel(14, 10), White);
    EXPECT_EQ(img.GetPixel(10, 30), White);
    EXPECT_EQ(img.GetPixel(0, 39), Black);
}

// In a 10 by 10 edge at (2,2) the outer band is on rows and columns 2 and 11, the inner band on 3
// and 10. The top-right and bottom-left corners take the bottom-right outer colour, as does
// (11,11).
TEST(QtDeviceContext, SunkenEdgeCornersBelongToTheirBands)
{
    Image img = Draw([](DeviceContext& dc) { dc.DrawEdge({2, 2, 12, 12}, EdgeKind::Sunken, BF_RECT); });
    const COLORREF shadow = GetSysColor(SysColour::Shadow3D), hi = GetSysColor(SysColour::Highlight3D);
    const COLORREF dark = GetSysColor(SysColour::DarkShadow3D), light = GetSysColor(SysColour::Light3D);
    EXPECT_EQ(img.GetPixel(2, 2), shadow);
    EXPECT_EQ(img.GetPixel(11, 2), hi) << "top-right corner owned by the bottom-right colour";
    EXPECT_EQ(img.GetPixel(2, 11), hi) << "bottom-left corner owned by the bottom-right colour";
    EXPECT_EQ(img.GetPixel(11, 11), hi);
    EXPECT_EQ(img.GetPixel(3, 3), dark);
    EXPECT_EQ(img.GetPixel(10, 10), light);
    EXPECT_EQ(img.GetPixel(4, 4), White) << "the middle stays untouched";
}

// Samples row 5 of a box from 0 to 10: columns 0 and 1 are the left outer and inner bands, 9 and 8
// the right outer and inner bands, away from any corner.
TEST(QtDeviceContext, EdgeBandsOfEveryKind)
{
    struct Case {
        EdgeKind kind;
        SysColour outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
    } cases[] = {
        {EdgeKind::Raised, SysColour::Light3D, SysColour::Highlight3D, SysColour::DarkShadow3D, SysColour::Shadow3D},
        {EdgeKind::Sunken, SysColour::Shadow3D, SysColour::DarkShadow3D, SysColour::Highlight3D, SysColour::Light3D},
        {EdgeKind::Etched, SysColour::Shadow3D, SysColour::Highlight3D, SysColour::Highlight3D, SysColour::Shadow3D},
        {EdgeKind::Bump, SysColour::Light3D, SysColour::DarkShadow3D, SysColour::DarkShadow3D, SysColour::Light3D},
    };
    for (const Case& c : cases) {
        Image img = Draw([&](DeviceContext& dc) { dc.DrawEdge({0, 0, 10, 10}, c.kind, BF_RECT); });
        EXPECT_EQ(img.GetPixel(0, 5), GetSysColor(c.outerTopLeft));
        EXPECT_EQ(img.GetPixel(1, 5), GetSysColor(c.innerTopLeft));
        EXPECT_EQ(img.GetPixel(9, 5), GetSysColor(c.outerBottomRight));
        EXPECT_EQ(img.GetPixel(8, 5), GetSysColor(c.innerBottomRight));
    }
}

// A requested height of 20 must give a cell of 18 to 20 pixels whose top is at the y given to
// TextOut; capitals end at the baseline, so the ink's exclusive bottom is y plus the ascent. The
// extra pixel on the right allows ink one pixel past the measured width.
TEST(QtDeviceContext, TextCellTopIsAtY)
{
    Image img(200, 60);
    auto dc = img.CreateDC();
    dc->SelectFont({"Arial", 20, 400, false, 0, 0});
    dc->SetBkMode(BackgroundMode::Transparent);
    const TextMetrics tm = dc->GetTextMetrics();
    EXPECT_LE(tm.height, 20);
    EXPECT_GE(tm.height, 18) << "the largest size whose cell fits";
    const Size ext = dc->GetTextExtent("HHHH");
    EXPECT_EQ(ext.cy, tm.height);
    dc->TextOut(10, 20, "HHHH");
    dc.reset();
    const Rect ink = InkBox(img);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + ext.cx + 1);
    EXPECT_GE(ink.top, 20);
    EXPECT_EQ(ink.bottom, 20 + tm.ascent) << "capital letters sit on the baseline";
}

// An opaque background fills exactly the cell measured by GetTextExtent: its last pixel (5 + cx -
// 1, 5 + cy - 1) is blue and the column just past it is white. The 30-pixel bold text overflows
// the 20 by 15 clip rectangle, so its ink must stay inside it.
TEST(QtDeviceContext, OpaqueTextFillsItsCellAndClippedTextStaysInside)
{
    Image img(200, 60);
    {
        auto dc = img.CreateDC();
        dc->SelectFont({"Courier", 16, 400, false, 0, 0});
        dc->SetBkColor(Blue);
        dc->SetBkMode(BackgroundMode::Opaque);
        const Size ext = dc->GetTextExtent("abc");
        dc->TextOut(5, 5, "abc");
        EXPECT_EQ(dc->GetPixel(5, 5), Blue);
        EXPECT_EQ(dc->GetPixel(5 + ext.cx - 1, 5 + ext.cy - 1), Blue);
        EXPECT_EQ(dc->GetPixel(5 + ext.cx, 5), White);
    }
    Image clipped(200, 60);
    {
        auto dc = clipped.CreateDC();
        dc->SetBkMode(BackgroundMode::Transparent);
        dc->SelectFont({"Arial", 30, 700, false, 0, 0});
        dc->ExtTextOut(10, 10, ETO_CLIPPED, {10, 10, 30, 25}, "WWWWWW");
    }
    const Rect ink = InkBox(clipped);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);
    EXPECT_LE(ink.bottom, 25);
}

// The source is white apart from red at x 0 and blue at x 2; its white pixels match the key and
// are skipped, so the black fill shows at x 1 and x 3.
TEST(QtDeviceContext, TransparentBltKeepsKeyColouredPixelsOut)
{
    Image src(4, 1);
    {
        auto dc = src.CreateDC();
        dc->SetPixel(0, 0, Red);
        dc->SetPixel(2, 0, Blue);
    }
    Image dst(4, 1);
    {
        auto dc = dst.CreateDC();
        dc->FillSolidRect({0, 0, 4, 1}, Black);
        dc->TransparentBlt({0, 0, 4, 1}, src, {0, 0, 4, 1}, White);
    }
    EXPECT_EQ(dst.GetPixel(0, 0), Red);
    EXPECT_EQ(dst.GetPixel(1, 0), Black);
    EXPECT_EQ(dst.GetPixel(2, 0), Blue);
    EXPECT_EQ(dst.GetPixel(3, 0), Black);
}

} // namespace
