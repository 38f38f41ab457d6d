// The main window keeps every character the user types or names: a script
// opened at start-up, the script path in its box, the paths in messages, a
// printout, and the editor's text on its way to a run and to a file. The
// scripts and folders carry German names, the programs the units engineers
// write (Ω, µ, −, °).
#include "MainWindowFixture.h"

#include "platform/DrawnTextRecorder.h"

namespace {

const std::string kUnitsLine = "// R = 5 \xCE\xA9, minus \xE2\x88\x92 end";  // Ω U+03A9, − U+2212
const std::string kFolder = "Messungen";
const std::string kScript = "Messungen/\xC3\x9C" "berlast \xCE\xA9.QVX";                  // Überlast Ω
const std::string kOtherScript = "Messungen/Pr\xC3\xBC" "fung Gr\xC3\xB6\xC3\x9F" "e.QVX";  // Prüfung Größe

const std::string kLineSeparator = "\xE2\x80\xA8";       // U+2028
const std::string kParagraphSeparator = "\xE2\x80\xA9";  // U+2029
const std::string kFrameStart = "\xEF\xB7\x90";          // U+FDD0
const std::string kFrameEnd = "\xEF\xB7\x91";            // U+FDD1

// What the script path box hands to the window system to show.
std::string PathBoxShows(CxDialog& form)
{
    DrawnTextRecorder recorder({4000, 4000});
    TextBoxAt(form, MainRole::ScriptPath)->Draw(&recorder.Dc(), &form.transform);
    return recorder.AllText();
}

// A printer whose one page writes down the texts drawn on it.
class TextPrinter : public PrintJob {
public:
    explicit TextPrinter(DrawnTextRecorder& page) : page(page) {}
    Size PageSize() const override { return {4800, 6600}; }
    bool StartDocument(const std::string&) override { return true; }
    bool StartPage() override { return true; }
    DeviceContext& Dc() override { return page.Dc(); }
    bool EndPage() override { return true; }
    bool EndDocument() override { return true; }

private:
    DrawnTextRecorder& page;
};

// The program text of a saved script.
std::string SavedProgram(const std::string& file)
{
    const std::size_t start = file.find("PROGRAM\r\n");
    return start == std::string::npos ? "(no program)" : file.substr(start + 9);
}

} // namespace

TEST_F(MainWindowTest, ScriptOpenedAtStartKeepsEveryCharacter)
{
    fs::create_directories(folder / kFolder);
    WriteFile(kScript, "PROGRAM\r\n" + kUnitsLine + "\r\nA = 1\r\n");
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf(kScript) + "\r\nEND\r\n");
    RunWindow([&](CxDialog& form) {
        EXPECT_EQ(EditorText(form), kUnitsLine + "\r\nA = 1\r\n");
        EXPECT_EQ(ShownText(*EditControl(form, MainRole::Editor)), kUnitsLine + "\nA = 1\n");
        EXPECT_NE(PathBoxShows(form).find(PathOf(kScript)), std::string::npos) << PathBoxShows(form);
        Click(form, MainRole::SaveButton);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SavedProgram(ReadFile(kScript)), kUnitsLine + "\r\nA = 1\r\n");
}

TEST_F(MainWindowTest, PathBoxShowsTheScriptPathAsNamedAfterOpenAndSaveAs)
{
    fs::create_directories(folder / kFolder);
    WriteFile(kScript, "PROGRAM\r\nA = 1\r\n");
    RunWindow([&](CxDialog& form) {
        chosenPaths = {PathOf(kScript)};
        Click(form, MainRole::OpenButton);
        EXPECT_NE(PathBoxShows(form).find(PathOf(kScript)), std::string::npos) << PathBoxShows(form);
        chosenPaths = {PathOf(kOtherScript)};
        Click(form, MainRole::SaveAsButton);
        EXPECT_NE(PathBoxShows(form).find(PathOf(kOtherScript)), std::string::npos) << PathBoxShows(form);
    });
    EXPECT_TRUE(fs::exists(folder / kOtherScript));
}

// The message boxes of the window system itself, not the scripted ones.
TEST_F(MainWindowTest, MessagesNameThePathAsNamed)
{
    const PlatformServices scripted = Services();
    ResetServices();
    const auto shownByTheWindowSystem = Services().messageBox;
    Services() = scripted;
    Services().messageBox = shownByTheWindowSystem;

    std::vector<std::string> shown;
    auto answerNext = [&] { AnswerNextMessageBox(IDOK, [&](const std::string& text) { shown.push_back(text); }); };
    RunWindow([&](CxDialog& form) {
        chosenPaths = {PathOf(kOtherScript)};
        answerNext();
        Click(form, MainRole::OpenButton);
        chosenPaths = {PathOf("Pr\xC3\xBC" "fung/Gr\xC3\xB6\xC3\x9F" "e.QVX")};
        answerNext();
        Click(form, MainRole::SaveAsButton);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"Cannot Open File: " + PathOf(kOtherScript),
                                               "Cannot Create File: " + PathOf("Pr\xC3\xBC" "fung/Gr\xC3\xB6\xC3\x9F" "e.QVX") +
                                                   "\nNo such file or directory"}));

    // A main form that is missing from a folder with a German name.
    fs::create_directories(folder / "Pr\xC3\xBC" "fung");
    app->programFolder = PathOf("Pr\xC3\xBC" "fung") + "/";
    shown.clear();
    answerNext();
    app->RunMainWindow();
    EXPECT_EQ(shown, std::vector<std::string>{"Could not open DFE data file " + PathOf("Pr\xC3\xBC" "fung") +
                                              "/Quorvantis.DFE"});
}

// A printout shows the editor's and the output pane's characters, among them
// the one an Invalid Character message names.
TEST_F(MainWindowTest, PrintShowsTheEditorsAndThePanesCharacters)
{
    DrawnTextRecorder page({4800, 6600}, true);
    Services().choosePrinter = [&]() -> std::unique_ptr<PrintJob> { return std::make_unique<TextPrinter>(page); };
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText(kUnitsLine + "\r\nX = 5 \xE2\x88\x92 2\r\n");
        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        ASSERT_TRUE(WaitFor([&] { return PaneText(form).find("Invalid Character") != std::string::npos; }));
        ChooseMenuCommand(*form.Window(), ID_PRINT_FORM);
    });
    const std::string printed = page.AllText();
    EXPECT_NE(printed.find(kUnitsLine), std::string::npos) << printed;
    EXPECT_NE(printed.find("Line 2: Invalid Character \"\xE2\x88\x92\" (U+2212) in command X = 5 \xE2\x88\x92 2"),
              std::string::npos)
        << printed;
}

// Run and Save get exactly the characters in the editor: a pasted no-break
// space is refused by the run and kept by Save; a line or paragraph
// separator or a frame mark in a comment is part of the comment's line, in a
// statement it is refused.
TEST_F(MainWindowTest, RunAndSaveGetTheEditorsCharactersUnchanged)
{
    const struct {
        const char* file;
        std::string pasted;
        std::string paneHolds;
        std::vector<std::string> spoken;
    } cases[] = {
        {"nbsp.QVX", "X = 5\xC2\xA0+ 1", "Line 1: Invalid Character \"\xC2\xA0\" (U+00A0) in command X = 5\xC2\xA0+ 1\r\n",
         {"Error?"}},
        {"separator.QVX", "// a\xE2\x80\xA8" "b", "", {}},
        // Invisible characters in a statement are named by their code
        // points: the message stays one line, in its order.
        {"separator statement.QVX", "X = 1\xE2\x80\xA8Y = 2",
         "Line 1: Invalid Character (U+2028) in command X = 1<U+2028>Y = 2\r\n", {"Error?"}},
        {"override.QVX", "X = 1\xE2\x80\xAE + 2", "Line 1: Invalid Character (U+202E) in command X = 1<U+202E> + 2\r\n",
         {"Error?"}},
        {"paragraph separator.QVX", "// a" + kParagraphSeparator + "b", "", {}},
        {"paragraph separator statement.QVX", "X = 1" + kParagraphSeparator + "Y = 2",
         "Line 1: Invalid Character (U+2029) in command X = 1<U+2029>Y = 2\r\n", {"Error?"}},
        {"frame marks.QVX", "// a" + kFrameStart + "b" + kFrameEnd + "c", "", {}},
        {"frame start statement.QVX", "X = 1" + kFrameStart + "Y = 2",
         "Line 1: Invalid Character (U+FDD0) in command X = 1<U+FDD0>Y = 2\r\n", {"Error?"}},
        {"frame end statement.QVX", "X = 1" + kFrameEnd,
         "Line 1: Invalid Character (U+FDD1) in command X = 1<U+FDD1>\r\n", {"Error?"}},
    };
    RunWindow([&](CxDialog& form) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            EditBoxAt(form, MainRole::Editor)->SetText("");
            EditBoxAt(form, MainRole::OutputPane)->SetText("");
            const std::size_t spokenBefore = Spoken().size();
            Control* editor = EditControl(form, MainRole::Editor);
            editor->SetFocus();
            PasteText(*editor, c.pasted);
            EXPECT_EQ(EditorText(form), c.pasted);
            Click(form, MainRole::RunButton);
            WaitForRunEnd();
            const std::vector<std::string> spoken = Spoken();
            EXPECT_EQ(std::vector<std::string>(spoken.begin() + static_cast<std::ptrdiff_t>(spokenBefore), spoken.end()),
                      c.spoken);
            EXPECT_EQ(PaneText(form), c.paneHolds);
            chosenPaths = {PathOf(c.file)};
            Click(form, MainRole::SaveAsButton);
        }
    });
    for (const auto& c : cases)
        EXPECT_EQ(SavedProgram(ReadFile(c.file)), c.pasted) << c.file;
}

// A script opened from a file runs and is saved as the file holds it: a
// paragraph separator or a frame mark in a comment leaves the rest of the
// comment a comment, as when qvx-run reads the file; tabs are dropped by Run
// and saved as they are.
TEST_F(MainWindowTest, OpenedScriptRunsAndIsSavedAsTheFileHoldsIt)
{
    const struct {
        const char* file;
        std::string program;
        std::string paneHolds;
    } cases[] = {
        {"paragraph separator.QVX", "X = 1 // note" + kParagraphSeparator + "X = 5\r\nWRITE(X)\r\n", "X = 1\r\n"},
        {"frame start.QVX", "X = 1 // note" + kFrameStart + "X = 5\r\nWRITE(X)\r\n", "X = 1\r\n"},
        {"frame end.QVX", "X = 1 // note" + kFrameEnd + "X = 5\r\nWRITE(X)\r\n", "X = 1\r\n"},
        {"frame start statement.QVX", "X = 1" + kFrameStart + "\r\n",
         "Line 1: Invalid Character (U+FDD0) in command X = 1<U+FDD0>\r\n"},
        {"tabs.QVX", "// volts\tat bus 3\r\n\tX = 1\r\n\t\tWRITE(X)\t\r\n", "X = 1\r\n"},
    };
    RunWindow([&](CxDialog& form) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            WriteFile(c.file, "PROGRAM\r\n" + c.program);
            EditBoxAt(form, MainRole::OutputPane)->SetText("");
            chosenPaths = {PathOf(c.file)};
            Click(form, MainRole::OpenButton);
            EXPECT_EQ(EditorText(form), c.program);
            Click(form, MainRole::RunButton);
            WaitForRunEnd();
            EXPECT_EQ(PaneText(form), c.paneHolds);
            Click(form, MainRole::SaveButton);
            EXPECT_EQ(SavedProgram(ReadFile(c.file)), c.program);
        }
    });
    EXPECT_TRUE(messages.empty());
}

// Typed into the editor through the window, a line ends where the editor
// shows it end, and only there: Shift+Return and Shift+Enter on the keypad
// break it as Return does (programs are written in capitals, so Shift is
// often still held), and a separator, a frame mark or one of U+FFF0 to
// U+FFF3 that an input method commits (a Compose sequence, Unicode entry) is
// a character of its line. Run and Save get the lines the editor shows.
TEST_F(MainWindowTest, TypedAndCommittedTextRunsAndIsSavedAsTheEditorShowsIt)
{
    const std::string first = "X = 1 // volts at bus A";
    const std::string rest = "X = 5\r\nWRITE(X)";
    const struct {
        const char* file;
        const char* keys;       // pressed after the first line, or
        std::string committed;  // committed there by an input method
        std::string program;
        std::string paneHolds;
    } cases[] = {
        {"return.QVX", "Return", "", first + "\r\n" + rest, "X = 5\r\n"},
        {"shift return.QVX", "Shift+Return", "", first + "\r\n" + rest, "X = 5\r\n"},
        {"shift enter.QVX", "Shift+Num+Enter", "", first + "\r\n" + rest, "X = 5\r\n"},
        {"line separator.QVX", nullptr, kLineSeparator, first + kLineSeparator + rest, "X = 1\r\n"},
        {"paragraph separator.QVX", nullptr, kParagraphSeparator, first + kParagraphSeparator + rest, "X = 1\r\n"},
        {"frame start.QVX", nullptr, kFrameStart, first + kFrameStart + rest, "X = 1\r\n"},
        {"frame end.QVX", nullptr, kFrameEnd, first + kFrameEnd + rest, "X = 1\r\n"},
        {"U+FFF0.QVX", nullptr, "\xEF\xBF\xB0", first + "\xEF\xBF\xB0" + rest, "X = 1\r\n"},
        {"U+FFF3.QVX", nullptr, "\xEF\xBF\xB3", first + "\xEF\xBF\xB3" + rest, "X = 1\r\n"},
    };
    RunWindow([&](CxDialog& form) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            EditBoxAt(form, MainRole::Editor)->SetText("");
            EditBoxAt(form, MainRole::OutputPane)->SetText("");
            Control* editor = EditControl(form, MainRole::Editor);
            editor->SetFocus();
            TypeText(*editor, first);
            if (c.keys)
                PressKeysOnWindow(*form.Window(), c.keys);
            else
                CommitText(*editor, c.committed);
            TypeText(*editor, "X = 5");
            PressKeysOnWindow(*form.Window(), "Return");
            TypeText(*editor, "WRITE(X)");
            EXPECT_EQ(EditorText(form), c.program);
            Click(form, MainRole::RunButton);
            WaitForRunEnd();
            EXPECT_EQ(PaneText(form), c.paneHolds);
            chosenPaths = {PathOf(c.file)};
            Click(form, MainRole::SaveAsButton);
        }
    });
    for (const auto& c : cases)
        EXPECT_EQ(SavedProgram(ReadFile(c.file)), c.program) << c.file;
}

// Copy and cut hand on the characters of the selection as Run and Save see
// them: pasted back, the program is unchanged. The output pane's copy keeps
// the characters of a message.
TEST_F(MainWindowTest, CopyAndCutKeepTheEditorsAndThePanesCharacters)
{
    const std::string program = "// a\xE2\x80\xA8" "b\r\nX = 5\xC2\xA0+ 1\r\n";  // U+2028, U+00A0
    const std::string onClipboard = "// a\xE2\x80\xA8" "b\nX = 5\xC2\xA0+ 1\n";
    RunWindow([&](CxDialog& form) {
        CxEditBox* editor = EditBoxAt(form, MainRole::Editor);
        Control* editorControl = EditControl(form, MainRole::Editor);
        editor->SetText(program);
        editorControl->SetFocus();
        editor->SetSelection(0, -1);
        PressKeys(*editorControl, "Ctrl+C");
        EXPECT_EQ(Services().clipboardText(), onClipboard);
        editor->SetText("");
        PressKeys(*editorControl, "Ctrl+V");
        EXPECT_EQ(EditorText(form), program);

        // Cut the line separator and the no-break space with the text
        // between them, and paste them back where they were.
        editor->SetSelection(4, 14);
        PressKeys(*editorControl, "Ctrl+X");
        EXPECT_EQ(Services().clipboardText(), "\xE2\x80\xA8" "b\nX = 5\xC2\xA0");
        EXPECT_EQ(EditorText(form), "// a+ 1\r\n");
        PressKeys(*editorControl, "Ctrl+V");
        EXPECT_EQ(EditorText(form), program);

        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        ASSERT_TRUE(WaitFor([&] { return PaneText(form).find("Invalid Character") != std::string::npos; }));
        const std::string message = "Line 2: Invalid Character \"\xC2\xA0\" (U+00A0) in command X = 5\xC2\xA0+ 1";
        EXPECT_EQ(PaneText(form), message + "\r\n");
        Control* pane = EditControl(form, MainRole::OutputPane);
        pane->SetFocus();
        pane->SetSelection(0, -1);
        PressKeys(*pane, "Ctrl+C");
        EXPECT_EQ(Services().clipboardText(), message + "\n");
    });
}
