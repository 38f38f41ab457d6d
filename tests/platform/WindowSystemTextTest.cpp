// Text crosses between the program, whose strings hold UTF-8, and the window
// system character for character: in controls both ways, in drawing and
// measuring, in message boxes and on the clipboard. A multi-line edit gives
// back exactly the characters it holds, with CR LF only where its lines
// break.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/DrawnTextRecorder.h"
#include "platform/Image.h"
#include "platform/PlatformWindow.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"
#include "ShownWindowFixture.h"

namespace {

// Units and names engineers write: Ü, Ω (U+03A9), − (U+2212), µ, °, ö, ß.
const std::string kNamed = "\xC3\x9C" "berlast 5 \xCE\xA9, \xE2\x88\x92" "2 \xC2\xB5" "F, 90\xC2\xB0 Gr\xC3\xB6\xC3\x9F" "e";
constexpr int kNamedCharacters = 30;

const std::string kNoBreakSpace = "\xC2\xA0";       // U+00A0
const std::string kLineSeparator = "\xE2\x80\xA8";  // U+2028
const std::string kParagraphSeparator = "\xE2\x80\xA9";  // U+2029
const std::string kFrameStart = "\xEF\xB7\x90";          // U+FDD0
const std::string kFrameEnd = "\xEF\xB7\x91";            // U+FDD1

class WindowSystemText : public ShownWindowFixture<WindowEvents, 400, 300> {
protected:
    Control* Make(ControlKind kind, const std::string& text = "")
    {
        Control* c = window->CreateControl(kind, 1024 + ++lastId, text);
        c->SetGeometry({10, 10, 390, 120});
        return c;
    }

    int lastId = 0;
};

TEST_F(WindowSystemText, ControlsShowWhatTheyAreGivenAndGiveBackWhatTheyShow)
{
    const ControlKind kinds[] = {ControlKind::PushButton, ControlKind::CheckBox, ControlKind::RadioButton,
                                 ControlKind::Edit,       ControlKind::MultiLineEdit, ControlKind::Label};
    for (ControlKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        Control* c = Make(kind, kNamed);
        EXPECT_EQ(ShownText(*c), kNamed);
        EXPECT_EQ(c->Text(), kNamed);
        c->SetText("\xCE\xA9" + kNamed);
        EXPECT_EQ(ShownText(*c), "\xCE\xA9" + kNamed);
        EXPECT_EQ(c->Text(), "\xCE\xA9" + kNamed);
    }
    Control* list = Make(ControlKind::ComboList);
    list->AddString(kNamed);
    list->SetCurSel(0);
    EXPECT_EQ(ShownText(*list), kNamed);
    EXPECT_EQ(list->GetItemText(0), kNamed);
}

// Typed and pasted text comes back as it went in, in a one-line field and in
// a multi-line edit.
TEST_F(WindowSystemText, TypedAndPastedCharactersComeBackAsTyped)
{
    for (ControlKind kind : {ControlKind::Edit, ControlKind::MultiLineEdit}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Control* typed = Make(kind);
        typed->SetFocus();
        TypeText(*typed, kNamed);
        EXPECT_EQ(typed->Text(), kNamed);
        Control* pasted = Make(kind);
        pasted->SetFocus();
        PasteText(*pasted, kNamed);
        EXPECT_EQ(pasted->Text(), kNamed);
    }
}

// A multi-line edit is read line by line: a no-break space, a line or
// paragraph separator and a frame mark are characters of their line; CR LF
// comes only between lines, and positions count each character once. Set,
// pasted, typed, committed by an input method and copied, a separator or a
// frame mark stays itself (Qt's document alone would make it a line break),
// and so do the characters the edit holds in their place, U+FFF0 to U+FFF3,
// and U+10000 and U+10003, whose second UTF-16 units are what it holds for
// U+FFF0 and U+FFF3.
TEST_F(WindowSystemText, MultiLineEditGivesBackItsCharactersWithLineBreaksOnlyBetweenLines)
{
    const struct {
        const char* name;
        std::string given;
        std::string read;
        int lines;
        int secondLineStart;  // in the CR LF text, one per UTF-16 unit
        int end;
    } cases[] = {
        {"no-break space", "X = 5" + kNoBreakSpace + "+ 1\r\nY", "X = 5" + kNoBreakSpace + "+ 1\r\nY", 2, 11, 12},
        {"line separator", "// a" + kLineSeparator + "b\r\nc", "// a" + kLineSeparator + "b\r\nc", 2, 8, 9},
        {"paragraph separator", "// a" + kParagraphSeparator + "b\r\nc", "// a" + kParagraphSeparator + "b\r\nc", 2, 8,
         9},
        {"frame start", "// a" + kFrameStart + "b\r\nc", "// a" + kFrameStart + "b\r\nc", 2, 8, 9},
        {"frame end", "// a" + kFrameEnd + "b\r\nc", "// a" + kFrameEnd + "b\r\nc", 2, 8, 9},
        {"all three in a row", kFrameEnd + kParagraphSeparator + kFrameStart + "\r\n",
         kFrameEnd + kParagraphSeparator + kFrameStart + "\r\n", 2, 5, 5},
        {"U+FFF0 to U+FFF2", "\xEF\xBF\xB0\xEF\xBF\xB1\xEF\xBF\xB2\r\n" + kParagraphSeparator,
         "\xEF\xBF\xB0\xEF\xBF\xB1\xEF\xBF\xB2\r\n" + kParagraphSeparator, 2, 5, 6},
        {"U+10000", "// \xF0\x90\x80\x80" "b\r\nc", "// \xF0\x90\x80\x80" "b\r\nc", 2, 8, 9},
        {"both separators and both frame marks", kLineSeparator + kParagraphSeparator + kFrameStart + kFrameEnd +
         "\r\n" + kLineSeparator, kLineSeparator + kParagraphSeparator + kFrameStart + kFrameEnd + "\r\n" +
         kLineSeparator, 2, 6, 7},
        {"U+FFF3", "// \xEF\xBF\xB3" "b\r\n" + kLineSeparator, "// \xEF\xBF\xB3" "b\r\n" + kLineSeparator, 2, 7, 8},
        {"U+10003", "// \xF0\x90\x80\x83" "b\r\nc", "// \xF0\x90\x80\x83" "b\r\nc", 2, 8, 9},
    };
    Control* edit = Make(ControlKind::MultiLineEdit);
    Control* pasted = Make(ControlKind::MultiLineEdit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetText(c.given);
        EXPECT_EQ(edit->Text(), c.read);
        EXPECT_EQ(edit->LineCount(), c.lines);
        EXPECT_EQ(edit->LineIndex(1), c.secondLineStart);
        edit->SetSelection(c.secondLineStart, -1);
        int start = -1, end = -1;
        edit->GetSelection(start, end);
        EXPECT_EQ(start, c.secondLineStart);
        EXPECT_EQ(end, c.end);

        pasted->SetText("");
        pasted->SetFocus();
        PasteText(*pasted, c.given);
        EXPECT_EQ(pasted->Text(), c.read);

        // Typed, as from a keyboard or an input method that has these
        // characters, the line is the same; Return breaks it.
        const std::size_t lineEnd = c.given.find("\r\n");
        pasted->SetText("");
        TypeText(*pasted, c.given.substr(0, lineEnd));
        PressKeys(*pasted, "Return");
        TypeText(*pasted, c.given.substr(lineEnd + 2));
        EXPECT_EQ(pasted->Text(), c.read);

        // Committed by an input method (a Compose sequence, Unicode entry),
        // the line is the same too.
        pasted->SetText("");
        CommitText(*pasted, c.given.substr(0, lineEnd));
        PressKeys(*pasted, "Return");
        CommitText(*pasted, c.given.substr(lineEnd + 2));
        EXPECT_EQ(pasted->Text(), c.read);

        // Copied, the text is the characters read, with LF between lines.
        edit->SetFocus();
        edit->SetSelection(0, -1);
        PressKeys(*edit, "Ctrl+C");
        std::string copied = c.read;
        for (std::size_t at; (at = copied.find("\r\n")) != std::string::npos;)
            copied.erase(at, 1);
        EXPECT_EQ(Services().clipboardText(), copied);
    }
}

// On screen a line or paragraph separator or a frame mark shows as nothing,
// as a zero-width space does: it breaks no line and takes no room, so the
// edit shows no line break that its text does not have. (A letter in its
// place shows: the picture is the edit's.)
TEST_F(WindowSystemText, MultiLineEditShowsSeparatorsAndFrameMarksAsNothing)
{
    Control* edit = Make(ControlKind::MultiLineEdit);
    Control* button = Make(ControlKind::PushButton);
    button->SetGeometry({10, 200, 100, 230});
    button->SetFocus();  // no caret blinks in the edit
    auto shown = [&](const std::string& text) {
        edit->SetText(text);
        ProcessEventsFor(50);
        return GrabClientArea(*window);
    };
    auto differingPixels = [](const Image& a, const Image& b) {
        int differing = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                differing += a.GetPixel(x, y) != b.GetPixel(x, y);
        return differing;
    };
    const Image zeroWidthSpace = shown("// ab\xE2\x80\x8B" "cd\r\nX = 1");
    EXPECT_GT(differingPixels(shown("// abXcd\r\nX = 1"), zeroWidthSpace), 0);
    for (const std::string& held : {kLineSeparator, kParagraphSeparator, kFrameStart, kFrameEnd}) {
        EXPECT_EQ(differingPixels(shown("// ab" + held + "cd\r\nX = 1"), zeroWidthSpace), 0) << held;
        // The same while an input method composes it after "// ab".
        edit->SetText("// ab\r\nX = 1");
        edit->SetSelection(5, 5);
        ComposeText(*edit, held + "cd");
        ProcessEventsFor(50);
        EXPECT_EQ(differingPixels(GrabClientArea(*window), zeroWidthSpace), 0) << "composed " << held;
        ComposeText(*edit, "");
    }
}

// Return breaks the line with Shift held too, on the main keyboard and on
// the keypad: the edit has one kind of line break, the one its text reads
// back. (Qt alone inserts a U+2028 for Shift+Return, which shows as a new
// line but is a character of the line.)
TEST_F(WindowSystemText, ShiftReturnBreaksTheLineAsReturnDoes)
{
    Control* edit = Make(ControlKind::MultiLineEdit);
    edit->SetFocus();
    for (const char* keys : {"Return", "Shift+Return", "Num+Enter", "Shift+Num+Enter"}) {
        SCOPED_TRACE(keys);
        edit->SetText("");
        TypeText(*edit, "X = 1 // volts at bus A");
        PressKeys(*edit, keys);
        TypeText(*edit, "X = 5");
        EXPECT_EQ(edit->Text(), "X = 1 // volts at bus A\r\nX = 5");
        EXPECT_EQ(edit->LineCount(), 2);
        EXPECT_EQ(ShownText(*edit), "X = 1 // volts at bus A\nX = 5");
    }
}

// An input method reads the selection and the text around the caret (to
// reconvert a selection, to correct a word) and commits its text in their
// place: it reads the characters of the line, not what the edit holds in
// their place, so that reading and committing back changes nothing.
TEST_F(WindowSystemText, InputMethodReadsTheCharactersOfTheLine)
{
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"separators and frame marks", "// a" + kLineSeparator + kParagraphSeparator + kFrameStart + kFrameEnd + "b"},
        {"U+FFF0 to U+FFF3", "// \xEF\xBF\xB0\xEF\xBF\xB1\xEF\xBF\xB2\xEF\xBF\xB3"},
        {"U+10000 and U+10003", "// \xF0\x90\x80\x80\xF0\x90\x80\x83"},
    };
    Control* edit = Make(ControlKind::MultiLineEdit);
    edit->SetFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetText(c.line);
        edit->SetSelection(0, -1);
        EXPECT_EQ(InputMethodSurroundingText(*edit), c.line);
        const std::string selection = InputMethodSelection(*edit);
        EXPECT_EQ(selection, c.line);
        CommitText(*edit, selection);
        EXPECT_EQ(edit->Text(), c.line);
        EXPECT_EQ(edit->LineCount(), 1);
    }
}

// Drawn and measured text is the characters of the string: in a fixed-pitch
// face it is as wide as as many x.
TEST_F(WindowSystemText, ContextDrawsAndMeasuresCharacters)
{
    DrawnTextRecorder recorder({400, 300});
    DeviceContext& dc = recorder.Dc();
    dc.SelectFont({"Courier", 20, 400, false, 0, 0});
    dc.TextOut(0, 0, kNamed);
    dc.ExtTextOut(0, 40, ETO_CLIPPED, {0, 40, 100, 60}, kNamed);
    dc.DrawText(kNamed, {0, 80, 400, 120}, 0);
    EXPECT_EQ(recorder.AllText(), kNamed + kNamed + kNamed);
    EXPECT_EQ(dc.GetTextExtent(kNamed).cx, dc.GetTextExtent(std::string(kNamedCharacters, 'x')).cx);
}

TEST_F(WindowSystemText, MessageBoxesShowTheirText)
{
    std::string shown;
    AnswerNextMessageBox(IDOK, [&](const std::string& text) { shown = text; });
    EXPECT_EQ(ShowMessageBox("Cannot Open File: /tmp/" + kNamed + ".QVX"), IDOK);
    EXPECT_EQ(shown, "Cannot Open File: /tmp/" + kNamed + ".QVX");
}

TEST_F(WindowSystemText, ClipboardTextCrossesBothWays)
{
    Control* edit = Make(ControlKind::Edit);
    edit->SetFocus();
    PasteText(*edit, kNamed);  // the window system puts it there
    EXPECT_EQ(Services().clipboardText(), kNamed);
    Services().setClipboardText("\xCE\xA9" + kNamed);
    EXPECT_EQ(Services().clipboardText(), "\xCE\xA9" + kNamed);
}

} // namespace
