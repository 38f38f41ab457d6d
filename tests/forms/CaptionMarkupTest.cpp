// Fonts by table index and marked-up captions, checked through the
// recording device context (characters are half the font height wide, the
// cell is the font height).
#include <gtest/gtest.h>

#include "forms/CaptionMarkup.h"
#include "forms/FontTable.h"
#include "platform/RecordingDC.h"

namespace {

TEST(FontTable, FacesAndWeights)
{
    struct Case {
        int face, weight;
        const char* name;
        int pitch, w;
    } cases[] = {
        {0, 0, "Arial", FF_SWISS, 400},   {1, 1, "Times", FF_ROMAN, 600},
        {2, 2, "Courier", FF_MODERN, 700}, {3, 3, "Symbol", FF_DONTCARE, 900},
        {4, 0, "Script MT Bold", FF_DONTCARE, 400}, {7, -1, "", FF_SCRIPT, 900},
        {-1, 5, "", FF_SCRIPT, 900},
    };
    for (const Case& c : cases) {
        int pitch = -5, weight = -5;
        std::string name = "x";
        GetFontSpec(c.face, c.weight, pitch, weight, name);
        EXPECT_EQ(name, c.name) << c.face;
        EXPECT_EQ(pitch, c.pitch) << c.face;
        EXPECT_EQ(weight, c.w) << c.weight;
    }
    FontSpec f;
    ASSERT_TRUE(CreateFormFont(f, 23, 1, 2, 1));
    EXPECT_EQ(f, (FontSpec{"Times", 23, 700, true, 0, FF_ROMAN}));
}

class Caption : public ::testing::Test {
protected:
    Caption() { dc.SelectFont({"Arial", 20, 400, false, 0, FF_SWISS}); dc.Clear(); }
    RecordingDC dc;
};

TEST_F(Caption, RunsAlternateAndTheEndingMarkerChoosesTheDirection)
{
    struct Case {
        const char* text;
        std::vector<std::string> calls;
    } cases[] = {
        // m (w 10, h 20) at x 0; script font 16 high: '2' w 8 raised by 16/5.
        {"m^2^", {"TextOut 0,0 m", "SelectFont Arial,16,400,n,0", "TextOut 11,-3 2", "SelectFont Arial,20,400,n,0"}},
        {"V~a~", {"TextOut 0,0 V", "SelectFont Arial,16,400,n,0", "TextOut 11,6 a", "SelectFont Arial,20,400,n,0"}},
        // The last script run keeps the marker that began it.
        {"x^2", {"TextOut 0,0 x", "SelectFont Arial,16,400,n,0", "TextOut 11,-3 2", "SelectFont Arial,20,400,n,0"}},
        // b is ended by '^': raised; c is plain again, after b's width + 16/12.
        {"a~b^c",
         {"TextOut 0,0 a", "SelectFont Arial,16,400,n,0", "TextOut 11,-3 b", "SelectFont Arial,20,400,n,0",
          "TextOut 20,0 c", "SelectFont Arial,20,400,n,0"}},
        // An empty plain run still advances by a twelfth of its height.
        {"^2^", {"SelectFont Arial,16,400,n,0", "TextOut 1,-3 2", "SelectFont Arial,20,400,n,0"}},
        {"plain", {"TextOut 0,0 plain"}},
        // Widths count characters, not the bytes of their UTF-8 form: Ohm is
        // one character, 10 wide.
        {"\xCE\xA9~a~",
         {"TextOut 0,0 \xCE\xA9", "SelectFont Arial,16,400,n,0", "TextOut 11,6 a", "SelectFont Arial,20,400,n,0"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        dc.Clear();
        DrawRichText(dc, 0, 0, c.text);
        EXPECT_EQ(dc.log, c.calls) << c.text;
    }
}

TEST_F(Caption, VerticalScriptFontIsTwoThirdsAndTurned)
{
    DrawRichTextVertical(dc, 100, 200, "V~a~");
    // V: w 10, h 20 -> y 200 - 10 - 1; script 13 high (2 * 20 / 3), lowered: x + 13 * 2 / 4.
    EXPECT_EQ(dc.log, (std::vector<std::string>{"TextOut 100,200 V", "SelectFont Arial,13,400,n,900",
                                                "TextOut 106,189 a", "SelectFont Arial,20,400,n,0"}));
}

TEST_F(Caption, ClippedRunsUseTheClipRectangle)
{
    DrawRichTextClipped(dc, 5, 6, {0, 0, 50, 30}, "A^b");
    EXPECT_EQ(dc.Calls("ExtTextOut"),
              (std::vector<std::string>{"ExtTextOut 5,6 4 0,0,50,30 A", "ExtTextOut 16,3 4 0,0,50,30 b"}));
}

TEST_F(Caption, ExtentLeavesMarkersOut)
{
    EXPECT_EQ(GetRichTextExtent(dc, "m^2^"), 20);
    EXPECT_EQ(GetPlainTextWidth(dc, "a~b~c"), 30);
}

TEST_F(Caption, MultiLineTextSplitsAtCarriageReturnsAndDropsControls)
{
    // Height 100 over 2 lines: margin 5, step 50.
    DrawMultiLineText(dc, {0, 0, 200, 100}, "A\r\nB", 0, 2);
    EXPECT_EQ(dc.Calls("ExtTextOut"), (std::vector<std::string>{"ExtTextOut 5,5 4 0,0,200,100 A",
                                                                "ExtTextOut 5,55 4 0,0,200,100 B"}));
    dc.Clear();
    DrawMultiLineText(dc, {0, 0, 200, 100}, "AB\r", 2, 2);  // right: 200 - 20 - 5
    EXPECT_EQ(dc.Calls("ExtTextOut"), (std::vector<std::string>{"ExtTextOut 175,5 4 0,0,200,100 AB"}));
    dc.Clear();
    DrawMultiLineText(dc, {0, 0, 200, 100}, "a\tb", 1, 0);  // count 0 counts as 1; tab dropped
    EXPECT_EQ(dc.Calls("ExtTextOut"), (std::vector<std::string>{"ExtTextOut 90,10 4 0,0,200,100 ab"}));
}

TEST_F(Caption, OneLineRoutinesDrawMarkersAsCharacters)
{
    DrawAlignedText(dc, {10, 0, 110, 40}, "x^2", 2);  // w 30: 110 - 30 - 1; y 40 / 20
    EXPECT_EQ(dc.log, (std::vector<std::string>{"ExtTextOut 79,2 4 10,0,110,40 x^2"}));
    dc.Clear();
    DrawTextInRect(dc, {0, 0, 100, 25}, "ab", 2, 1, 1, 1);  // font 20, margin 2, w 20
    EXPECT_EQ(dc.log, (std::vector<std::string>{"SelectFont Courier,20,600,i,0", "ExtTextOut 40,2 4 0,0,100,25 ab",
                                                "SelectFont Arial,20,400,n,0"}));
}

} // namespace
