// For tests that show forms on a real X screen.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/CxDialog.h"
#include "tests/ScratchFolder.h"

extern char** environ;

// Whether an on-screen test is skipped: in the off-screen run, unless
// QUOR_REQUIRE_DISPLAY asks for a display.
inline bool SkipsOffScreen()
{
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    return std::getenv("QUOR_REQUIRE_DISPLAY") == nullptr && qpa && std::string(qpa) == "offscreen";
}

// Opens an on-screen test: skipped in the off-screen run (saying why), and
// failed, never passed, where a display is wanted and none is set.
#define REQUIRE_X_DISPLAY(why)                                                    \
    do {                                                                          \
        if (SkipsOffScreen())                                                     \
            GTEST_SKIP() << "SKIPPED HERE: " << (why);                            \
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display"; \
    } while (0)

// Qt wants a private runtime folder; give it (and every program the test
// starts) a fresh one when none is set, removed when the test process ends.
inline void EnsureRuntimeFolder()
{
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return;
    static const ScratchFolder runtime("quor-runtime-");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
}

// A program the test starts with the test's environment (its standard
// output into a file when one is named); ended when the object goes.
class StartedProgram {
public:
    explicit StartedProgram(const std::vector<std::string>& args, const std::string& outputFile = {})
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!outputFile.empty())
            posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (args.empty() || posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~StartedProgram()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

private:
    pid_t pid = -1;
};

// The transform the form window gives a form file shown on this screen:
// the window placement and the fit of the form into its client area, by
// the form window's own functions. False when the form cannot be loaded.
inline bool FormWindowTransformOnScreen(const std::string& formPath, FormTransform& t)
{
    CxDialog form;
    form.formPath = formPath;
    if (!form.LoadForm() || !form.ComputeLogicalRect())
        return false;
    const int nominal = std::clamp(static_cast<int>(form.nominalWidth * CxDialog::FormScaleFactor), 64, 4096);
    const WindowPlacement p =
        ComputeWindowPlacement(PlatformWindow::ScreenSize(), form.logicalRect, form.screenFraction, nominal, true);
    Rect title;
    return ComputeFitTransform({0, 0, p.width, p.height}, form.logicalRect, form.scaleMode, form.titleTop, t, title);
}
