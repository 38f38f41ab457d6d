// A file-size limit (ulimit -f) ends neither a Save nor the program: a Save
// of a larger script is refused with the system's reason and leaves the
// script as it was, and the program starts under such a limit. The programs
// it starts get the limit's signal as every program has it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/QuorvantisApp.h"
#include "app/ScriptFile.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "tests/OrdinaryUser.h"
#include "tests/app/ProgramStart.h"
#include "tests/forms/OnScreenTestSupport.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

bool LimitFileSize(rlim_t bytes)
{
    rlimit cap{};
    ::getrlimit(RLIMIT_FSIZE, &cap);
    cap.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &cap) == 0;
}

// Runs in a child process, whose limit ends with it: the program's start
// sets the process up as LetWritesFailAtTheFileSizeLimit does.
std::string SaveALargeScriptUnderTheLimit()
{
    LetWritesFailAtTheFileSizeLimit();
    ScratchFolder scratch("quor-fsize-");
    const std::string script = scratch.File("script.QVX");
    const std::string old = "PROGRAM\r\nA = 1\r\n";
    if (!WriteWholeFile(script, old) || !LimitFileSize(4096))
        return ordinary_user::Failure("setting up");
    std::vector<std::string> messages;
    Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
        messages.push_back(text);
        return IDOK;
    };
    CQuorvantisApp app;
    app.scriptPath = script;
    app.programText = "// " + std::string(100000, 'x') + "\r\n";
    app.modified = 1;
    if (app.SaveProgramFile(false))
        return "saved";
    if (messages != std::vector<std::string>{"Cannot Create File: " + script + "\nFile too large"})
        return "messages: " + (messages.empty() ? std::string("none") : messages.front());
    std::string now;
    if (!ReadWholeFile(script, now) || now != old)
        return "the script changed";
    const auto names = std::distance(fs::directory_iterator(scratch.Path()), {});
    if (names != 1)
        return std::to_string(names) + " names in the folder: something was left beside the script";
    return app.modified == 1 ? "" : "the modified flag was cleared";
}

} // namespace

TEST(FileSizeLimitTest, ASaveBeyondTheLimitIsRefusedWithTheReason)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveALargeScriptUnderTheLimit), "");
}

// The real program, copied with its forms into a folder of its own, under
// the limit `ulimit -f 1000` sets: it is still running after a few seconds
// of start-up (the sound system's client alone writes more at start), and
// is then ended here.
TEST(FileSizeLimitTest, TheProgramStartsUnderTheLimit)
{
    ScratchFolder scratch("quor-fsize-start-");
    const std::string program = CopyProgramInto(scratch.Path());
    EXPECT_EQ(EndsWithinSeconds(program, [] { return LimitFileSize(1000 * 1024); }), "");
}

namespace {

// A stand-in for the desktop's opener of documents (xdg-open), and for any
// other program: it writes the signals it was started with ignored, as the
// system lists them, into the file named after it in its folder.
const char* const SignalsReport =
    "#!/bin/sh\n"
    "grep '^SigIgn:' /proc/self/status > \"$(dirname \"$0\")/$(basename \"$0\").signals\"\n";

// Whether SIGXFSZ is among the ignored signals of a /proc status line
// "SigIgn:\t<hexadecimal mask>", whose bit n - 1 stands for signal n.
bool IgnoresFileSizeSignal(const std::string& line)
{
    const unsigned long long mask = std::strtoull(line.substr(line.find('\t') + 1).c_str(), nullptr, 16);
    return (mask >> (SIGXFSZ - 1)) & 1;
}

// Starts program the way the row says, in a process that was set up as the
// program's start sets it up; exits with 0 when the program it started had
// the signal's default, 1 when it had it ignored, 2 when it did not run.
void StartAProgramAfterTheStart(const std::string& folder, const std::string& how)
{
    LetWritesFailAtTheFileSizeLimit();
    const std::string program = folder + "/xdg-open";
    std::ofstream(program) << SignalsReport;
    fs::permissions(program, fs::perms(0755));
    ::setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
    if (how == "the help viewer") {
        EnsurePlatformApplication();
        ResetServices();
        Services().shellOpen(folder + "/quor.pdf");
    } else if (::fork() == 0) {
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string line;
    while (line.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream report(program + ".signals");
        std::getline(report, line);
    }
    std::_Exit(line.empty() ? 2 : IgnoresFileSizeSignal(line) ? 1 : 0);
}

} // namespace

// The program ignores nothing on behalf of the programs it starts: the help
// viewer (the desktop's opener of documents) and a program started directly
// get the file-size signal with its default disposition, which ends a
// program at the limit unless it says otherwise. The window system opens
// documents only on a real display: the off-screen run skips that row, the
// run under a virtual X server (tests/CMakeLists.txt) has it.
TEST(FileSizeLimitTest, ProgramsTheProgramStartsGetTheSignalsDefault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* how : {"the help viewer", "a program started directly"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "the help viewer" && SkipsOffScreen())
            continue;
        ScratchFolder scratch("quor-fsize-child-");
        EXPECT_EXIT(StartAProgramAfterTheStart(scratch.Path().string(), how), ::testing::ExitedWithCode(0), "");
    }
}
