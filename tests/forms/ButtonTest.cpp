// Buttons: record loading, the painted face of push buttons and the printed
// check marks through the recording device context, and on an off-screen
// window the controls: notifications by id, radio groups, check states,
// hiding and disabling.
#include <gtest/gtest.h>

#include "FormControlTestSupport.h"
#include "forms/Button.h"
#include "platform/ControlOptions.h"
#include "platform/SystemColours.h"
#include "platform/UiTestDriver.h"

namespace {

// Builds a button record with the background colour ahead of the text colour, then the words kind,
// edge, 0, 1, alignment and flags, then the caption; the fourth value passed to RecordBuilder
// comes back as the key (1 in the load test).
std::vector<FormWord> ButtonRecord(int index, int kind, Rect box, const std::string& caption = "Run", int edge = 2,
                                   int alignment = 1, int flags = 0, COLORREF background = 0x00FFFF,
                                   COLORREF text = 0x000080)
{
    return RecordBuilder(FormObjectType::Button, index, box, 1)
        .Colour(background)
        .Colour(text)
        .Words({kind, edge, 0, 1, alignment, flags})
        .Text(caption)
        .Finish();
}

// Formats the system button-face colour as six upper-case hex digits, the form in which
// RecordingDC logs SetBkColor, so it can be compared with the log entries.
std::string FaceBrushHex()
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", GetSysColor(SysColour::ButtonFace));
    return buf;
}

// Flag bit 0 sets italic. Bit 1 sets parentColours and replaces the record's background (0x00FFFF)
// with the system button face. The text colour is unaffected in all four combinations.
TEST(ButtonLoad, WordOrderFlagsAndParentColours)
{
    struct Case {
        int flags;
        int italic, parentColours;
        COLORREF background;
    } cases[] = {
        {0, 0, 0, 0x00FFFF},
        {1, 1, 0, 0x00FFFF},
        {2, 0, 1, GetSysColor(SysColour::ButtonFace)},
        {3, 1, 1, GetSysColor(SysColour::ButtonFace)},
    };
    for (const Case& c : cases) {
        CxButton b;
        ASSERT_TRUE(b.Load(ButtonRecord(4, 3, {90, 50, 10, 20}, "A~1", 1, 2, c.flags).data()));
        EXPECT_EQ(b.italic, c.italic);
        EXPECT_EQ(b.parentColours, c.parentColours);
        EXPECT_EQ(b.backgroundColour, c.background) << "background comes before the text colour";
        EXPECT_EQ(b.textColour, 0x000080u);
        // The weight index is the fixed 1 that ButtonRecord writes as the fourth word; the key is
        // the 1 passed to RecordBuilder.
        EXPECT_EQ((std::vector<int>{b.kind, b.edgeStyle, b.weightIndex, b.alignment, b.index, b.key}),
                  (std::vector<int>{3, 1, 1, 2, 4, 1}));
        EXPECT_EQ(b.caption, "A~1");
        EXPECT_EQ((std::vector<double>{b.x1, b.y1, b.x2, b.y2}), (std::vector<double>{10, 20, 90, 50}));
    }
    auto wrongType = ButtonRecord(0, 0, {0, 0, 9, 9});
    // Word 1 of a record holds the type code, so an edit-box code there must make a button refuse
    // the record.
    wrongType[1] = TypeCode(FormObjectType::EditBox);
    auto shortRecord = ButtonRecord(0, 0, {0, 0, 9, 9});
    // Word 0 is the record length. Setting it to 15 keeps it consistent with the truncated vector,
    // so the refusal comes from the record being too short, not from a length mismatch.
    shortRecord.resize(15);
    shortRecord[0] = 15;
    for (const auto* r : {&wrongType, &shortRecord}) {
        CxButton b;
        EXPECT_FALSE(b.Load(r->data()));
        EXPECT_EQ(b.loaded, 0);
    }
}

TEST(ButtonFace, EdgeAlignmentPressAndMarkedCaptions)
{
    // Face 0,0,100,40: d = 5, clip 3,3,97,37; main font 16, small 12.
    struct Case {
        std::string caption;
        int edge, alignment;
        bool pressed;
        std::vector<std::string> expected;  // DrawEdge and ExtTextOut calls
    } cases[] = {
        {"OK", 2, 0, false, {"DrawEdge 0,0,100,40 Raised 15", "ExtTextOut 5,5 6 3,3,97,37 OK"}},
        {"OK", 0, 1, false, {"DrawEdge 0,0,100,40 Bump 15", "ExtTextOut 50,5 6 3,3,97,37 OK"}},
        {"OK", 1, 2, false, {"DrawEdge 0,0,100,40 Etched 15", "ExtTextOut 95,5 6 3,3,97,37 OK"}},
        {"OK", 7, 0, false, {"ExtTextOut 5,5 6 3,3,97,37 OK"}},
        {"OK", 2, 0, true, {"DrawEdge 0,0,100,40 Sunken 15", "ExtTextOut 7,7 6 3,3,97,37 OK"}},
        {"~2", 7, 0, false, {"ExtTextOut 5,5 6 3,3,97,37 ~2"}},
        // Split pair centred at x0 = 3 + (94 - 8 + 8) / 2 = 50, d = 34 / 32 = 1.
        {"A~2", 7, 0, false, {"ExtTextOut 49,5 6 3,3,50,37 A", "ExtTextOut 51,13 6 50,3,97,37 2"}},
        {"A^2", 7, 2, false, {"ExtTextOut 49,5 6 3,3,50,37 A", "ExtTextOut 51,1 6 50,3,97,37 2"}},
        {"A~2^3", 7, 0, false, {"ExtTextOut 41,5 6 3,3,42,37 A", "ExtTextOut 43,13 6 42,3,97,37 2^3"}},
        {"A^2", 7, 0, true, {"DrawEdge 0,0,100,40 Sunken 15", "ExtTextOut 49,7 6 3,3,50,37 A", "ExtTextOut 51,3 6 50,3,97,37 2"}},
    };
    for (const Case& c : cases) {
        CxButton b;
        LoadOrFail(b, ButtonRecord(0, kPushButton, {0, 0, 100, 40}, c.caption, c.edge, c.alignment));
        // The height is set directly, so PaintFace uses 16 without the scaling that Draw would
        // apply; the small script font is then 12.
        b.mainFontHeight = 16;
        RecordingDC dc;
        dc.SelectFont(FontSpec{"Arial", 16});
        // The font is selected before Clear, so the log starts empty while character widths still
        // follow the 16-high Arial (8 wide).
        dc.Clear();
        b.PaintFace(dc, {0, 0, 100, 40}, c.pressed);
        std::vector<std::string> calls = dc.Calls("DrawEdge");
        for (const auto& t : dc.Calls("ExtTextOut"))
            calls.push_back(t);
        EXPECT_EQ(calls, c.expected) << c.caption << " edge " << c.edge;
        // Only split captions reach here ("A~2", right-aligned "A^2", "A~2^3"). These are the
        // cases where the small font must have been derived. The table shows that a split pair is
        // centred on the clip split, whatever the alignment: 0 and 2 both give 49 and 51.
        if (c.expected.size() == 2 && c.caption.size() > 2) {
            EXPECT_EQ(b.smallFontHeight, 12);
        }
    }
}

TEST(ButtonPrint, CheckMarksStandWhereTheScreenHasThemScaledWithTheFont)
{
    // Printed at font scale 2, the box (10, 20)-(110, 60) is the screen's
    // 50 x 20 box doubled: mark and label stand where the platform's own
    // button of that box puts them, doubled; the inner mark is inset by 8;
    // the label has no background of its own. Without a window the stored
    // check state counts.
    struct Case {
        int kind, check;
        const char* shape;
        int shapes;
    } cases[] = {
        {kCheckBox, 0, "Rectangle", 1},
        {kCheckBox, 1, "Rectangle", 2},
        {kRadioButton, 1, "Ellipse", 2},
    };
    for (const Case& c : cases) {
        CxButton b;
        LoadOrFail(b, ButtonRecord(0, c.kind, {10, 20, 110, 60}, "Cap"));
        // There is no window in this test, so the stored check state is what the painter reads.
        b.checkState = c.check;
        FontSpec screenFont = b.mainFont;
        // Printing at font scale 2 doubles the font, so halving it gives the screen font that the
        // platform layout for the 50 x 20 box expects.
        screenFont.height /= 2;
        const CheckMarkLayout screen = CheckMarkLayoutOf(c.kind != kCheckBox, 50, 20, screenFont);
        // Maps a screen-layout rectangle, relative to the box origin, into print space. For
        // example, a mark at 2,3 to 14,15 becomes 14,26 to 38,50.
        const auto doubled = [](const Rect& r) {
            return Rect{10 + 2 * r.left, 20 + 2 * r.top, 10 + 2 * r.right, 20 + 2 * r.bottom};
        };
        const Rect mark = doubled(screen.mark);
        const Rect label = doubled(screen.label);
        auto corners = [](const Rect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom);
        };
        // Every case draws the outer mark. A checked state adds the same shape shrunk by 8 on each
        // side as the inner mark.
        std::vector<std::string> shapes{c.shape + (" " + corners(mark))};
        if (c.shapes == 2)
            shapes.push_back(c.shape + (" " + corners(mark.Deflated(8))));
        RecordingDC dc(Size{1000, 1000}, true);
        FormTransform t;
        t.printing = 1;
        t.fontScale = 2;
        if (c.kind == kCheckBox)
            b.PaintCheckBox(dc, t, {10, 20, 110, 60});
        else
            b.PaintRadioButton(dc, t, {10, 20, 110, 60});
        EXPECT_EQ(dc.Calls(c.shape), shapes);
        const std::string text =
            "ExtTextOut " + std::to_string(label.left) + "," + std::to_string(20 + 2 * screen.labelTop) + " 4 ";
        EXPECT_EQ(dc.Calls("ExtTextOut"), std::vector<std::string>{text + corners(label) + " Cap"});
        EXPECT_EQ(dc.Calls("SetBkMode").front(), "SetBkMode Transparent");
    }
}

class ButtonWindow : public ::testing::Test {
protected:
    // Each button lives in its own heap block, so the reference returned here stays valid when
    // later Add calls grow the vector.
    CxButton& Add(int index, int kind, Rect box, int edge = 2)
    {
        auto b = std::make_unique<CxButton>();
        EXPECT_TRUE(b->Load(ButtonRecord(index, kind, box, "B" + std::to_string(index), edge).data()));
        b->parent = win.window.get();
        EXPECT_TRUE(b->CreateControl());
        buttons.push_back(std::move(b));
        return *buttons.back();
    }
    Control& ControlOf(const CxButton& b) { return *b.ButtonControl().Get(); }
    // Draws onto the fixture's recording DC with an identity transform. Drawing is what places,
    // shows, hides or disables the window control.
    bool Draw(CxButton& b)
    {
        FormTransform t;
        return b.Draw(&dc, &t);
    }

    // Take returns the notifications gathered since the last call, which the tests also use to
    // drain them.
    NotifyingWindow win;
    RecordingDC dc;
    std::vector<std::unique_ptr<CxButton>> buttons;
};

// A kRadioGroupStart button opens a new radio group. a1 and a2 form one group, b1 and b2 another,
// and the check box belongs to neither.
TEST_F(ButtonWindow, ClicksNotifyByIdAndRadioGroupsStayApart)
{
    CxButton& push = Add(0, kPushButton, {10, 10, 90, 40});
    CxButton& a1 = Add(1, kRadioGroupStart, {10, 50, 90, 70});
    CxButton& a2 = Add(2, kRadioButton, {10, 80, 90, 100});
    CxButton& b1 = Add(3, kRadioGroupStart, {100, 50, 190, 70});
    CxButton& b2 = Add(4, kRadioButton, {100, 80, 190, 100});
    CxButton& check = Add(5, kCheckBox, {200, 50, 290, 70});
    for (auto& b : buttons)
        ASSERT_TRUE(Draw(*b));
    // Discards whatever creating and drawing the controls may have notified, so each step sees
    // only its own click.
    win.Take();

    struct Step {
        CxButton* clicked;
        std::vector<int> checks;  // a1 a2 b1 b2 check, collected after the click
    } steps[] = {
        {&a2, {0, 1, 0, 0, 0}},
        {&b1, {0, 1, 1, 0, 0}},  // the other group keeps its choice
        {&a1, {1, 0, 1, 0, 0}},
        {&check, {1, 0, 1, 0, 1}},
        {&push, {1, 0, 1, 0, 1}},
    };
    for (const Step& s : steps) {
        ClickControl(ControlOf(*s.clicked));
        // Each click yields exactly one Clicked notification, with id 1024 plus the button's
        // index.
        EXPECT_EQ(win.Take(), (std::vector<std::pair<int, Notification>>{{1024 + s.clicked->index, Notification::Clicked}}));
        std::vector<int> checks;
        for (CxButton* b : {&a1, &a2, &b1, &b2, &check}) {
            // The stored state only follows the control after CollectCheckState, so it is
            // collected before it is read.
            b->CollectCheckState();
            checks.push_back(b->GetCheckState());
        }
        EXPECT_EQ(checks, s.checks) << "after clicking button " << s.clicked->index;
    }

    // States set by code show at the next draw and notify nothing.
    b2.StoreCheckState(1);
    b1.StoreCheckState(0);
    check.StoreCheckState(0);
    for (CxButton* b : {&b1, &b2, &check})
        ASSERT_TRUE(Draw(*b));
    EXPECT_TRUE(win.Take().empty());
    EXPECT_EQ((std::vector<int>{ControlOf(a1).GetCheck(), ControlOf(b1).GetCheck(), ControlOf(b2).GetCheck(),
                                ControlOf(check).GetCheck()}),
              (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(ButtonWindow, HiddenButtonsCollapseAndDisabledOnesGrey)
{
    CxButton& b = Add(0, kPushButton, {10, 10, 90, 40});
    ASSERT_TRUE(Draw(b));
    EXPECT_EQ(ControlOf(b).Geometry(), (Rect{10, 10, 90, 40}));

    // With visible 0, Draw still succeeds. It collapses the control to zero width and also
    // disables and hides it, which is why the later click notifies nothing.
    b.visible = 0;
    EXPECT_TRUE(Draw(b));
    EXPECT_EQ(ControlOf(b).Geometry().Width(), 0);
    EXPECT_FALSE(ControlOf(b).IsEnabled());
    EXPECT_FALSE(ControlOf(b).IsVisible());
    ClickControl(ControlOf(b));
    EXPECT_TRUE(win.Take().empty()) << "a hidden button cannot be pressed";

    b.visible = 1;
    // Disabled but visible: the geometry comes back and CtlColor answers the face colour, with
    // grey text (808080) on the face background.
    b.enabled = 0;
    ASSERT_TRUE(Draw(b));
    EXPECT_EQ(ControlOf(b).Geometry(), (Rect{10, 10, 90, 40}));
    EXPECT_TRUE(ControlOf(b).IsVisible());
    EXPECT_FALSE(ControlOf(b).IsEnabled());
    RecordingDC colours;
    EXPECT_EQ(b.CtlColor(colours), GetSysColor(SysColour::ButtonFace));
    EXPECT_EQ(colours.log, (std::vector<std::string>{"SetTextColor 808080", "SetBkColor " + FaceBrushHex()}));

    b.enabled = 1;
    ASSERT_TRUE(Draw(b));
    EXPECT_TRUE(ControlOf(b).IsEnabled());
}

// At scaleY 2 the 40-high face is 80 pixels tall. Edge style 3 gives a 64-pixel font and styles 2
// and 0 give 56. The index grows so that every control gets its own id.
TEST_F(ButtonWindow, FontHeightFollowsTheEdgeStyle)
{
    struct Case {
        int edge, height;
    } cases[] = {{3, 64}, {2, 56}, {0, 56}};
    int index = 0;
    for (const Case& c : cases) {
        CxButton& b = Add(index++, kPushButton, {0, 0, 50, 40}, c.edge);
        FormTransform t;
        t.scaleY = 2;
        ASSERT_TRUE(b.Draw(&dc, &t));
        EXPECT_EQ(b.mainFontHeight, c.height);
        EXPECT_EQ(b.mainFont.height, c.height);
    }
}

TEST_F(ButtonWindow, PrintingPaintsTheFaceAndWithoutControlNothing)
{
    // The control is created but never drawn on screen, so it keeps the geometry it was created
    // with (1,1 to 2,2).
    CxButton& b = Add(0, kPushButton, {10, 10, 90, 40});
    RecordingDC printer(Size{1000, 1000}, true);
    FormTransform t;
    t.printing = 1;
    ASSERT_TRUE(b.Draw(&printer, &t));
    // With printing set, Draw paints the face itself at the logical box (scale 1, offset 0)
    // instead of moving the control.
    EXPECT_EQ(printer.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 10,10,90,40"}));
    EXPECT_EQ(printer.Calls("DrawEdge"), (std::vector<std::string>{"DrawEdge 10,10,90,40 Raised 15"}));
    EXPECT_EQ(ControlOf(b).Geometry(), (Rect{1, 1, 2, 2})) << "printing leaves the control where it was";

    CxButton loose;
    LoadOrFail(loose, ButtonRecord(9, kPushButton, {0, 0, 9, 9}));
    // Without a parent there is no window for CreateControl, and Draw then fails as well.
    EXPECT_FALSE(loose.CreateControl()) << "no window to put it on";
    EXPECT_FALSE(loose.Draw(&printer, &t));
}

} // namespace
