// Runs the real main window (the generated main form, the real controller)
// under the offscreen platform with scripted answers for message boxes, file
// dialogs and the shell, and a recording speech back end. A test body runs
// inside the window's modal event loop, on the user-interface thread, and
// drives the window through the platform's test driver.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainOutput.h"
#include "app/MainWindow.h"
#include "app/QuorvantisApp.h"
#include "app/ScriptFile.h"
#include "app/Speech.h"
#include "forms/Button.h"
#include "forms/CxDialog.h"
#include "forms/DropDownList.h"
#include "forms/EditBox.h"
#include "forms/TextBox.h"
#include "numeric/RunFlags.h"
#include "platform/Application.h"
#include "platform/PlatformWindow.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"
#include "platform/UiThread.h"
#include "values/Settings.h"

namespace fs = std::filesystem;

// The settings globals as the process starts, put back for every test.
inline void ResetSettings()
{
    AngleMode = 1;
    NumberFormat = 1;
    CoordinateMode = 1;
    NumDecimals = 4;
    NumSubdivisions[0] = NumSubdivisions[1] = 6;
    LogAxes[0] = LogAxes[1] = 0;
    BackgroundImagePath.clear();
    DebugMode = 0;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApplication();
        ResetSettings();
        LastCaretLine = 0;
        folder = fs::temp_directory_path() /
                 ("quor-main-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(fs::path(QUOR_BINARY_DIR) / "Quorvantis.DFE", folder / "Quorvantis.DFE");
        fs::copy_file(fs::path(QUOR_BINARY_DIR) / "Quorvantis_Plot.DFE", folder / "Quorvantis_Plot.DFE");
        app = std::make_unique<CQuorvantisApp>();
        app->programFolder = folder.string() + "/";
        app->versionText = "3.141592654 - October 28, 2024";

        speech = std::make_shared<RecordingSpeechBackEnd::Log>();
        theSpeech.SetLanguage("en");
        theSpeech.SetBackEndFactory([log = speech] { return std::make_unique<RecordingSpeechBackEnd>(log); });
        Services().messageBox = [this](const std::string& text, const std::string&, MessageBoxKind kind) {
            messages.push_back(text);
            if (answers.empty())
                return kind == MessageBoxKind::Ok ? IDOK : IDNO;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        Services().fileDialog = [this](const FileDialogRequest& r, std::string& path) {
            dialogTitles.push_back(r.title);
            if (chosenPaths.empty())
                return false;
            path = chosenPaths.front();
            chosenPaths.pop_front();
            return !path.empty();
        };
        Services().shellOpen = [this](const std::string& path) { opened.push_back(path); };
    }

    void TearDown() override
    {
        app.reset();
        theSpeech.Shutdown();
        AttachSpeechSink(nullptr);
        ResetServices();
        fs::remove_all(folder);
    }

    // Runs the main window with body inside its modal loop; closes it
    // afterwards when the body left it open.
    void RunWindow(const std::function<void(CxDialog&)>& body)
    {
        std::thread driver([&] {
            for (bool done = false; !done;) {
                RunOnUiThread([&] {
                    CxDialog* form = MainForm;
                    if (!form || !form->Window() || !form->Window()->IsModalRunning())
                        return;
                    done = true;
                    body(*form);
                    if (MainForm == form) {
                        // Leave without questions whatever the body did.
                        WaitForRunEnd();
                        form->keepOpen = false;
                        app->closeRefused = false;
                        app->modified = 0;
                        PressCloseBox(*form->Window());
                    }
                });
                if (!done)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        app->RunMainWindow();
        driver.join();
    }

    // Handles events until the last run has ended (at most 10 s).
    void WaitForRunEnd()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (RunningFlag != 0 && std::chrono::steady_clock::now() < until)
            ProcessEventsFor(5);
        ProcessPendingEvents();
    }

    // Handles events until cond holds (at most 5 s); the result is cond's.
    bool WaitFor(const std::function<bool()>& cond)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!cond() && std::chrono::steady_clock::now() < until)
            ProcessEventsFor(5);
        return cond();
    }

    std::vector<std::string> Spoken()
    {
        theSpeech.WaitUntilIdle();
        std::lock_guard lock(speech->mutex);
        return speech->spoken;
    }

    // Speech heard since the greeting.
    std::vector<std::string> SpokenAfterGreeting()
    {
        std::vector<std::string> all = Spoken();
        if (!all.empty() && all.front() == "Eureka")
            all.erase(all.begin());
        return all;
    }

    // Control ids repeat across kinds: controls are reached through their
    // objects.
    static Control* ButtonControl(CxDialog& form, int position)
    {
        return static_cast<CxButton*>(form.Objects(FormListKind::Buttons)[position])->GetControl();
    }
    static Control* EditControl(CxDialog& form, int position) { return EditBoxAt(form, position)->GetControl(); }
    static Control* ListControl(CxDialog& form, int position) { return ListBoxAt(form, position)->GetControl(); }
    static std::string EditorText(CxDialog& form) { return EditBoxAt(form, MainRole::Editor)->GetText(); }
    static std::string PaneText(CxDialog& form) { return EditBoxAt(form, MainRole::OutputPane)->GetText(); }
    static std::string TextBoxText(CxDialog& form, int position) { return TextBoxAt(form, position)->text; }

    void Click(CxDialog& form, int button) { ClickControl(*ButtonControl(form, button)); }

    void TypeProgram(CxDialog& form, const std::string& text)
    {
        Control* editor = EditControl(form, MainRole::Editor);
        editor->SetFocus();
        TypeText(*editor, text);
    }

    void WriteFile(const std::string& name, const std::string& contents)
    {
        ASSERT_TRUE(WriteWholeFile((folder / name).string(), contents));
    }
    std::string ReadFile(const std::string& name)
    {
        std::string contents;
        ReadWholeFile((folder / name).string(), contents);
        return contents;
    }
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    std::unique_ptr<CQuorvantisApp> app;
    std::shared_ptr<RecordingSpeechBackEnd::Log> speech;
    std::vector<std::string> messages;
    std::deque<int> answers;
    std::deque<std::string> chosenPaths;
    std::vector<std::string> dialogTitles;
    std::vector<std::string> opened;
};
