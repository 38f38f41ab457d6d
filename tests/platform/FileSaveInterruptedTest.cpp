// A save that cannot finish: a full disk, a file-size limit or a failed
// write never costs the old file; a save stopped part way leaves a copy
// named after the file; where the copy cannot take its whole name without
// replacing anything, the save still finishes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileHandle.h"
#include "platform/FileSave.h"
#include "platform/SaveCopies.h"
#include "tests/FailingWrites.h"
#include "tests/StoppedSave.h"
#include "tests/platform/FileSaveFixture.h"

namespace {

using namespace file_save_test;

// The file-size cap stands in for a full disk: the write fails after its
// first 64 bytes. Exits with 0 when the old file is whole under every name
// and no new file stayed.
void SaveOntoAFullDisk(const fs::path& folder, bool hardLinked)
{
    const fs::path file = folder / "a.QVX";
    const std::string old = "PROGRAM\r\nA = 1\r\n";
    Put(file, old);
    if (hardLinked)
        fs::create_hard_link(file, folder / "b.QVX");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap{};
    getrlimit(RLIMIT_FSIZE, &cap);
    cap.rlim_cur = 64;
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
        std::_Exit(3);
    if (WriteWholeFile(file.string(), std::string(100000, 'x')))
        std::_Exit(4);
    if (Read(file) != old || (hardLinked && Read(folder / "b.QVX") != old))
        std::_Exit(5);
    std::_Exit(Entries(folder) == (hardLinked ? 2 : 1) ? 0 : 6);
}

TEST_F(FileSaveTest, FailedWriteKeepsTheOldFile)
{
    EXPECT_EXIT(SaveOntoAFullDisk(folder, false), ::testing::ExitedWithCode(0), "");
}

TEST_F(FileSaveTest, FailedWriteKeepsTheOldTextUnderEveryHardLink)
{
    EXPECT_EXIT(SaveOntoAFullDisk(folder, true), ::testing::ExitedWithCode(0), "");
}

// Under a file-size limit below the new text's size, the save is refused
// with the system's reason, the file stays as it was and nothing is left
// beside it: for a file replaced, one written into (two names) and one
// created. Runs in a child process, whose limit ends with it; exits with 0
// when all held, else with the failing row's number.
void SaveUnderAFileSizeLimit(const fs::path& folder)
{
    LetWritesFailAtTheFileSizeLimit();
    const std::string old = "PROGRAM\r\nA = 1\r\n";
    Put(folder / "replaced.QVX", old);
    Put(folder / "linked.QVX", old);
    fs::create_hard_link(folder / "linked.QVX", folder / "second name.QVX");
    rlimit cap{};
    getrlimit(RLIMIT_FSIZE, &cap);
    cap.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
        std::_Exit(100);
    const char* names[] = {"replaced.QVX", "linked.QVX", "created.QVX"};
    int row = 0;
    for (const char* name : names) {
        ++row;
        SaveFailure failure;
        if (WriteWholeFile((folder / name).string(), std::string(100000, 'x'), &failure) ||
            failure.reason != "File too large" || !failure.newTextKeptIn.empty())
            std::_Exit(row);
    }
    if (Read(folder / "replaced.QVX") != old || Read(folder / "linked.QVX") != old || fs::exists(folder / "created.QVX"))
        std::_Exit(10);
    std::_Exit(Entries(folder) == 3 ? 0 : 11);
}

TEST_F(FileSaveTest, AFileSizeLimitRefusesTheSaveWithItsReason)
{
    EXPECT_EXIT(SaveUnderAFileSizeLimit(folder), ::testing::ExitedWithCode(0), "");
}

// The copy's name without the random letters: the file's name and "~new-".
bool IsWholeCopyOf(const fs::path& copy, const fs::path& file)
{
    const std::string name = copy.filename().string();
    const std::string prefix = file.filename().string() + "~new-";
    return copy.parent_path() == file.parent_path() && name.size() == prefix.size() + 6 &&
           name.compare(0, prefix.size(), prefix) == 0;
}

// A file with two names is written into. When that write fails part way,
// the old text is put back under both names and nothing stays beside it;
// when the put-back fails too, the whole new text is in a copy beside it,
// named after the file, and the failure names that copy.
TEST_F(FileSaveTest, AFailedWriteIntoTheFilePutsTheOldTextBack)
{
    const struct {
        const char* name;
        int failures;
        bool putBack;
    } cases[] = {
        {"a write that fails once", 1, true},
        {"writes that always fail", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-putback-");
        const fs::path one = scratch.Path() / "one.QVX";
        const fs::path two = scratch.Path() / "two.QVX";
        const std::string old = "PROGRAM\r\nA = 1\r\n// the old text, longer than the new one\r\n";
        const std::string text = "PROGRAM\r\nA = 2\r\n// the new text\r\n";
        Put(one, old);
        fs::create_hard_link(one, two);
        SaveFailure failure;
        {
            FailingWrites failing(one.string(), c.failures);
            EXPECT_FALSE(WriteWholeFile(one.string(), text, &failure));
        }
        EXPECT_EQ(failure.reason, "No space left on device");
        if (c.putBack) {
            EXPECT_EQ(Read(one), old);
            EXPECT_EQ(Read(two), old);
            EXPECT_EQ(failure.newTextKeptIn, "");
            EXPECT_EQ(Entries(scratch.Path()), 2);
        } else {
            EXPECT_TRUE(IsWholeCopyOf(failure.newTextKeptIn, one)) << failure.newTextKeptIn;
            EXPECT_EQ(Read(failure.newTextKeptIn), text);
            EXPECT_EQ(Entries(scratch.Path()), 3);
        }
        EXPECT_EQ(StatOf(one).st_ino, StatOf(two).st_ino);
    }
}

// A save stopped while it writes (the program killed): beside the file is a
// copy named after it, and what it holds says what the file holds. Stopped
// while the new file is written, the file is as it was and the copy a
// ".part"; stopped while a file with two names is written into, the copy is
// whole. Either way the copies a later Open would name are these, also
// where root saved another user's script and the copy is that user's.
TEST_F(FileSaveTest, ASaveStoppedPartWayLeavesACopyNamedAfterTheFile)
{
    const struct {
        const char* name;
        bool hardLinked;
        bool anotherUsersFile;  // saved by root, so that the copy is that user's
    } cases[] = {
        {"the new file stopped part way", false, false},
        {"the write into the file stopped part way", true, false},
        {"the new file of another user's script stopped part way", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsersFile && ::geteuid() != 0)
            continue;
        ScratchFolder scratch("quor-stopped-");
        const fs::path file = scratch.Path() / "report.QVX";
        const std::string old = "PROGRAM\r\nA = 1\r\n// the old text\r\n";
        const std::string text = "PROGRAM\r\nA = 2\r\n// the new text, longer than the old one\r\n";
        Put(file, old);
        if (c.hardLinked)
            fs::create_hard_link(file, scratch.Path() / "second.QVX");
        if (c.anotherUsersFile) {
            ASSERT_EQ(::chown(file.c_str(), UidOf("nobody"), static_cast<gid_t>(-1)), 0);
        }
        ASSERT_TRUE(SaveStoppedPartWay(file.string(), file.string(), text, c.hardLinked));
        const std::vector<fs::path> copies = SaveCopiesIn(scratch.Path());
        ASSERT_EQ(copies.size(), 1u);
        const std::string fileText = Read(file);
        if (c.hardLinked) {
            EXPECT_TRUE(IsWholeCopyOf(copies.front(), file)) << copies.front();
            EXPECT_EQ(Read(copies.front()), text);
        } else {
            EXPECT_EQ(fileText, old);
            EXPECT_TRUE(IsWholeCopyOf(copies.front().string().substr(0, copies.front().string().size() - 5), file));
            EXPECT_EQ(copies.front().extension(), ".part");
        }
        const std::vector<LeftCopy> left = TidyCopiesLeftBeside(file.string(), fileText);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front().path, copies.front().string());
        EXPECT_EQ(left.front().whole, c.hardLinked);
    }
}

// A file system that can neither rename without replacing (its rename
// takes no flags: EINVAL) nor make hard links (EPERM), as some FUSE file
// systems.
bool RenameWithoutNoReplaceOrLinks(const std::string&, const std::string&)
{
    errno = EPERM;
    return false;
}

// Where the copy cannot be given its whole name without replacing anything,
// a save still finishes, as a plain rename onto the file lets it: the file
// holds the new text and nothing is left beside it. Rows: a file replaced,
// one written into (two names).
TEST_F(FileSaveTest, ASaveFinishesOnAFileSystemWithoutNoReplaceRenamesOrLinks)
{
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "a file with two names" : "a file replaced");
        ScratchFolder scratch("quor-norename-");
        const fs::path file = scratch.Path() / "report.QVX";
        Put(file, "PROGRAM\r\nA = 1\r\n");
        if (hardLinked)
            fs::create_hard_link(file, scratch.Path() / "second.QVX");
        WholeNameCall = RenameWithoutNoReplaceOrLinks;
        SaveFailure failure;
        const bool written = WriteWholeFile(file.string(), "PROGRAM\r\nA = 2\r\n", &failure);
        WholeNameCall = RenameNoReplace;
        EXPECT_TRUE(written) << failure.reason;
        EXPECT_EQ(Read(file), "PROGRAM\r\nA = 2\r\n");
        EXPECT_EQ(Entries(scratch.Path()), hardLinked ? 2 : 1);
    }
}

}  // namespace
