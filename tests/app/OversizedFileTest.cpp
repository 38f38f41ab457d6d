// No file's size ends the program or costs what the user typed: a script
// larger than the program reads whole is refused with the reason; a copy
// beside the script larger than memory is named; a script that grew to
// 64 GB after it was opened is still replaced by Save. Each check runs with
// no more than another gigabyte of address space, where reading such a file
// into memory fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/QuorvantisApp.h"
#include "app/ScriptFile.h"
#include "platform/Services.h"
#include "tests/AddressSpaceLimit.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"
#include "tests/app/ProgramStart.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t Huge = std::uintmax_t{64} << 30;
const std::string Script = "ANGLE_MODE 1\r\nPROGRAM\r\nA = 1\r\n";

void Put(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// Message boxes answered with answer; the texts they showed go to shown.
void AnswerMessages(std::vector<std::string>& shown, int answer)
{
    Services().messageBox = [&shown, answer](const std::string& text, const std::string&, MessageBoxKind) {
        shown.push_back(text);
        return answer;
    };
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts)
        all += "[" + t + "]";
    return all;
}

TEST(OversizedFileTest, AScriptTooLargeIsRefusedWithTheReason)
{
    ScratchFolder scratch("quor-oversized-");
    const std::string huge = scratch.File("huge.QVX");
    Put(huge, Script);
    fs::resize_file(huge, Huge);
    const std::string open = scratch.File("open.QVX");
    const std::string result = RunWithAddressSpaceMargin(GiB, [&]() -> std::string {
        std::vector<std::string> shown;
        AnswerMessages(shown, IDOK);
        CQuorvantisApp app;
        app.scriptPath = open;
        app.programText = "typed\r\n";
        if (app.LoadProgramFile(huge))
            return "opened";
        if (shown != std::vector<std::string>{"Cannot Open File: " + huge + "\nFile too large"})
            return "messages " + Joined(shown);
        if (app.programText != "typed\r\n" || app.scriptPath != open)
            return "the editor's text or the script changed";
        return "";
    });
    EXPECT_EQ(result, "");
}

// Rows: a script replaced, and one with a second name, which Save writes
// into.
TEST(OversizedFileTest, AScriptThatGrewTo64GBIsReplacedBySave)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        ScratchFolder scratch("quor-oversized-");
        const std::string script = scratch.File("a.QVX");
        Put(script, Script);
        if (linked)
            fs::create_hard_link(script, scratch.File("b.QVX"));
        const std::string result = RunWithAddressSpaceMargin(GiB, [&]() -> std::string {
            std::vector<std::string> shown;
            AnswerMessages(shown, IDYES);
            CQuorvantisApp app;
            if (!app.LoadProgramFile(script))
                return "not opened";
            fs::resize_file(script, Huge);
            app.programText = "B = 2\r\n";
            if (!app.SaveProgramFile(false))
                return "not saved: " + Joined(shown);
            if (shown != std::vector<std::string>{"The file has changed on disk. Replace it?"})
                return "messages " + Joined(shown);
            if (fs::file_size(script) != FormatProgramFile("B = 2\r\n").size())
                return "the file holds " + std::to_string(fs::file_size(script)) + " bytes";
            return "";
        });
        EXPECT_EQ(result, "");
    }
}

// The owner of a script leaves a sparse file of 3 GB at a copy's name:
// opening the script names it, whole, and keeps it. Rows: the owner opens
// the script; another user opens it in a sticky folder shared by everyone
// (when the test runs as root, which can make files of two users).
TEST(OversizedFileTest, ACopyLargerThanMemoryIsNamed)
{
    for (const bool anotherUser : {false, true}) {
        SCOPED_TRACE(anotherUser ? "another user, a shared folder" : "the script's owner");
        if (anotherUser && ::geteuid() != 0)
            continue;
        ScratchFolder scratch("quor-oversized-");
        if (anotherUser)
            fs::permissions(scratch.Path(), fs::perms::all | fs::perms::sticky_bit);
        const std::string script = scratch.File("shared.QVX");
        const std::string copy = scratch.File("shared.QVX~new-AAAAAA");
        Put(script, Script);
        Put(copy, Script);
        fs::resize_file(copy, std::uintmax_t{3} << 30);
        const std::string result = RunInChildProcess(
            [&]() -> std::string {
                const std::string user = anotherUser ? ordinary_user::BecomeOrdinaryUser() : "";
                return user.empty() ? LimitAddressSpace(GiB) : user;
            },
            [&]() -> std::string {
                std::vector<std::string> shown;
                AnswerMessages(shown, IDOK);
                CQuorvantisApp app;
                if (!app.LoadProgramFile(script))
                    return "not opened";
                const std::string named =
                    "An unfinished Save of " + script + " left its new text beside it:\n" + copy + " (whole)";
                if (shown != std::vector<std::string>{named})
                    return "messages " + Joined(shown);
                return app.programText == "A = 1\r\n" ? "" : "the program is " + app.programText;
            });
        EXPECT_EQ(result, "");
        EXPECT_TRUE(fs::exists(copy));
    }
}

// The real program, whose configuration names a last script of 64 GB, or a
// script beside which a sparse file of 3 GB has a copy's name, starts under
// a 1.5 GB address-space limit (`ulimit -v`) and is still running six
// seconds later, its message shown. (Reading such a file whole failed
// within about two seconds under that limit; under the 2 GB where it was
// first seen, only after five.)
TEST(OversizedFileTest, TheProgramStartsWhateverTheSizeOfItsLastScript)
{
    for (const bool scriptTooLarge : {true, false}) {
        SCOPED_TRACE(scriptTooLarge ? "a last script of 64 GB" : "a copy of 3 GB");
        ScratchFolder scratch("quor-oversized-start-");
        const std::string program = CopyProgramInto(scratch.Path());
        const std::string script = scratch.File("shared.QVX");
        Put(script, Script);
        if (scriptTooLarge) {
            fs::resize_file(script, Huge);
        } else {
            Put(script + "~new-AAAAAA", Script);
            fs::resize_file(script + "~new-AAAAAA", std::uintmax_t{3} << 30);
        }
        Put(scratch.File("Quorvantis.cfg"), "LAST_PATH " + script + "\r\nDEBUG_MODE 0\r\nEND\r\n");
        EXPECT_EQ(EndsWithinSeconds(program, [] { return LimitAddressSpaceTo(3 * GiB / 2); }, 6), "");
    }
}

} // namespace
