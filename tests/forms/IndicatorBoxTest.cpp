// Labels with their text from the form file: loading, drawing, colour.
#include <gtest/gtest.h>

#include "FormControlTestSupport.h"
#include "forms/IndicatorBox.h"
#include "platform/SystemColours.h"

namespace {

// Builds a label record in the order Load reads it: text colour (always blue), background colour,
// five words (border, alignment, then face 1, weight 2 and italic 1), then the text. The default
// corners 10,20 to 110,40 give a 100 by 20 box.
std::vector<FormWord> LabelRecord(int border, int alignment, COLORREF background, const std::string& text,
                                  Rect corners = {10, 20, 110, 40})
{
    return RecordBuilder(FormObjectType::StatBox, 1, corners)
        .Colour(0x0000FF)
        .Colour(background)
        .Words({border, alignment, 1, 2, 1})
        .Text(text)
        .Finish();
}

TEST(LabelLoad, ReadsTextAndFieldsAndRejectsOthers)
{
    CxStatBox label;
    // The corners are given reversed, as 100,80 and 20,10. The checks below expect x1,y1,x2,y2 of
    // 20,10,100,80, so Load orders them when it reads them.
    ASSERT_TRUE(label.Load(LabelRecord(2, 1, 0x00FF00, "Volts", {100, 80, 20, 10}).data()));
    EXPECT_EQ(label.text, "Volts");
    EXPECT_EQ(label.CaptionText(), "Volts");
    EXPECT_EQ((std::vector<double>{label.x1, label.y1, label.x2, label.y2}), (std::vector<double>{20, 10, 100, 80}));
    EXPECT_EQ(label.textColour, 0x0000FFu);
    EXPECT_EQ(label.backgroundColour, 0x00FF00u);
    EXPECT_EQ((std::vector<int>{label.borderStyle, label.alignment, label.faceIndex, label.weightIndex, label.italic}),
              (std::vector<int>{2, 1, 1, 2, 1}));

    // Three records that Load must refuse, leaving loaded at 0. The first is built with the extra
    // builder arguments 0 and 3. The second puts a length word of -1 where the text would go.
    auto threePoints = RecordBuilder(FormObjectType::StatBox, 0, {0, 0, 9, 9}, 0, 3)
                           .Colour(0).Colour(0).Words({0, 0, 0, 0, 0}).Text("x").Finish();
    auto negativeLength = RecordBuilder(FormObjectType::StatBox, 0, {0, 0, 9, 9})
                              .Colour(0).Colour(0).Words({0, 0, 0, 0, 0, -1}).Finish();
    auto textPastEnd = LabelRecord(0, 0, 0, "abc");
    // Drops the last word, then rewrites the first word to the new size. The record stays
    // consistent in size while its text runs past the end.
    textPastEnd.resize(textPastEnd.size() - 1);
    textPastEnd[0] = static_cast<FormWord>(textPastEnd.size());
    for (const auto* record : {&threePoints, &negativeLength, &textPastEnd}) {
        CxStatBox other;
        EXPECT_FALSE(other.Load(record->data()));
        EXPECT_EQ(other.loaded, 0);
    }
}

TEST(LabelDraw, FillEdgeAndOneMarginAlignment)
{
    // The brush string expected for boxes filled with the system button face, in the same
    // six-hex-digit form the recording context logs.
    char face[32];
    std::snprintf(face, sizeof face, "SelectBrush Solid,%06X", GetSysColor(SysColour::ButtonFace));
    struct Case {
        int border, alignment;
        COLORREF background;
        std::string brush;  // empty: no fill
        bool edge;
        int textX;
    } cases[] = {
        {0, 0, 0x123456, "SelectBrush Solid,123456", true, 12},
        {1, 1, 0x123456, face, true, 52},
        {3, 2, 0xC0C0C0, face, true, 92},  // right: one margin
        {4, 0, 0x123456, "", false, 12},
        {5, 0, 0x123456, "", false, 12},  // unlike a text box: no fill either
    };
    // Border 0 fills with the record's background; borders 1 and 3 fill with button face even when
    // the background is set; 4 and 5 draw neither fill nor edge. The text x values fit a 16-pixel
    // "AB": left is 10+2=12, centre is 10+(100-16)/2=52, right is 110-2-16=92. The text y is
    // 20+2=22.
    for (const Case& c : cases) {
        CxStatBox label;
        LoadOrFail(label, LabelRecord(c.border, c.alignment, c.background, "AB"));
        RecordingDC dc;
        FormTransform t;
        ASSERT_TRUE(label.Draw(&dc, &t));
        if (c.brush.empty()) {
            EXPECT_TRUE(dc.Calls("Rectangle").empty()) << c.border;
        } else {
            EXPECT_EQ(dc.Calls("SelectBrush").front(), c.brush) << c.border;
            EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 10,20,110,40"}));
        }
        EXPECT_EQ(dc.Calls("DrawEdge").size(), c.edge ? 1u : 0u) << c.border;
        EXPECT_EQ(dc.Calls("ExtTextOut"),
                  (std::vector<std::string>{"ExtTextOut " + std::to_string(c.textX) + ",22 4 10,20,110,40 AB"}));
        // A default FormTransform maps form units one to one, so the remembered pixel box equals
        // the record's corners.
        EXPECT_EQ(label.lastPixelBox, (Rect{10, 20, 110, 40}));
    }
}

TEST(LabelDraw, ColourInvisibilityAndMissingTransform)
{
    CxStatBox label;
    LoadOrFail(label, LabelRecord(0, 0, 0x123456, "AB"));
    // SetColor replaces the record's blue text colour for the next draw.
    label.SetColor(0x00AA00);
    RecordingDC dc;
    FormTransform t;
    ASSERT_TRUE(label.Draw(&dc, &t));
    EXPECT_EQ(dc.Calls("SetTextColor"), (std::vector<std::string>{"SetTextColor 00AA00"}));

    label.visible = 0;
    dc.Clear();
    // A hidden label returns true before touching the context or transform, so even null pointers
    // are accepted and nothing is logged.
    EXPECT_TRUE(label.Draw(nullptr, nullptr));
    EXPECT_TRUE(label.Draw(&dc, &t));
    EXPECT_TRUE(dc.log.empty());

    // Without a transform the label stays in the box of its last draw.
    label.visible = 1;
    ASSERT_TRUE(label.Draw(&dc, nullptr));
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 10,20,110,40"}));
}

} // namespace
