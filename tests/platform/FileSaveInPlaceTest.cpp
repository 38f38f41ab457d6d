// A file the user may write in a folder the user may not (a shared project
// folder of root's): Save writes it in place, and the copy that holds the
// whole new text meanwhile goes to the user's private folder for copies,
// where the next start or Open finds what a save cut short left.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSave.h"
#include "platform/SaveCopies.h"
#include "tests/StoppedSave.h"
#include "tests/platform/FileSaveFixture.h"

namespace {

using namespace file_save_test;

// A folder of root's that others may enter but not write, holding
// "w.QVX" of root's with mode, and a state folder of nobody's own where the
// save keeps its private copies ($XDG_STATE_HOME).
struct SharedProjectFolder {
    ScratchFolder scratch{"quor-inplace-"};
    fs::path project = scratch.Path() / "project";
    fs::path file = project / "w.QVX";
    fs::path state = scratch.Path() / "state";

    SharedProjectFolder(mode_t mode, bool hardLinked, const std::string& text)
    {
        ::chmod(scratch.Path().c_str(), 0755);
        fs::create_directory(project);
        fs::create_directory(state);
        ::chown(state.c_str(), UidOf("nobody"), static_cast<gid_t>(-1));
        ::chmod(state.c_str(), 0700);
        if (mode != 0) {
            Put(file, text);
            ::chmod(file.c_str(), mode);
            if (hardLinked)
                fs::create_hard_link(file, project / "second name.QVX");
        }
        ::chmod(project.c_str(), 0755);
    }
    // Every regular file under the state folder: the copies a save kept.
    std::vector<fs::path> PrivateCopies() const
    {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::recursive_directory_iterator(state))
            if (entry.is_regular_file())
                copies.push_back(entry.path());
        return copies;
    }
};

// Runs check as nobody with the state folder as $XDG_STATE_HOME.
std::string RunAsNobodyWithState(const fs::path& state, const std::function<std::string()>& check)
{
    return RunAsOrdinaryUser([&]() -> std::string {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        return check();
    });
}

// A file nobody may write is written in place (it keeps its inode, owner,
// mode and second name), and nothing is left in either folder; a file
// nobody may not write, and a new file, are refused with the system's
// reason, and nothing is made.
TEST(FileSaveInPlaceTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user's needs root";
    const struct {
        const char* name;
        mode_t mode;  // 0: no file yet
        bool hardLinked;
        bool written;
    } cases[] = {
        {"a file everyone may write", 0666, false, true},
        {"a file everyone may write, with a second name", 0666, true, true},
        {"a file only its owner may write", 0644, false, false},
        {"a new file", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = "PROGRAM\r\nA = 1\r\n// the old text, longer than the new one\r\n";
        const std::string text = "PROGRAM\r\nA = 2\r\n";
        const SharedProjectFolder shared(c.mode, c.hardLinked, old);
        const struct stat before = StatOf(shared.file);
        EXPECT_EQ(RunAsNobodyWithState(shared.state, [&]() -> std::string {
                      SaveFailure failure;
                      const bool written = WriteWholeFile(shared.file.string(), text, &failure);
                      if (written != c.written)
                          return written ? "written" : "refused: " + failure.reason;
                      if (!written && failure.reason != "Permission denied")
                          return "the reason given: " + failure.reason;
                      return {};
                  }),
                  "");
        if (c.mode == 0) {
            EXPECT_FALSE(fs::exists(shared.file));
        } else {
            EXPECT_EQ(Read(shared.file), c.written ? text : old);
            const struct stat after = StatOf(shared.file);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, 0u);
            EXPECT_EQ(Octal(after.st_mode & 07777), Octal(c.mode));
        }
        EXPECT_EQ(Entries(shared.project), c.mode == 0 ? 0 : c.hardLinked ? 2 : 1);
        EXPECT_TRUE(shared.PrivateCopies().empty());
    }
}

// A save in place cut short: stopped while its copy is written, the file is
// as it was; stopped while the file is written, the copy holds the whole new
// text. Either way the copy is nobody's, readable by nobody alone, named
// after the file, and the one the tidy at the next start or Open names.
TEST(FileSaveInPlaceTest, ASaveInPlaceCutShortLeavesAPrivateCopyTheNextOpenNames)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user's needs root";
    for (const bool inTheFile : {false, true}) {
        SCOPED_TRACE(inTheFile ? "stopped in the file" : "stopped in the copy");
        const std::string old = "PROGRAM\r\nA = 1\r\n// the old text\r\n";
        const std::string text = "PROGRAM\r\nA = 2\r\n// the new text, longer than the old one\r\n";
        const SharedProjectFolder shared(0666, false, old);
        EXPECT_EQ(RunAsNobodyWithState(shared.state, [&]() -> std::string {
                      if (!SaveStoppedPartWay(shared.file.string(), shared.file.string(), text, inTheFile))
                          return "the save was not stopped";
                      const std::vector<LeftCopy> left = TidyCopiesLeftBeside(shared.file.string(), Read(shared.file));
                      if (left.size() != 1)
                          return std::to_string(left.size()) + " copies named";
                      if (left.front().whole != inTheFile)
                          return left.front().path + (left.front().whole ? " named whole" : " named not whole");
                      return left.front().path.find("w.QVX~new-") == std::string::npos ? "named " + left.front().path
                                                                                          : "";
                  }),
                  "");
        if (!inTheFile) {
            EXPECT_EQ(Read(shared.file), old);
        }
        EXPECT_EQ(Entries(shared.project), 1);
        const std::vector<fs::path> copies = shared.PrivateCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies.front().filename().string().rfind("w.QVX~new-", 0), 0u) << copies.front();
        const struct stat copy = StatOf(copies.front());
        EXPECT_EQ(copy.st_uid, UidOf("nobody"));
        EXPECT_EQ(Octal(copy.st_mode & 07777), "0600");
        if (inTheFile) {
            EXPECT_EQ(Read(copies.front()), text);
        }
    }
}

}  // namespace
