// Text boxes: record loading, drawing through the recording device context,
// text and indicator changes with their redraws.
#include <gtest/gtest.h>

#include "FormControlTestSupport.h"
#include "forms/TextBox.h"
#include "platform/SystemColours.h"

namespace {

// Checks the text box through records built here, a recording device context and a recording host.
// TextBoxRecord lays out a text box record from TextBoxFields, with index 2, key 7 and a fixed
// weight index of 2. Each test loads the record, then sets the text, state or drawing flags. It
// then reads the box's fields, the recorded drawing calls or the host's draw count. An unloaded
// box draws nothing and returns false, so every test loads first.
struct TextBoxFields {
    COLORREF text = 0x000080, background = 0x123456;
    int border = 3, alignment = 0, italic = 0;
};

std::vector<FormWord> TextBoxRecord(const TextBoxFields& f, Rect corners = {10, 20, 110, 40})
{
    return RecordBuilder(FormObjectType::TextBox, 2, corners, 7)
        .Colour(f.text)
        .Colour(f.background)
        .Words({f.border, 99, f.alignment, 0, 2, f.italic})
        .Finish();
}

TEST(TextBoxLoad, ReadsItsWordsAndRejectsOtherRecords)
{
    CxTextBox box;
    // The corners are given right to left and bottom to top, and Load stores them ordered. The
    // fields go in order: text colour, background, border, alignment and italic.
    ASSERT_TRUE(box.Load(TextBoxRecord({0x0000FF, 0xC0C0C0, 4, 2, 1}, {100, 80, 20, 10}).data()));
    EXPECT_EQ(box.key, 7);
    EXPECT_EQ(box.index, 2);
    EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), (std::vector<double>{20, 10, 100, 80}));
    EXPECT_EQ(box.textColour, 0x0000FFu);
    EXPECT_EQ(box.backgroundColour, 0xC0C0C0u) << "kept as stored; the draw maps it";
    EXPECT_EQ(box.borderStyle, 4);
    EXPECT_EQ(box.reserved, 99);
    EXPECT_EQ(box.alignment, 2);
    EXPECT_EQ(box.weightIndex, 2);
    EXPECT_EQ(box.italic, 1);

    struct Case {
        const char* what;
        std::vector<FormWord> record;
    } rejected[] = {
        {"one point", RecordBuilder(FormObjectType::TextBox, 0, {0, 0, 9, 9}, 0, 1).Colour(0).Colour(0).Words({0, 0, 0, 0, 0, 0}).Finish()},
        {"another type", RecordBuilder(FormObjectType::StatBox, 0, {0, 0, 9, 9}).Colour(0).Colour(0).Words({0, 0, 0, 0, 0, 0}).Finish()},
        {"record ends early", RecordBuilder(FormObjectType::TextBox, 0, {0, 0, 9, 9}).Colour(0).Colour(0).Words({0, 0}).Finish()},
    };
    // Each rejected record differs from a good one in one respect, and a failed load leaves loaded
    // at 0.
    for (const Case& c : rejected) {
        CxTextBox other;
        EXPECT_FALSE(other.Load(c.record.data())) << c.what;
        EXPECT_EQ(other.loaded, 0) << c.what;
    }
}

TEST(TextBoxDraw, FillEdgeAndTextPlacementByStyle)
{
    const COLORREF face = GetSysColor(SysColour::ButtonFace);
    // Box 10..110 x 20..40 at scale 1: font 16, margin 2, text "AB" 16 wide.
    struct Case {
        TextBoxFields f;
        const char* fill;  // the brush of the fill, or null for none
        const char* edge;  // the edge kind, or null for none
        // Text starts two margins in on the left, is centred in the 100-pixel width, or ends two
        // margins from the right. This gives 10 + 4 = 14, 10 + (100 - 16)/2 = 52 and 110 - 16 - 4
        // = 90.
        int textX;
    } cases[] = {
        {{0, 0x123456, 0, 0}, "Solid,123456", "Bump", 14},
        {{0, 0x123456, 1, 1}, nullptr, "Etched", 52},  // etched: button face
        {{0, 0xC0C0C0, 3, 2}, nullptr, "Sunken", 90},  // light grey: button face; right: two margins
        {{0, 0x123456, 4, 0}, "none", nullptr, 14},
        {{0, 0x123456, 5, 0}, "Solid,123456", nullptr, 14},
    };
    // A null fill stands for the system button face, formatted as the recording context writes a
    // solid brush. This lets the rows hold whatever colour the platform returns.
    char faceBrush[32];
    std::snprintf(faceBrush, sizeof faceBrush, "Solid,%06X", face);
    for (const Case& c : cases) {
        CxTextBox box;
        LoadOrFail(box, TextBoxRecord(c.f));
        box.text = "AB";
        RecordingDC dc;
        FormTransform t;
        ASSERT_TRUE(box.Draw(&dc, &t));
        const std::string fill = c.fill == nullptr ? std::string(faceBrush) : c.fill;
        // A fill of "none" means no Rectangle call at all. Border style 4 is the only row with
        // neither a fill nor an edge.
        const bool filled = fill != "none";
        EXPECT_EQ(dc.Calls("Rectangle").size(), filled ? 1u : 0u) << c.f.border;
        if (filled) {
            EXPECT_EQ(dc.Calls("SelectBrush").front(), "SelectBrush " + fill) << c.f.border;
            EXPECT_EQ(dc.Calls("Rectangle").front(), "Rectangle 10,20,110,40");
        }
        const auto edges = dc.Calls("DrawEdge");
        if (c.edge)
            EXPECT_EQ(edges, (std::vector<std::string>{std::string("DrawEdge 10,20,110,40 ") + c.edge + " 15"}));
        else
            EXPECT_TRUE(edges.empty()) << c.f.border;
        ASSERT_EQ(dc.Calls("ExtTextOut").size(), 1u);
        // The text is drawn once at the top margin, y = 20 + 2 = 22, clipped to the box.
        EXPECT_EQ(dc.Calls("ExtTextOut").front(), "ExtTextOut " + std::to_string(c.textX) + ",22 4 10,20,110,40 AB");
        EXPECT_EQ(box.fontHeight, 16);
        EXPECT_EQ(box.margin, 2);
        EXPECT_EQ(box.lastPixelBox, (Rect{10, 20, 110, 40}));
    }
}

TEST(TextBoxDraw, InvisibleUnloadedAndWithoutTransform)
{
    CxTextBox box;
    RecordingDC dc;
    FormTransform t;
    EXPECT_FALSE(box.Draw(&dc, &t)) << "not loaded";
    LoadOrFail(box, TextBoxRecord({}));
    // A loaded, visible box without a device context fails. An invisible one returns true even
    // with neither a context nor a transform.
    EXPECT_FALSE(box.Draw(nullptr, &t));
    box.visible = 0;
    EXPECT_TRUE(box.Draw(&dc, &t));
    EXPECT_TRUE(box.Draw(nullptr, nullptr));
    EXPECT_TRUE(dc.log.empty()) << "an invisible box touches nothing";

    // A draw without a transform keeps the place and sizes of the last one.
    box.visible = 1;
    // At scale 2 the box doubles to 20,40 to 220,80 and the font doubles to 32. The later draw
    // without a transform reuses both.
    t.scaleX = t.scaleY = 2;
    ASSERT_TRUE(box.Draw(&dc, &t));
    dc.Clear();
    ASSERT_TRUE(box.Draw(&dc, nullptr));
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 20,40,220,80"}));
    EXPECT_EQ(box.fontHeight, 32);
}

TEST(TextBoxDraw, PlainTextIsMeasuredAndDrawnWithItsMarkers)
{
    CxTextBox box;
    LoadOrFail(box, TextBoxRecord({0, 0x123456, 0, 2}));
    box.text = "x^2";
    // With plainText set, the caret is drawn as written and counts toward the measured width.
    box.plainText = 1;
    RecordingDC dc;
    FormTransform t;
    ASSERT_TRUE(box.Draw(&dc, &t));
    // 3 characters of 8 pixels, two margins from the right edge.
    EXPECT_EQ(dc.Calls("ExtTextOut"), (std::vector<std::string>{"ExtTextOut 82,22 4 10,20,110,40 x^2"}));
}

TEST(TextBoxText, SetTextRedrawsOnlyOnChange)
{
    CxTextBox box;
    LoadOrFail(box, TextBoxRecord({}));
    RecordingHost host;
    box.AttachHost(nullptr, &host);
    // Null text counts as empty: it changes nothing on an empty box but clears "b". Each change
    // returns true and adds one host draw.
    struct Step {
        const char* text;
        bool changed;
        const char* after;
    } steps[] = {
        {nullptr, false, ""}, {"a", true, "a"}, {"a", false, "a"}, {"b", true, "b"}, {nullptr, true, ""}, {"", false, ""},
    };
    int draws = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(box.SetText(s.text), s.changed) << (s.text ? s.text : "null");
        draws += s.changed;
        EXPECT_EQ(host.draws, draws);
        EXPECT_EQ(box.text, s.after);
    }
    EXPECT_TRUE(host.dc.Calls("Invalidate").empty()) << "redraws never erase";
    host.live = false;
    EXPECT_TRUE(box.SetText("c"));
    EXPECT_EQ(host.draws, draws) << "no window: stored only";
}

TEST(TextBoxText, IndicatorColoursAndRepeats)
{
    CxTextBox box;
    LoadOrFail(box, TextBoxRecord({}));
    RecordingHost host;
    box.AttachHost(nullptr, &host);
    // In state 1 the colour is the background, and the text is each channel halved: 0xFF to 0x7F
    // and 0x80 to 0x40. State 0 takes a third of each channel, 0xFF to 0x55 and 0x80 to 0x2A, with
    // black text.
    struct Step {
        int state;
        const char* text;
        COLORREF colour;
        COLORREF background, textColour;
        int draws;
    } steps[] = {
        {1, "ON", 0x00FF80, 0x00FF80, 0x007F40, 1},
        {1, "ON", 0x00FF80, 0x00FF80, 0x007F40, 1},   // repeat: nothing
        {1, nullptr, 0x00FF80, 0x00FF80, 0x007F40, 1},  // null text counts as unchanged
        {0, "ON", 0x00FF80, 0x00552A, 0x000000, 2},
        {0, "OFF", 0x00FF80, 0x00552A, 0x000000, 3},  // text alone changes it
    };
    for (const Step& s : steps) {
        // A draw follows only when the state, or a non-null text, differs from what the box holds.
        box.SetIndicator(s.state, s.text, s.colour);
        EXPECT_EQ(box.backgroundColour, s.background);
        EXPECT_EQ(box.textColour, s.textColour);
        EXPECT_EQ(host.draws, s.draws);
    }
    EXPECT_EQ(box.text, "OFF");
    box.SetIndicator(1, nullptr, 0x00FF80);
    EXPECT_EQ(box.text, "") << "a change with a null text empties the box";
}

TEST(TextBoxDraw, MemorySurfaceCopiesTheBoxInOnePiece)
{
    CxTextBox box;
    LoadOrFail(box, TextBoxRecord({}));
    box.text = "AB";
    // With memoryDC set, the text goes to an off-screen surface and reaches the recorded context
    // as a single BitBlt.
    box.memoryDC = 1;
    RecordingDC dc;
    FormTransform t;
    ASSERT_TRUE(box.Draw(&dc, &t));
    EXPECT_TRUE(dc.Calls("ExtTextOut").empty()) << "drawn off-screen";
    EXPECT_EQ(dc.Calls("BitBlt").size(), 1u);
}

} // namespace
