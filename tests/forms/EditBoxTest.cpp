// Edit boxes: record options, the derived style, and on an off-screen
// window the control: CR LF text, the line and selection requests of the
// output services, notifications, options, drawing and printing, calls from
// another thread and a window that is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FormControlTestSupport.h"
#include "forms/EditBox.h"
#include "platform/ControlOptions.h"
#include "platform/SystemColours.h"
#include "platform/UiTestDriver.h"

namespace {

// Builds an edit-box record: two colours (black, then the background), six words of which the
// first is the border, and then any optional words. Load reads only as many optional words as the
// record holds.
std::vector<FormWord> EditRecord(int index, Rect box, std::initializer_list<int> options = {}, int border = 3,
                                 COLORREF background = 0xFFFFFF)
{
    RecordBuilder r(FormObjectType::EditBox, index, box);
    r.Colour(0x000000).Colour(background).Words({border, 0, 0, 1, 2, 0});
    r.Words(options);
    return r.Finish();
}

TEST(EditBoxLoad, OptionalWordsAndButtonFace)
{
    // Each case gives a record and the seven option values it must load to, in the order named
    // below, plus the background that results.
    struct Case {
        std::vector<FormWord> record;
        std::vector<int> options;  // max length, lines, h, v, bars, upper, keep
        COLORREF background;
    } cases[] = {
        {EditRecord(0, {0, 0, 9, 9}), {0, 1, 0, 0, 0, 0, 0}, 0xFFFFFF},
        {EditRecord(0, {0, 0, 9, 9}, {12, 3, 1}), {12, 3, 1, 0, 0, 0, 0}, 0xFFFFFF},
        {EditRecord(0, {0, 0, 9, 9}, {5, 2, 1, 1, 1, 1, 1}), {5, 2, 1, 1, 1, 1, 1}, 0xFFFFFF},
        {EditRecord(0, {0, 0, 9, 9}, {}, 1, 0x123456), {0, 1, 0, 0, 0, 0, 0}, GetSysColor(SysColour::ButtonFace)},
        {EditRecord(0, {0, 0, 9, 9}, {}, 0, 0xC0C0C0), {0, 1, 0, 0, 0, 0, 0}, GetSysColor(SysColour::ButtonFace)},
    };
    for (const Case& c : cases) {
        CxEditBox box;
        ASSERT_TRUE(box.Load(c.record.data()));
        EXPECT_EQ((std::vector<int>{box.maxLength, box.lines, box.autoHScroll, box.autoVScroll, box.showScrollBars,
                                    box.upperCase, box.keepSelection}),
                  c.options)
            << "record length " << c.record.size();
        EXPECT_EQ(box.backgroundColour, c.background);
        EXPECT_EQ(box.currentBackground, c.background);
        // Every loaded box gets the face name "Times" and weight 700, whatever its record holds.
        EXPECT_EQ(box.fontFaceName, "Times");
        EXPECT_EQ(box.weight, 700);
    }
    auto wrong = EditRecord(0, {0, 0, 9, 9});
    // Word 4 is set to 3 points, which makes Load refuse the record.
    wrong[4] = 3;  // three points
    CxEditBox box;
    EXPECT_FALSE(box.Load(wrong.data()));
}

// DeriveEditStyle reads the fields as they stand, so the cases set them directly, without a
// record.
TEST(EditBoxStyle, DerivedFromTheOptionsAsTheyStand)
{
    struct Case {
        int alignment, lines, h, v, upper, keep;
        unsigned style;
    } cases[] = {
        {0, 1, 0, 0, 0, 0, ES_LEFT},
        {1, 1, 1, 0, 1, 0, ES_CENTER | ES_AUTOHSCROLL | ES_UPPERCASE},
        {2, 3, 1, 1, 0, 1, ES_RIGHT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL},
        {7, 2, 0, 0, 0, 0, ES_MULTILINE | ES_WANTRETURN},
    };
    // Alignment 0, 1 and 2 give left, centre and right. The unknown alignment 7 adds no alignment
    // bit. More than one line adds ES_MULTILINE and ES_WANTRETURN, and each remaining option adds
    // its own flag.
    for (const Case& c : cases) {
        CxEditBox box;
        box.alignment = c.alignment;
        box.lines = c.lines;
        box.autoHScroll = c.h;
        box.autoVScroll = c.v;
        box.upperCase = c.upper;
        box.keepSelection = c.keep;
        EXPECT_EQ(box.DeriveEditStyle(), c.style) << "alignment " << c.alignment;
    }
}

class EditWindow : public ::testing::Test {
protected:
    // With create false the box is loaded but has no control yet, so a test can change fields
    // before calling CreateControl itself.
    CxEditBox& Add(int index, Rect box, std::initializer_list<int> options = {}, bool create = true)
    {
        auto e = std::make_unique<CxEditBox>();
        EXPECT_TRUE(e->Load(EditRecord(index, box, options).data()));
        e->parent = win.window.get();
        if (create) {
            EXPECT_TRUE(e->CreateControl());
        }
        boxes.push_back(std::move(e));
        return *boxes.back();
    }
    // A 300 by 90 pane with options {0, 3, 1, 1, 1}: no length limit, three lines, both automatic
    // scrolls and scroll bars.
    CxEditBox& Pane(int index = 0) { return Add(index, {0, 0, 300, 90}, {0, 3, 1, 1, 1}); }

    NotifyingWindow win;
    RecordingDC dc;
    FormTransform transform;
    std::vector<std::unique_ptr<CxEditBox>> boxes;
};

TEST_F(EditWindow, CrLfTextAndLineRequests)
{
    CxEditBox& pane = Pane();
    const std::string text = "A=1\r\nB=2\r\nWRITE A\r\n";
    pane.SetText(text);
    EXPECT_EQ(pane.GetText(), text) << "CR LF in, CR LF out";
    // Three lines that each end in CR LF give 4 lines, because the empty line after the last break
    // counts.
    EXPECT_EQ(pane.GetLineCount(), 4);
    struct Case {
        int line, index;
    } starts[] = {{0, 0}, {1, 5}, {2, 10}, {3, 19}, {4, -1}};
    for (const Case& c : starts)
        EXPECT_EQ(pane.LineIndex(c.line), c.index) << "line " << c.line;
    struct CharCase {
        int position, line;
    } lines[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {12, 2}, {19, 3}, {500, 3}};
    for (const CharCase& c : lines)
        EXPECT_EQ(pane.LineFromChar(c.position), c.line) << "position " << c.position;

    // The failing line 2 selected with its line break, as an error report does.
    int start = -9, end = -9;
    pane.SetSelection(pane.LineIndex(1), pane.LineIndex(2));
    pane.ScrollCaret();
    pane.GetSelection(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    // An argument of -1 stands for the caret's line in both LineFromChar and LineIndex.
    EXPECT_EQ(pane.LineFromChar(-1), 1) << "the caret's line is the selection's first";
    EXPECT_EQ(pane.LineIndex(-1), 5);
    // The last line runs to the end of the text.
    pane.SetSelection(pane.LineIndex(2), pane.LineIndex(4));
    pane.GetSelection(start, end);
    EXPECT_EQ(start, 10);
    // LineIndex(4) is -1, and the selection then ends at 19, the length of the whole text.
    EXPECT_EQ(end, 19);
    pane.SetSelection(12, 12);
    EXPECT_EQ(pane.GetCaretCharIndex(), (2 << 16) | 12);

    // A null text clears the box and leaves one empty line.
    pane.SetText(nullptr);
    EXPECT_EQ(pane.GetText(), "");
    EXPECT_EQ(pane.GetLineCount(), 1);
}

TEST_F(EditWindow, ScrollingByLinesAndAppendingAtTheEnd)
{
    CxEditBox& pane = Pane();
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    pane.SetText(text);
    ASSERT_TRUE(pane.Draw(&dc, &transform));
    // Draw sizes the control and the pending events let it settle. Without them the scroll
    // position measured below would not be reliable.
    ProcessPendingEvents();
    const int n = pane.GetLineCount();
    // The 60 lines plus the empty last one give 61 lines. Scrolling down by the whole count and
    // back by one leaves the view at the end.
    pane.LineScroll(n);
    pane.LineScroll(-1);
    const int first = EditFirstVisibleLine(*pane.GetControl());
    EXPECT_GT(first, 40) << "the pane shows its end";

    pane.SetSelection(0, 4);
    // AppendAtEnd adds the text without moving the user's selection of 0 to 4.
    pane.AppendAtEnd("tail\r\n");
    int start = 0, end = 0;
    pane.GetSelection(start, end);
    EXPECT_EQ(end, 4) << "the user's selection stays";
    EXPECT_EQ(pane.GetText(), text + "tail\r\n");
}

TEST_F(EditWindow, ManyAppendsRepaintThePaneOncePerPauseNotPerText)
{
    CxEditBox& pane = Pane();
    ASSERT_TRUE(pane.Draw(&dc, &transform));
    // Lets the pane's first paint finish, so that it is not counted with the appends.
    ProcessEventsFor(50);
    // As a run's output arrives: one text per turn of the event loop.
    const int texts = 300;
    // The time is measured so that the paint limit below grows with how slowly the machine ran.
    const auto start = std::chrono::steady_clock::now();
    const int paints = CountPaints(*pane.GetControl(), [&] {
        for (int i = 0; i < texts; ++i) {
            pane.AppendAtEnd("line " + std::to_string(i) + "\r\n");
            ProcessPendingEvents();
        }
    });
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // A repaint at most every 40 ms (two more for the edges), however slowly
    // the machine went.
    EXPECT_LE(paints, 2 + 2 * static_cast<int>(elapsed.count() / 40)) << "in " << elapsed.count() << " ms";
    // 300 texts must give fewer than 100 paints. For example, 400 ms allows at most 2 + 20 = 22.
    EXPECT_LT(paints, texts / 3);
    // A text is drawn once its pause ends.
    EXPECT_GT(CountPaints(*pane.GetControl(), [&] {
        // The last text is shown within 150 ms even though no further text follows it.
        pane.AppendAtEnd("last\r\n");
        ProcessEventsFor(150);
    }),
              0);
    // 300 lines plus "last" gives 301, and the empty line after the final break makes 302.
    EXPECT_EQ(pane.GetLineCount(), texts + 2);
}

TEST_F(EditWindow, NotificationsAndUndoableInsertion)
{
    CxEditBox& pane = Pane(0);
    CxEditBox& field = Add(1, {0, 100, 100, 120});
    win.Take();

    pane.SetText("x\r\n");
    // A one-line field set by code does notify, with its id of 1024 + 1 = 1025.
    EXPECT_TRUE(win.Take().empty()) << "a pane set by code does not notify";
    field.SetText("12");
    EXPECT_EQ(win.Take(), (std::vector<std::pair<int, Notification>>{{1025, Notification::EditChange}}))
        << "a one-line field does";

    TypeText(*pane.GetControl(), "Q");
    const auto typed = win.Take();
    ASSERT_FALSE(typed.empty());
    // Typing in the pane notifies with its id, 1024, as the first event.
    EXPECT_EQ(typed.front(), (std::pair<int, Notification>{1024, Notification::EditChange}));

    // A name inserted at the caret replaces the selection and can be undone.
    pane.SetText("A=\r\n");
    // AppendText inserts at the caret, here position 2, and not at the end as AppendAtEnd does. It
    // goes through the control's own editing, so it notifies and can be undone.
    pane.SetSelection(2, 2);
    pane.AppendText("PI");
    EXPECT_EQ(pane.GetText(), "A=PI\r\n");
    EXPECT_FALSE(win.Take().empty()) << "an insertion is a change like typing";
    pane.Undo();
    EXPECT_EQ(pane.GetText(), "A=\r\n");
}

TEST_F(EditWindow, OneLineOptionsReachTheControl)
{
    // The first optional word is the length limit: with a limit of 2, typing "12345" keeps only
    // "12".
    CxEditBox& limited = Add(0, {0, 0, 100, 20}, {2});
    // The sixth optional word turns on capitals, so the lower-case letters typed are stored
    // upper-case.
    CxEditBox& upper = Add(1, {0, 30, 100, 50}, {0, 1, 0, 0, 0, 1});
    TypeText(*limited.GetControl(), "12345");
    EXPECT_EQ(limited.GetText(), "12");
    TypeText(*upper.GetControl(), "pi*2");
    EXPECT_EQ(upper.GetText(), "PI*2");

    CxEditBox& editor = Add(2, {0, 60, 300, 150}, {0, 3, 1, 1}, false);
    editor.keepSelection = 1;  // set by the host between loading and creating
    // CreateControl derives editStyle from the fields as they are at that moment, so the
    // keepSelection set after loading still shows as ES_NOHIDESEL.
    ASSERT_TRUE(editor.CreateControl());
    EXPECT_TRUE(editor.editStyle & ES_NOHIDESEL);
    EXPECT_TRUE(editor.editStyle & ES_MULTILINE);
}

TEST_F(EditWindow, DrawPlacesTheControlInsideItsEdge)
{
    CxEditBox& pane = Pane();
    ASSERT_TRUE(pane.Draw(&dc, &transform));
    EXPECT_EQ(pane.fontHeight, 26) << "0.85 of the box height shared by 3 lines";
    EXPECT_EQ(pane.font.height, 26);
    EXPECT_EQ(dc.Calls("DrawEdge"), (std::vector<std::string>{"DrawEdge 0,0,300,90 Sunken 15"}));
    // The control is inset 2 pixels inside the drawn edge on each side, while lastPixelBox records
    // the whole box.
    EXPECT_EQ(pane.GetControl()->Geometry(), (Rect{2, 2, 298, 88}));
    EXPECT_EQ(pane.lastPixelBox, (Rect{0, 0, 300, 90}));

    pane.visible = 0;
    dc.Clear();
    EXPECT_TRUE(pane.Draw(&dc, &transform));
    // A hidden box draws no edge. It hides and disables its control, and showing it again enables
    // the control.
    EXPECT_TRUE(dc.Calls("DrawEdge").empty());
    EXPECT_FALSE(pane.GetControl()->IsVisible());
    EXPECT_FALSE(pane.GetControl()->IsEnabled());
    pane.visible = 1;
    ASSERT_TRUE(pane.Draw(&dc, &transform));
    EXPECT_TRUE(pane.GetControl()->IsVisible());
    EXPECT_TRUE(pane.GetControl()->IsEnabled());

    // Draw fails when either the transform or the device context is null.
    EXPECT_FALSE(pane.Draw(&dc, nullptr));
    EXPECT_FALSE(pane.Draw(nullptr, &transform));
}

TEST_F(EditWindow, PrintingDrawsTheControlsTextLineByLine)
{
    CxEditBox& pane = Pane();
    TypeText(*pane.GetControl(), "A=1");
    // The second line is added in the control directly, not through SetText. The print must
    // therefore read the control's text back into text before drawing it.
    pane.GetControl()->ReplaceSelection("\r\nB=2");
    RecordingDC printer(Size{1000, 1000}, true);
    FormTransform t;
    t.printing = 1;
    ASSERT_TRUE(pane.Draw(&printer, &t));
    EXPECT_EQ(pane.text, "A=1\r\nB=2") << "refreshed from the control";
    // The printout frames the inner box with a rectangle and not with the screen's sunken edge.
    EXPECT_EQ(printer.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 2,2,298,88"}));
    std::vector<std::string> texts;
    // Keeps what follows the last space of each call, the text, and expects one call per line.
    for (const std::string& call : printer.Calls("ExtTextOut"))
        texts.push_back(call.substr(call.rfind(' ') + 1));
    EXPECT_EQ(texts, (std::vector<std::string>{"A=1", "B=2"}));
    EXPECT_EQ(pane.GetControl()->Geometry(), (Rect{1, 1, 2, 2})) << "printing does not move the control";
}

// A copy of the window shows a scrolled pane as its control does: from the
// line at the top of the view, moved left with the view and cut off at the
// box. A printout starts at the first line, at the box's left; unscrolled,
// copy and printout draw alike.
TEST_F(EditWindow, ACopyShowsThePaneAsScrolledAPrintoutFromTheTop)
{
    CxEditBox& pane = Pane();
    // Each line carries 60 extra characters, so the caret near a line's end can scroll the view
    // sideways.
    const auto line = [](int i) { return "L" + std::to_string(i) + std::string(60, 'x'); };
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += line(i) + "\r\n";
    pane.SetText(text);
    ASSERT_TRUE(pane.Draw(&dc, &transform));
    ProcessPendingEvents();
    // The caret near the end of line 12 scrolls the view down and sideways.
    const int caret = pane.LineIndex(13) - 4;
    pane.SetSelection(caret, caret);
    pane.ScrollCaret();
    const EditScrollPosition view = EditScrolledTo(*pane.GetControl());
    ASSERT_GT(view.topLine, 0);
    ASSERT_GT(view.left, 0);
    EXPECT_EQ(view.topLine, EditFirstVisibleLine(*pane.GetControl())) << "lines that do not wrap";

    FormTransform t;
    t.printing = 1;
    // Both device contexts are drawn with the printing transform, so Draw tells the window copy
    // from the printout only by the device context.
    RecordingDC copy;  // a bitmap's
    RecordingDC printer(Size{1000, 1000}, true);
    // Clears the target, draws the pane into it, and returns its first text call, or an empty
    // string when there is none.
    const auto firstText = [&](RecordingDC& target) {
        target.Clear();
        EXPECT_TRUE(pane.Draw(&target, &t));
        const std::vector<std::string> texts = target.Calls("ExtTextOut");
        return texts.empty() ? std::string() : texts.front();
    };
    // The inner box 2,2,298,88 holds three lines: margin 2.
    const Rect inner{2, 2, 298, 88};
    // Builds the expected call: x, the y of 4 (inner top 2 plus the margin 2), the clipping flag,
    // the clip box and the text.
    const auto textAt = [](int x, const Rect& box, const std::string& s) {
        return "ExtTextOut " + std::to_string(x) + ",4 " + std::to_string(ETO_CLIPPED) + " " +
               RecordingDC::Describe(box) + " " + s;
    };
    // The window copy starts at the view's top line, shifted left by view.left together with its
    // clip box, and is clipped to the inner box by one push and one pop.
    EXPECT_EQ(firstText(copy), textAt(4 - view.left, inner.Offset(-view.left, 0), line(view.topLine)));
    EXPECT_EQ(copy.Calls("PushClip"), std::vector<std::string>{"PushClip 2,2,298,88"});
    EXPECT_EQ(copy.Calls("PopClip").size(), 1u);
    EXPECT_EQ(firstText(printer), textAt(4, inner, line(0)));
    EXPECT_TRUE(printer.Calls("PushClip").empty());

    pane.SetSelection(0, 0);
    pane.ScrollCaret();
    ASSERT_EQ(EditScrolledTo(*pane.GetControl()).left, 0);
    EXPECT_EQ(firstText(copy), textAt(4, inner, line(0)));
    // Once the view is back at its start, the copy's log and the printout's log are the same.
    EXPECT_EQ(copy.log, printer.log);
}

TEST_F(EditWindow, AnotherThreadWaitsForItsRequests)
{
    CxEditBox& pane = Pane();
    std::string read;
    int count = 0;
    bool done = false;
    // The worker's requests are carried out only while the main thread runs the event loop, so
    // each call made on the worker waits for them.
    std::thread worker([&] {
        pane.SetText("one\r\ntwo\r\n");
        pane.AppendAtEnd("three\r\n");
        read = pane.GetText();
        count = pane.GetLineCount();
        done = true;
    });
    // Runs events in 1 ms steps until the worker is done, for up to 2000 steps.
    for (int i = 0; i < 2000 && !done; ++i)
        ProcessEventsFor(1);
    worker.join();
    EXPECT_EQ(read, "one\r\ntwo\r\nthree\r\n");
    // Three lines, plus the empty one after the final break, make 4.
    EXPECT_EQ(count, 4);
}

TEST_F(EditWindow, AWindowThatIsGoneLeavesTheStoredText)
{
    CxEditBox& pane = Pane();
    pane.SetText("kept");
    // Destroying the window destroys the control. The box then answers from its stored text, and
    // its line count of 1 is for "later".
    win.window.reset();
    EXPECT_EQ(pane.GetText(), "kept");
    pane.SetText("later");
    EXPECT_EQ(pane.GetText(), "later");
    EXPECT_EQ(pane.GetLineCount(), 1);
    EXPECT_FALSE(pane.Draw(&dc, &transform));
    // Draw fails and GetControl returns null once the window is gone.
    EXPECT_EQ(pane.GetControl(), nullptr);
}

} // namespace
