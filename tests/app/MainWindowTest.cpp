#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "CopyAgainstScreen.h"
#include "MainWindowFixture.h"

#include "app/PlotWindow.h"
#include "forms/CxPlot.h"
#include "forms/DropDownList.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "tests/Utf16File.h"

TEST_F(MainWindowTest, StartsIdleWithRunShownAndStopHidden)
{
    RunWindow([&](CxDialog& form) {
        ProcessEventsFor(50);
        EXPECT_EQ(TextBoxText(form, MainRole::StatusLine), "Quorvantis");
        EXPECT_TRUE(ButtonControl(form, MainRole::RunButton)->IsVisible());
        EXPECT_FALSE(ButtonControl(form, MainRole::StopButton)->IsVisible());
        for (int b : {0, 1, 3, 4})
            EXPECT_GT(ButtonControl(form, b)->Geometry().Width(), 10) << "button " << b;
        for (int l = 0; l < 3; ++l) {
            Control* list = ListControl(form, l);
            EXPECT_TRUE(list->IsVisible()) << "list " << l;
            EXPECT_GT(list->Geometry().Width(), 10) << "list " << l;
        }
        EXPECT_EQ(EditorText(form), "");
    });
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Eureka"});
}

namespace {

const char* const kRunaway = "N = 0\r\nREPEAT(2147483647)\r\n  N = N + 1\r\nEND\r\nWRITE(N)\r\n";

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST_F(MainWindowTest, RunBusyStateCloseRefusalSecondRunAndStop)
{
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText(kRunaway);
        OnRun(&form, app.get());
        // Held open from the moment the run is accepted, before the worker
        // has shown anything.
        EXPECT_TRUE(form.keepOpen);
        ASSERT_TRUE(WaitFor([&] { return TextBoxText(form, MainRole::StatusLine) == "Pondering..."; }));
        EXPECT_FALSE(ButtonControl(form, MainRole::RunButton)->IsVisible());
        EXPECT_TRUE(ButtonControl(form, MainRole::StopButton)->IsVisible());

        PressCloseBox(*form.Window());
        EXPECT_EQ(MainForm, &form);
        EXPECT_EQ(SpokenAfterGreeting(), std::vector<std::string>{"I have not finished pondering my circles yet!"});

        OnRun(&form, app.get());
        EXPECT_EQ(SpokenAfterGreeting().back(), "Don't disturb my circles!");

        Click(form, MainRole::StopButton);
        WaitForRunEnd();
        ASSERT_TRUE(WaitFor([&] { return TextBoxText(form, MainRole::StatusLine) == "Quorvantis"; }));
        EXPECT_EQ(SpokenAfterGreeting(), (std::vector<std::string>{"I have not finished pondering my circles yet!",
                                                                   "Don't disturb my circles!", "Stopped..."}));
        Control* run = ButtonControl(form, MainRole::RunButton);
        Control* stop = ButtonControl(form, MainRole::StopButton);
        EXPECT_TRUE(run->IsVisible());
        EXPECT_FALSE(stop->IsVisible());
        EXPECT_FALSE(form.keepOpen);
    });
}

TEST_F(MainWindowTest, StopEndsARunThatWritesWithoutPause)
{
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText("I = 0\r\nREPEAT(2147483647)\r\nI = I + 1\r\nWRITE(I)\r\nEND\r\n");
        Click(form, MainRole::RunButton);
        ASSERT_TRUE(WaitFor([&] { return PaneText(form).size() > 2000; }));
        Click(form, MainRole::StopButton);
        ASSERT_TRUE(WaitFor([] { return RunningFlag == 0; }));
        ProcessEventsFor(50);
        // The pane ends with a whole line and takes nothing more.
        const std::string pane = PaneText(form);
        EXPECT_EQ(pane.substr(pane.size() - 2), "\r\n");
        ProcessEventsFor(50);
        EXPECT_EQ(PaneText(form), pane);
    });
    EXPECT_EQ(SpokenAfterGreeting(), std::vector<std::string>{"Stopped..."});
}

TEST_F(MainWindowTest, RunAndStopNeverOverlapOnTheForm)
{
    RunWindow([&](CxDialog& form) {
        const auto& buttons = form.Objects(FormListKind::Buttons);
        CxObject* run = buttons[MainRole::RunButton];
        CxObject* stop = buttons[MainRole::StopButton];
        EXPECT_EQ(run->key, MainRole::RunKey);
        EXPECT_EQ(stop->key, MainRole::StopKey);
        EXPECT_TRUE(run->x2 <= stop->x1 || stop->x2 <= run->x1 || run->y2 <= stop->y1 || stop->y2 <= run->y1);
        // Only Run and Stop carry the keys 1 and 2.
        for (const auto& object : form.AllObjects()) {
            if (object.get() != run && object.get() != stop) {
                EXPECT_TRUE(object->key != 1 && object->key != 2);
            }
        }
        // Their places on screen, as the window maps them.
        EXPECT_FALSE(Overlap(form.transform.MapBox(run->x1, run->y1, run->x2, run->y2),
                             form.transform.MapBox(stop->x1, stop->y1, stop->x2, stop->y2)));
    });
}

TEST_F(MainWindowTest, ErrorAppendsItsLineSpeaksAndSelectsTheFailingLine)
{
    struct Case {
        const char* program;
        const char* message;
        const char* selected;
    } cases[] = {
        {"X = 2\r\nY = X^2 + 1\r\n\r\nZ = Y / (X - 2)\r\nWRITE(Z)\r\n",
         "Line 4: Integer divide by zero in command Z = Y / (X - 2)\r\n", "Z = Y / (X - 2)\r\n"},
        // The failing line is the last one: the selection runs to the end.
        {"X = 2\r\nZ = 1 / (X - 2)", "Line 2: Integer divide by zero in command Z = 1 / (X - 2)\r\n",
         "Z = 1 / (X - 2)"},
    };
    RunWindow([&](CxDialog& form) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.program);
            OnClearOutput(&form, app.get());
            EditBoxAt(form, MainRole::Editor)->SetText(c.program);
            Click(form, MainRole::RunButton);
            WaitForRunEnd();
            EXPECT_EQ(PaneText(form), c.message);
            EXPECT_EQ(SpokenAfterGreeting().back(), "Error?");
            int start = 0, end = 0;
            EditBoxAt(form, MainRole::Editor)->GetSelection(start, end);
            EXPECT_EQ(std::string(c.program).substr(start, end - start), c.selected);
        }
    });
    EXPECT_EQ(SpokenAfterGreeting(), (std::vector<std::string>{"Error?", "Error?"}));
}

TEST_F(MainWindowTest, SettingsOfTheFormReachTheRunAndOutputKeepsUserText)
{
    RunWindow([&](CxDialog& form) {
        // Fixed notation with two decimals, chosen on the form.
        form.SelectGroupButton(FormatGroup, 0);
        EditBoxAt(form, MainRole::Decimals)->SetText("2");
        EditBoxAt(form, MainRole::OutputPane)->SetText("mine\r\n");
        EditBoxAt(form, MainRole::Editor)->SetText("A = 1.5\r\nWRITE(A)\r\n");
        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        EXPECT_EQ(PaneText(form), "mine\r\nA =  1.50\r\n");
        EXPECT_EQ(NumberFormat, 0);
        EXPECT_EQ(NumDecimals, 2);
        Click(form, MainRole::ClearButton);
        EXPECT_EQ(PaneText(form), "");
    });
}

TEST_F(MainWindowTest, SymbolListsInsertTheirNamesAtTheCaret)
{
    RunWindow([&](CxDialog& form) {
        CxListBox* constants = ListBoxAt(form, MainRole::Constants);
        ASSERT_EQ(constants->entries.size(), ConstantTable.size());
        int gravity = -1;
        for (size_t i = 0; i < ConstantTable.size(); ++i)
            if (ConstantTable[i].name == "GRAVITY_ACCEL")
                gravity = static_cast<int>(i);
        ASSERT_GE(gravity, 0);
        EXPECT_EQ(constants->entries[gravity], "GRAVITY_ACCEL (m/s2)");
        EXPECT_EQ(ListBoxAt(form, MainRole::Operators)->entries.size(), 14u);
        EXPECT_EQ(ListBoxAt(form, MainRole::Functions)->entries.size(), 51u);

        CxEditBox* editor = EditBoxAt(form, MainRole::Editor);
        editor->SetText("G = \r\n");
        editor->SetSelection(4, 4);
        app->modified = 0;
        ChooseListItem(*ListControl(form, MainRole::Constants), gravity);
        EXPECT_EQ(EditorText(form), "G = GRAVITY_ACCEL\r\n");
        EXPECT_EQ(app->modified, 1);

        editor->SetText("abc");
        editor->SetSelection(1, 2);  // the selection is replaced
        ChooseListItem(*ListControl(form, MainRole::Functions), 0);
        EXPECT_EQ(EditorText(form), "a" + KeywordTable[24].name + "c");
        editor->SetText("");
        ChooseListItem(*ListControl(form, MainRole::Operators), 0);
        EXPECT_EQ(EditorText(form), KeywordTable[10].name);
    });
}

// The symbol lists take an Escape pressed while they are open: it closes the
// opened list and nothing else. With no list open, Escape asks the window to
// close, as the close box does.
TEST_F(MainWindowTest, EscapeClosesAnOpenListOnlyAndOtherwiseAsksTheWindowToClose)
{
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText("A = 1\r\n");
        app->modified = 0;
        const struct {
            const char* name;
            int list;
        } rows[] = {
            {"constants", MainRole::Constants},
            {"operators", MainRole::Operators},
            {"functions", MainRole::Functions},
        };
        for (const auto& row : rows) {
            Control* list = ListControl(form, row.list);
            OpenDropDownList(*list);
            ASSERT_TRUE(IsListOpen(*list)) << row.name;
            PressKeyOnWindow(*form.Window(), VK_ESCAPE);
            EXPECT_FALSE(IsListOpen(*list)) << row.name;
            ASSERT_EQ(MainForm, &form) << row.name;
            EXPECT_TRUE(form.Window()->IsModalRunning()) << row.name;
            EXPECT_EQ(messages, std::vector<std::string>{}) << row.name;
            EXPECT_EQ(EditorText(form), "A = 1\r\n") << row.name;
        }

        app->modified = 1;
        answers = {IDCANCEL};
        PressKeyOnWindow(*form.Window(), VK_ESCAPE);
        EXPECT_EQ(messages, std::vector<std::string>{"Save Changes?"});
        ASSERT_EQ(MainForm, &form);
        answers = {IDNO};
        PressKeyOnWindow(*form.Window(), VK_ESCAPE);
        EXPECT_EQ(MainForm, nullptr);
    });
}

TEST_F(MainWindowTest, CaretLineShownWithinATimerTick)
{
    RunWindow([&](CxDialog& form) {
        std::string text;
        for (int i = 1; i <= 15; ++i)
            text += "X" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
        CxEditBox* editor = EditBoxAt(form, MainRole::Editor);
        editor->SetText(text);
        editor->SetSelection(editor->LineIndex(11) + 2, editor->LineIndex(11) + 2);
        EXPECT_TRUE(WaitFor([&] { return TextBoxText(form, MainRole::CaretLine) == "12"; }));
        editor->SetSelection(editor->LineIndex(2), editor->LineIndex(2));
        ProcessEventsFor(250);
        EXPECT_EQ(TextBoxText(form, MainRole::CaretLine), "3");
    });
}

TEST_F(MainWindowTest, StartRestoresTheLastScriptAndItsSettings)
{
    WriteFile("last.QVX", "ANGLE_MODE 0\r\nNUMBER_FORMAT 0\r\nNUM_DECIMALS 6\r\nPROGRAM\r\nA = 1\r\n");
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("last.QVX") + "\r\nDEBUG_MODE 1\r\nEND\r\n");
    RunWindow([&](CxDialog& form) {
        EXPECT_EQ(EditorText(form), "A = 1\r\n");
        EXPECT_EQ(form.GetGroupSelection(AngleGroup), 0);
        EXPECT_EQ(form.GetGroupSelection(FormatGroup), 0);
        EXPECT_EQ(form.GetGroupSelection(CoordinateGroup), 1);
        EXPECT_EQ(EditBoxAt(form, MainRole::Decimals)->GetText(), "6");
        EXPECT_EQ(ButtonControl(form, MainRole::DebugCheckBox)->GetCheck(), 1);
        EXPECT_EQ(TextBoxText(form, MainRole::ScriptPath), PathOf("last.QVX"));
        EXPECT_EQ(TextBoxAt(form, MainRole::ScriptPath)->plainText, 1) << "a '~' in a path is no markup";
        EXPECT_EQ(app->modified, 0);
    });
    EXPECT_TRUE(messages.empty());
    // Closing wrote the configuration back.
    EXPECT_EQ(ReadFile("Quorvantis.cfg"), "LAST_PATH " + PathOf("last.QVX") + "\r\nDEBUG_MODE 1\r\nEND\r\n");
}

TEST_F(MainWindowTest, StartWithAMissingLastScriptSaysSoOnce)
{
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("gone.QVX") + "\r\nEND\r\n");
    RunWindow([&](CxDialog& form) { EXPECT_EQ(EditorText(form), ""); });
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot Open File: " + PathOf("gone.QVX")});
}

// A last script that start-up could not read is not the window's script:
// the path box shows none, and Save asks for a name instead of replacing
// the file (back by then: a drive mounted late) with an empty program.
TEST_F(MainWindowTest, AScriptStartUpCouldNotReadIsNoTargetOfSave)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"missing", [](const fs::path&) {}},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    const std::string kept = "PROGRAM\r\nA = 1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path last = folder / "last.QVX";
        fs::remove_all(last);
        c.make(last);
        WriteFile("Quorvantis.cfg", "LAST_PATH " + last.string() + "\r\nEND\r\n");
        app = std::make_unique<CQuorvantisApp>();
        app->programFolder = folder.string() + "/";
        messages.clear();
        dialogTitles.clear();
        RunWindow([&](CxDialog& form) {
            EXPECT_EQ(messages, std::vector<std::string>{"Cannot Open File: " + last.string()});
            EXPECT_EQ(app->scriptPath, "");
            EXPECT_EQ(TextBoxText(form, MainRole::ScriptPath), "");
            fs::remove_all(last);
            WriteFile("last.QVX", kept);
            Click(form, MainRole::SaveButton);  // the dialog is cancelled
            EXPECT_EQ(dialogTitles, std::vector<std::string>{"Save a Quorvantis file..."});
        });
        EXPECT_EQ(ReadFile("last.QVX"), kept);
        // The configuration still names the script, so that the next start
        // opens it once it is back.
        EXPECT_EQ(ReadFile("Quorvantis.cfg").rfind("LAST_PATH " + last.string() + "\r\n", 0), 0u);
    }
}

// A folder where the configuration file or the last script belongs is a
// file that cannot be read: the window starts, and says so where it would
// for a missing file.
TEST_F(MainWindowTest, StartSurvivesFoldersWhereFilesBelong)
{
    const struct {
        const char* name;
        const char* folderName;
        bool lastPathNamesIt;
        const char* message;
        const char* reason;  // the message's second line, if any
    } cases[] = {
        {"last script", "last.QVX", true, "Cannot Open File: ", ""},
        {"configuration file", "Quorvantis.cfg", false, "Cannot Create File: ", "\nIs a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "Quorvantis.cfg");
        fs::create_directories(folder / c.folderName);
        if (c.lastPathNamesIt)
            WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf(c.folderName) + "\r\nEND\r\n");
        messages.clear();
        RunWindow([&](CxDialog& form) { EXPECT_EQ(EditorText(form), ""); });
        EXPECT_EQ(messages, std::vector<std::string>{c.message + PathOf(c.folderName) + c.reason});
        fs::remove_all(folder / c.folderName);
        app = std::make_unique<CQuorvantisApp>();
        app->programFolder = folder.string() + "/";
    }
}

// A named pipe where the configuration file belongs is no configuration:
// reading it would wait for a writer for ever, and the window would never
// come up. Start-up goes on as without one; closing cannot replace the pipe
// and says so. Should start-up wait on the pipe after all, the guard plays
// its writer, so that the test fails instead of hanging.
TEST_F(MainWindowTest, StartDoesNotWaitOnAPipeWhereTheConfigurationBelongs)
{
    const std::string pipe = PathOf("Quorvantis.cfg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::atomic<bool> windowUp{false};
    std::atomic<bool> startWaited{false};
    std::thread guard([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!windowUp && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!windowUp) {
            startWaited = true;
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    RunWindow([&](CxDialog& form) {
        windowUp = true;
        EXPECT_EQ(EditorText(form), "");
        EXPECT_EQ(TextBoxText(form, MainRole::ScriptPath), "");
    });
    guard.join();
    EXPECT_FALSE(startWaited) << "start-up waited on the pipe for a writer";
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot Create File: " + pipe + "\nNot a regular file"});
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

TEST_F(MainWindowTest, OpenAsksAboutChangesAndStopsWhenTheSaveDidNotHappen)
{
    WriteFile("other.QVX", "PROGRAM\r\nB = 2\r\n");
    struct Case {
        const char* name;
        int answer;
        bool saveDialogChoosesFile;  // only asked when answering Yes
        bool opens;
    } cases[] = {
        {"Cancel keeps everything", IDCANCEL, false, false},
        {"Yes, save dialog cancelled: nothing opened", IDYES, false, false},
        {"Yes and saved: opened", IDYES, true, true},
        {"No: opened", IDNO, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWindow([&](CxDialog& form) {
            EditBoxAt(form, MainRole::Editor)->SetText("A = 1\r\n");
            app->scriptPath.clear();
            app->modified = 1;
            messages.clear();
            dialogTitles.clear();
            answers = {c.answer};
            chosenPaths.clear();
            if (c.answer == IDYES)
                chosenPaths.push_back(c.saveDialogChoosesFile ? PathOf("saved.QVX") : "");
            chosenPaths.push_back(PathOf("other.QVX"));
            Click(form, MainRole::OpenButton);
            EXPECT_EQ(messages, std::vector<std::string>{"Save Changes?"});
            EXPECT_EQ(EditorText(form), c.opens ? "B = 2\r\n" : "A = 1\r\n");
            EXPECT_EQ(std::count(dialogTitles.begin(), dialogTitles.end(), "Open a Quorvantis file..."),
                      c.opens ? 1 : 0);
        });
    }
}

// Open takes a script with its settings, and any other text as a plain
// program, as qvx-run runs it, which changes no setting; CR, LF and CR LF all
// end lines. A file that cannot be used is reported and leaves the editor
// and the script path (the target of the next Save) as they were.
TEST_F(MainWindowTest, OpenTakesScriptsAndPlainProgramsAndRefusesWhatIsNoFile)
{
    WriteFile("plain.qvx", "A = 1\nWRITE(A)");
    WriteFile("notes.txt", "ANGLE_MODE 0\r\nsome notes, no program\r\n");
    WriteFile("other.QVX", "PROGRAM\r\nB = 2\r\n");
    WriteFile("cr.QVX", "ANGLE_MODE 0\rNUM_DECIMALS 6\rPROGRAM\rB = 2\rWRITE(B)\r");
    fs::create_directories(folder / "folder.QVX");
    fs::create_symlink("/dev/null", folder / "device.QVX");
    const std::string typed = "A = 3\r\n";  // in the editor, not yet saved
    const struct {
        const char* name;
        const char* chosen;
        const char* message;  // "" for none
        const char* path;     // the script path afterwards
        std::string editor;
        int angleMode;
        const char* decimals;
    } cases[] = {
        {"plain program", "plain.qvx", "", "plain.qvx", "A = 1\r\nWRITE(A)", 1, "4"},
        {"plain text with a setting-like line", "notes.txt", "", "notes.txt",
         "ANGLE_MODE 0\r\nsome notes, no program\r\n", 1, "4"},
        {"script", "other.QVX", "", "other.QVX", "B = 2\r\n", 1, "4"},
        {"script with CR-only line ends", "cr.QVX", "", "cr.QVX", "B = 2\r\nWRITE(B)\r\n", 0, "6"},
        {"folder", "folder.QVX", "Cannot Open File: ", "mine.QVX", typed, 1, "4"},
        {"missing file", "gone.QVX", "Cannot Open File: ", "mine.QVX", typed, 1, "4"},
        {"device", "device.QVX", "Cannot Open File: ", "mine.QVX", typed, 1, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start: no settings or last script from the row before.
        ResetSettings();
        fs::remove(folder / "Quorvantis.cfg");
        app = std::make_unique<CQuorvantisApp>();
        app->programFolder = folder.string() + "/";
        WriteFile("mine.QVX", "PROGRAM\r\nA = 1\r\n");
        RunWindow([&](CxDialog& form) {
            chosenPaths = {PathOf("mine.QVX")};
            Click(form, MainRole::OpenButton);
            EditBoxAt(form, MainRole::Editor)->SetText(typed.c_str());
            app->modified = 0;
            messages.clear();
            chosenPaths = {PathOf(c.chosen)};
            Click(form, MainRole::OpenButton);
            const std::vector<std::string> expected =
                *c.message ? std::vector<std::string>{c.message + PathOf(c.chosen)} : std::vector<std::string>{};
            EXPECT_EQ(messages, expected);
            EXPECT_EQ(app->scriptPath, PathOf(c.path));
            EXPECT_EQ(TextBoxText(form, MainRole::ScriptPath), PathOf(c.path));
            EXPECT_EQ(EditorText(form), c.editor);
            EXPECT_EQ(form.GetGroupSelection(AngleGroup), c.angleMode);
            EXPECT_EQ(EditBoxAt(form, MainRole::Decimals)->GetText(), c.decimals);
            Click(form, MainRole::SaveButton);
        });
        // Save wrote the program shown to the script path.
        EXPECT_NE(ReadFile(c.path).find("PROGRAM\r\n" + c.editor), std::string::npos);
    }
}

TEST_F(MainWindowTest, CloseOffersYesNoCancelAndStaysOpenWhenTheSaveFails)
{
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText("A = 1\r\n");
        app->modified = 1;
        app->scriptPath = PathOf("no/such/folder/x.QVX");
        answers = {IDYES};
        PressCloseBox(*form.Window());
        // The save failed: reported, and the window is still there.
        EXPECT_EQ(messages, (std::vector<std::string>{"Save Changes?", "Cannot Create File: " + app->scriptPath +
                                                                           "\nNo such file or directory"}));
        EXPECT_EQ(MainForm, &form);
        EXPECT_EQ(app->modified, 1);

        answers = {IDCANCEL};
        PressCloseBox(*form.Window());
        EXPECT_EQ(MainForm, &form);
        // A refused close does not make the next one speak of pondering.
        answers = {IDNO};
        PressCloseBox(*form.Window());
        EXPECT_EQ(MainForm, nullptr);
    });
    EXPECT_EQ(SpokenAfterGreeting(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile("Quorvantis.cfg"), "LAST_PATH " + PathOf("no/such/folder/x.QVX") + "\r\nDEBUG_MODE 0\r\nEND\r\n");
}

TEST_F(MainWindowTest, SaveWritesTheScriptAndSaveAsAsksForAName)
{
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText("A = 1\r\n");
        form.SelectGroupButton(AngleGroup, 0);
        app->modified = 1;
        chosenPaths = {PathOf("one.QVX")};
        Click(form, MainRole::SaveButton);  // no path yet: asks
        EXPECT_EQ(app->modified, 0);
        EXPECT_EQ(TextBoxText(form, MainRole::ScriptPath), PathOf("one.QVX"));
        EditBoxAt(form, MainRole::Editor)->SetText("A = 2\r\n");
        Click(form, MainRole::SaveButton);  // same path, no question
        EXPECT_EQ(dialogTitles, std::vector<std::string>{"Save a Quorvantis file..."});
        chosenPaths = {PathOf("two.QVX")};
        Click(form, MainRole::SaveAsButton);
        EXPECT_EQ(dialogTitles.size(), 2u);
    });
    const std::string head = "ANGLE_MODE 0\r\nNUMBER_FORMAT 1\r\nCOORDINATE_MODE 1\r\nNUM_DECIMALS 4\r\n"
                             "NUM_SUBDIV 6 6\r\nLOG_AXES 0 0\r\nBK_FILE_PATH \r\nPROGRAM\r\n";
    EXPECT_EQ(ReadFile("one.QVX"), head + "A = 2\r\n");
    EXPECT_EQ(ReadFile("two.QVX"), head + "A = 2\r\n");
}

TEST_F(MainWindowTest, FailedSaveAsKeepsTheScriptPathThePathBoxAndTheLastPath)
{
    WriteFile("kept.QVX", "PROGRAM\r\nA = 1\r\n");
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("kept.QVX") + "\r\nEND\r\n");
    const std::string unwritable = PathOf("no/such/folder/x.QVX");
    RunWindow([&](CxDialog& form) {
        app->modified = 1;
        chosenPaths = {unwritable};
        Click(form, MainRole::SaveAsButton);
        EXPECT_EQ(messages, std::vector<std::string>{"Cannot Create File: " + unwritable + "\nNo such file or directory"});
        EXPECT_EQ(app->scriptPath, PathOf("kept.QVX"));
        EXPECT_EQ(TextBoxText(form, MainRole::ScriptPath), PathOf("kept.QVX"));
        EXPECT_EQ(app->modified, 1);
        // A later Save writes the script that is still open.
        EditBoxAt(form, MainRole::Editor)->SetText("A = 2\r\n");
        Click(form, MainRole::SaveButton);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(app->modified, 0);
    });
    EXPECT_NE(ReadFile("kept.QVX").find("PROGRAM\r\nA = 2"), std::string::npos);
    EXPECT_EQ(ReadFile("Quorvantis.cfg"), "LAST_PATH " + PathOf("kept.QVX") + "\r\nDEBUG_MODE 0\r\nEND\r\n");
}

// Script files hold UTF-8: what the user types survives Save and Open, and
// an older 8-bit script opens with its letters. A run gets the same UTF-8
// text, and a character it refuses shows in the output pane as typed.
TEST_F(MainWindowTest, TypedCharactersSurviveSaveAndOpen)
{
    const std::string first = "// L\xC3\xA4nge in m, R in \xCE\xA9";
    const std::string second = "// \xC2\xB5" "F \xE2\x88\x92" "5 V, 90\xC2\xB0";
    WriteFile("old.QVX", "PROGRAM\r\n// L\xE4nge 90\xB0\r\n");
    RunWindow([&](CxDialog& form) {
        CxEditBox* editor = EditBoxAt(form, MainRole::Editor);
        TypeProgram(form, first + "\r" + second);
        chosenPaths = {PathOf("typed.QVX")};
        Click(form, MainRole::SaveButton);
        editor->SetText("");
        app->modified = 0;
        chosenPaths = {PathOf("typed.QVX")};
        Click(form, MainRole::OpenButton);
        EXPECT_EQ(editor->GetText(), first + "\r\n" + second + "\r\n");
        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        EXPECT_EQ(app->program.programText, first + "\r\n" + second + "\r\n");

        editor->SetText("X = 5\xE2\x88\x92" "2 // \xCE\xA9\r\n");
        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        EXPECT_TRUE(WaitFor([&] {
            const std::string pane = EditBoxAt(form, MainRole::OutputPane)->GetText();
            return pane.find("Character \"\xE2\x88\x92\" (U+2212) in command X = 5\xE2\x88\x92" "2") != std::string::npos;
        }));

        chosenPaths = {PathOf("old.QVX")};
        Click(form, MainRole::OpenButton);
        EXPECT_EQ(editor->GetText(), "// L\xC3\xA4nge 90\xC2\xB0\r\n");
    });
    const std::string saved = ReadFile("typed.QVX");
    EXPECT_EQ(saved.substr(saved.find("PROGRAM")), "PROGRAM\r\n" + first + "\r\n" + second);
}

// Open reads every line of a file as it is, and Save writes back what was
// read: a NUL or other control byte does not end the text, a UTF-8 file
// with one stray byte keeps its other characters, and a UTF-16 file (with
// its byte-order mark) is read as the text it holds and saved as UTF-8.
TEST_F(MainWindowTest, OpenReadsTheWholeFileAndSaveWritesItBack)
{
    using namespace std::string_literals;
    const std::string settings =
        "ANGLE_MODE 1\r\nNUMBER_FORMAT 1\r\nCOORDINATE_MODE 1\r\nNUM_DECIMALS 4\r\nNUM_SUBDIV 6 6\r\n"
        "LOG_AXES 0 0\r\nBK_FILE_PATH \r\nPROGRAM\r\n";
    const std::u16string script16 =
        u"ANGLE_MODE 0\r\nNUM_DECIMALS 7\r\nPROGRAM\r\n// R in \u03A9\r\nWRITE(SIN(30))\r\n";
    const std::string script8 = "// R in \xCE\xA9\r\nWRITE(SIN(30))\r\n";
    const std::string saved16 =
        "ANGLE_MODE 0\r\nNUMBER_FORMAT 1\r\nCOORDINATE_MODE 1\r\nNUM_DECIMALS 7\r\nNUM_SUBDIV 6 6\r\n"
        "LOG_AXES 0 0\r\nBK_FILE_PATH \r\nPROGRAM\r\n" + script8;
    const struct {
        const char* name;
        std::string file;
        std::string editor;  // the text the editor holds after Open
        std::string saved;   // the file after Save
        int angleMode;
    } cases[] = {
        {"NUL and control bytes", settings + "Y = 2 // a\0b \xCE\xA9\x01\r\nWRITE(X, Y)\r\n"s,
         "Y = 2 // a\0b \xCE\xA9\x01\r\nWRITE(X, Y)\r\n"s, settings + "Y = 2 // a\0b \xCE\xA9\x01\r\nWRITE(X, Y)\r\n"s, 1},
        {"stray byte among UTF-8", settings + "// \xCE\xA9 \xFF\r\n", "// \xCE\xA9 \xC3\xBF\r\n",
         settings + "// \xCE\xA9 \xC3\xBF\r\n", 1},
        {"UTF-16 little-endian", Utf16File(script16, true), script8, saved16, 0},
        {"UTF-16 big-endian", Utf16File(script16, false), script8, saved16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        WriteFile("read.QVX", c.file);
        RunWindow([&](CxDialog& form) {
            chosenPaths = {PathOf("read.QVX")};
            Click(form, MainRole::OpenButton);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(EditorText(form), c.editor);
            EXPECT_EQ(form.GetGroupSelection(AngleGroup), c.angleMode);
            Click(form, MainRole::SaveButton);
        });
        EXPECT_EQ(ReadFile("read.QVX"), c.saved);
    }
}

// The settings' radio buttons and the debug check box: labels where the
// screen has them, on the form's background.
TEST_F(MainWindowTest, CopyShowsTheButtonLabelsAsTheScreenDoes)
{
    Image copy;
    Services().setClipboardImage = [&](const Image& image) { copy = image; };
    RunWindow([&](CxDialog& form) {
        ProcessEventsFor(100);
        ChooseMenuCommand(*form.Window(), ID_COPY_FORM);
        ExpectMarkButtonsAsOnScreen(form, copy, GrabClientArea(*form.Window()));
    });
}

// The program and its output scrolled to their ends, as after a run: each
// copied pane shows the lines the screen shows, not the first ones.
TEST_F(MainWindowTest, CopyShowsThePanesScrolledAsTheScreenDoes)
{
    Image copy;
    Services().setClipboardImage = [&](const Image& image) { copy = image; };
    RunWindow([&](CxDialog& form) {
        std::string program;
        for (int k = 1; k <= 25; ++k)
            program += "// L" + std::to_string(k) + "\r";
        TypeProgram(form, program + "I = 0\rREPEAT(30)\rI = I + 1\rWRITE(I)\rEND");
        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        ASSERT_TRUE(WaitFor([&] { return PaneText(form).find("I = 30") != std::string::npos; }));
        // No caret blinks in either pane.
        ButtonControl(form, MainRole::ClearButton)->SetFocus();
        ProcessEventsFor(100);
        for (int pane : {MainRole::Editor, MainRole::OutputPane})
            ASSERT_GT(EditFirstVisibleLine(*EditControl(form, pane)), 0) << "pane " << pane << " is scrolled";

        ChooseMenuCommand(*form.Window(), ID_COPY_FORM);
        const Image screen = GrabClientArea(*form.Window());
        for (int pane : {MainRole::Editor, MainRole::OutputPane}) {
            SCOPED_TRACE("pane " + std::to_string(pane));
            ExpectPaneLinesAsOnScreen(*EditBoxAt(form, pane), copy, screen);
        }
    });
}

TEST_F(MainWindowTest, HelpOpensTheDocumentBesideTheProgramAndUndoTakesBackTyping)
{
    RunWindow([&](CxDialog& form) {
        Click(form, MainRole::HelpButton);
        EXPECT_EQ(opened, std::vector<std::string>{folder.string() + "/quor.pdf"});
        EXPECT_EQ(SpokenAfterGreeting(), std::vector<std::string>{"Help?"});

        TypeProgram(form, "A = 1");
        EXPECT_EQ(app->modified, 1);
        Click(form, MainRole::UndoButton);
        EXPECT_EQ(EditorText(form), "");
    });
}

TEST_F(MainWindowTest, ReleasingTheWindowStopsAndJoinsARunningScript)
{
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText(kRunaway);
        Click(form, MainRole::RunButton);
        ASSERT_TRUE(WaitFor([&] { return TextBoxText(form, MainRole::StatusLine) == "Pondering..."; }));
        app->ReleaseMainWindow();
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_EQ(RunningFlag, 0);
        EXPECT_EQ(app->program.LastOutcome(), RunOutcome::Stopped);
        // The window services are inert now: nothing reaches the pane.
        const std::string before = PaneText(form);
        PrintOutput("late\r\n");
        EXPECT_EQ(PaneText(form), before);
        AttachMainForm(&form);  // let the fixture close the window normally
    });
}

TEST_F(MainWindowTest, PlotWindowShowsResultsMarksChangesAndFollowsAnOpenedScript)
{
    const int XAxisButtons[] = {0, 1, -1}, YAxisButtons[] = {2, 3, -1};
    WriteFile("axes.QVX", "NUM_SUBDIV 3 7\r\nLOG_AXES 0 1\r\nBK_FILE_PATH " + PathOf("back.png") +
                              "\r\nPROGRAM\r\nB = 2\r\n");
    RunWindow([&](CxDialog& form) {
        ASSERT_NE(app->plotWindow, nullptr);
        CPlotWindow& plots = *app->plotWindow;
        EditBoxAt(form, MainRole::Editor)->SetText("PLOT(X, X^2, 1, 10, 10)\r\n");
        Click(form, MainRole::RunButton);
        WaitForRunEnd();
        // The main window's timer brings the result within a tick or two.
        ASSERT_TRUE(WaitFor([&] { return plots.plotForm != nullptr; }));
        CxDialog& plotForm = *plots.plotForm;
        CxPlot& plot = *plots.Plot();
        EXPECT_EQ(plot.curveCount, 1);
        EXPECT_EQ(plot.curves[0].pointCount, 10);
        EXPECT_EQ(static_cast<CxTextBox*>(plotForm.Objects(FormListKind::TextBoxes)[2])->text, "X^2");

        // A choice in the plot window is a change of the script.
        app->modified = 0;
        ClickControl(*static_cast<CxButton*>(plotForm.Objects(FormListKind::Buttons)[1])->GetControl());
        EXPECT_EQ(LogAxes[0], 1);
        EXPECT_EQ(app->modified, 1);

        // Opening a script shows its settings there, without marking a change,
        // and the plot window's controls keep them for the next save.
        app->modified = 0;
        chosenPaths = {PathOf("axes.QVX")};
        Click(form, MainRole::OpenButton);
        EXPECT_EQ(EditorText(form), "B = 2\r\n");
        EXPECT_EQ(plotForm.GetGroupSelection(XAxisButtons), 0);
        EXPECT_EQ(plotForm.GetGroupSelection(YAxisButtons), 1);
        auto& boxes = plotForm.Objects(FormListKind::EditBoxes);
        EXPECT_EQ(static_cast<CxEditBox*>(boxes[0])->GetText(), "3");
        EXPECT_EQ(static_cast<CxEditBox*>(boxes[1])->GetText(), "7");
        EXPECT_EQ(plot.xAxis.type, 1);
        EXPECT_EQ(plot.y1Axis.type, 2);
        EXPECT_EQ(plot.xDivisions, 3);  // a logarithmic axis counts decades instead
        EXPECT_EQ(app->modified, 0);
        Click(form, MainRole::SaveButton);
        const std::string saved = ReadFile("axes.QVX");
        EXPECT_NE(saved.find("NUM_SUBDIV 3 7\r\nLOG_AXES 0 1\r\nBK_FILE_PATH " + PathOf("back.png")),
                  std::string::npos)
            << saved;
    });
    // The plot window went with the main window.
    EXPECT_EQ(app->plotWindow, nullptr);
}

namespace {

// The position of a name in the function list.
int FunctionListIndex(const std::string& name)
{
    for (int row = MainRole::FirstFunctionRow; row <= MainRole::LastFunctionRow; ++row)
        if (KeywordTable[row].name == name)
            return row - MainRole::FirstFunctionRow;
    return -1;
}

} // namespace

// Undo takes back one step at a time: a typed run, a name inserted from a
// list, a paste; Redo brings each back. A script loaded at start-up or
// opened begins a new history: Undo never returns to another program.
TEST_F(MainWindowTest, UndoTakesBackOneInsertPasteOrTypedRunAtATimeAndRedoBringsItBack)
{
    WriteFile("first.QVX", "PROGRAM\r\nOLD = 1\r\n");
    WriteFile("second.QVX", "PROGRAM\r\nB = 2\r\n");
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("first.QVX") + "\r\nEND\r\n");
    RunWindow([&](CxDialog& form) {
        CxEditBox* editor = EditBoxAt(form, MainRole::Editor);
        Control* editorControl = EditControl(form, MainRole::Editor);
        Control* functions = ListControl(form, MainRole::Functions);
        Click(form, MainRole::UndoButton);
        EXPECT_EQ(EditorText(form), "OLD = 1\r\n");
        chosenPaths = {PathOf("second.QVX")};
        Click(form, MainRole::OpenButton);
        editor->SetSelection(-1, -1);

        const std::vector<std::function<void()>> steps = {
            [&] { TypeProgram(form, "Y = "); },
            [&] { ChooseListItem(*functions, FunctionListIndex("SQRT")); },
            [&] { TypeProgram(form, "(2) + "); },
            [&] { PasteText(*editorControl, "P"); },
            [&] { ChooseListItem(*functions, FunctionListIndex("SIN")); },
            [&] { ChooseListItem(*functions, FunctionListIndex("COS")); },
            [&] { ChooseListItem(*ListControl(form, MainRole::Operators), 0); },
            [&] { ChooseListItem(*ListControl(form, MainRole::Constants), 0); },
            [&] { TypeProgram(form, "X"); },
        };
        std::vector<std::string> texts = {EditorText(form)};
        for (const auto& step : steps) {
            step();
            texts.push_back(EditorText(form));
            ASSERT_NE(texts.back(), texts[texts.size() - 2]);
        }
        EXPECT_EQ(texts.back(), "B = 2\r\nY = SQRT(2) + PSINCOS" + KeywordTable[MainRole::FirstOperatorRow].name +
                                    ConstantTable[0].name + "X");
        for (size_t k = texts.size() - 1; k-- > 0;) {
            Click(form, MainRole::UndoButton);
            EXPECT_EQ(EditorText(form), texts[k]) << "undo to step " << k;
        }
        Click(form, MainRole::UndoButton);
        EXPECT_EQ(EditorText(form), "B = 2\r\n") << "the opened program, not the one before it";
        for (size_t k = 1; k < texts.size(); ++k) {
            PressKeys(*editorControl, "Ctrl+Shift+Z");
            EXPECT_EQ(EditorText(form), texts[k]) << "redo to step " << k;
        }
    });
}

// Settings changed on the window and not yet run or saved stay as the user
// set them when a file is opened, but for those the file names: a plain
// program names none, a script never names the debug switch. The next run
// uses them.
TEST_F(MainWindowTest, OpenKeepsTheSettingsTheUserSetThatTheFileDoesNotName)
{
    WriteFile("plain.qvx", "A = SIN(30)\nWRITE(A)\n");
    WriteFile("degrees.QVX", "ANGLE_MODE 1\r\nPROGRAM\r\nA = SIN(30)\r\nWRITE(A)\r\n");
    const struct {
        const char* file;
        int angleMode;
        const char* written;
    } cases[] = {
        {"plain.qvx", 0, "A =  -9.8803162e-01\r\n"},
        {"degrees.QVX", 1, "A =   5.0000000e-01\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ResetSettings();
        fs::remove(folder / "Quorvantis.cfg");  // written by the close before
        app = std::make_unique<CQuorvantisApp>();
        app->programFolder = folder.string() + "/";
        RunWindow([&](CxDialog& form) {
            ClickControl(*ButtonControl(form, AngleGroup[0]));  // radians
            Control* decimals = EditControl(form, MainRole::Decimals);
            decimals->SetFocus();
            PressKeys(*decimals, "Ctrl+A");
            TypeText(*decimals, "7");
            Click(form, MainRole::DebugCheckBox);
            app->modified = 0;
            chosenPaths = {PathOf(c.file)};
            Click(form, MainRole::OpenButton);
            EXPECT_EQ(EditorText(form), "A = SIN(30)\r\nWRITE(A)\r\n");
            EXPECT_EQ(form.GetGroupSelection(AngleGroup), c.angleMode);
            EXPECT_EQ(form.GetGroupSelection(FormatGroup), 1);
            EXPECT_EQ(EditBoxAt(form, MainRole::Decimals)->GetText(), "7");
            EXPECT_EQ(ButtonControl(form, MainRole::DebugCheckBox)->GetCheck(), 1);
            Click(form, MainRole::RunButton);
            WaitForRunEnd();
            EXPECT_TRUE(WaitFor([&] { return PaneText(form).find(c.written) != std::string::npos; })) << PaneText(form);
            EXPECT_NE(PaneText(form).find("POSTFIX: 30 SIN"), std::string::npos) << "debug output";
        });
    }
}
