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
#include "platform/PrivateCopyFolder.h"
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
// after the file, in nobody's state folder (or, where nobody has none to
// write, in nobody's folder in /var/tmp), and the one the tidy at the next
// start or Open names.
TEST(FileSaveInPlaceTest, ASaveInPlaceCutShortLeavesAPrivateCopyTheNextOpenNames)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user's needs root";
    const struct {
        const char* name;
        bool inTheFile;
        bool ownStateFolder;
    } cases[] = {
        {"stopped in the copy", false, true},
        {"stopped in the file", true, true},
        {"stopped in the file, with no state folder of the user's own", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = "PROGRAM\r\nA = 1\r\n// the old text\r\n";
        const std::string text = "PROGRAM\r\nA = 2\r\n// the new text, longer than the old one\r\n";
        const SharedProjectFolder shared(0666, false, old);
        // A state folder of root's that nobody may not write.
        const fs::path rootsState = shared.scratch.Path() / "root's state";
        fs::create_directory(rootsState);
        const fs::path state = c.ownStateFolder ? shared.state : rootsState;
        const std::string copies = c.ownStateFolder ? (shared.state / "quorvantis/save-copies/").string()
                                                    : "/var/tmp/quorvantis-save-copies-" +
                                                          std::to_string(UidOf("nobody")) + "/";
        EXPECT_EQ(RunAsNobodyWithState(state, [&]() -> std::string {
                      if (!SaveStoppedPartWay(shared.file.string(), shared.file.string(), text, c.inTheFile))
                          return "the save was not stopped";
                      const std::vector<LeftCopy> left = TidyCopiesLeftBeside(shared.file.string(), Read(shared.file));
                      if (left.size() != 1)
                          return std::to_string(left.size()) + " copies named";
                      const fs::path copy = left.front().path;
                      std::string wrong;
                      if (left.front().whole != c.inTheFile)
                          wrong = left.front().whole ? "named whole" : "named not whole";
                      else if (!copy.string().starts_with(copies) || !copy.filename().string().starts_with("w.QVX~new-"))
                          wrong = "not where it belongs";
                      else if (Octal(StatOf(copy).st_mode & 07777) != "0600" || StatOf(copy).st_uid != ::geteuid())
                          wrong = "readable by others";
                      else if (c.inTheFile && Read(copy) != text)
                          wrong = "holding " + Read(copy);
                      if (!c.ownStateFolder) {
                          ::unlink(copy.c_str());
                          ::rmdir(copy.parent_path().c_str());
                          ::rmdir(copy.parent_path().parent_path().c_str());
                      }
                      return wrong.empty() ? "" : copy.string() + ": " + wrong;
                  }),
                  "");
        if (!c.inTheFile) {
            EXPECT_EQ(Read(shared.file), old);
        }
        EXPECT_EQ(Entries(shared.project), 1);
        EXPECT_EQ(Entries(rootsState), 0);
        EXPECT_EQ(shared.PrivateCopies().size(), c.ownStateFolder ? 1u : 0u);
    }

    // A folder another user put at that name in /var/tmp is not used: the
    // save is refused, and nothing goes into the folder; a copy of theirs in
    // it is no copy to name.
    const SharedProjectFolder shared(0666, false, "PROGRAM\r\nA = 1\r\n");
    const fs::path rootsState = shared.scratch.Path() / "root's state";
    fs::create_directory(rootsState);
    const fs::path planted = "/var/tmp/quorvantis-save-copies-" + std::to_string(UidOf("nobody"));
    fs::remove_all(planted);
    ASSERT_TRUE(fs::create_directory(planted));
    ::chmod(planted.c_str(), 0777);
    EXPECT_EQ(RunAsNobodyWithState(rootsState, [&]() -> std::string {
                  SaveFailure failure;
                  if (WriteWholeFile(shared.file.string(), "PROGRAM\r\nA = 2\r\n", &failure))
                      return "written";
                  return failure.reason == "Permission denied" ? "" : "the reason given: " + failure.reason;
              }),
              "");
    EXPECT_EQ(Entries(planted), 0);
    // The folder for the project's scripts, as root's own save would name it.
    const fs::path forTheProject = planted / fs::path(PrivateCopyFoldersOf(shared.file.string()).back())
                                                 .parent_path()
                                                 .filename();
    fs::create_directory(forTheProject);
    ::chmod(forTheProject.c_str(), 0777);
    Put(forTheProject / "w.QVX~new-AAAAAA", "PROGRAM\r\nA = 9\r\n");
    EXPECT_EQ(RunAsNobodyWithState(rootsState, [&]() -> std::string {
                  const std::vector<LeftCopy> left = TidyCopiesLeftBeside(shared.file.string(), Read(shared.file));
                  return left.empty() ? "" : "named " + left.front().path;
              }),
              "");
    fs::remove_all(planted);
    EXPECT_EQ(Read(shared.file), "PROGRAM\r\nA = 1\r\n");
}

}  // namespace
