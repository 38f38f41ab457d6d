// Whole-file reading and writing: a save that fails part way never costs
// the old file, and a folder where a file is expected is a failure, not an
// exception.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "script/WholeFile.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("quor-wholefile-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Read(const fs::path& path)
    {
        std::string contents = "<unread>";
        ReadWholeFile(path.string(), contents);
        return contents;
    }
    // The names in the folder, to see that no temporary file stayed.
    int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
};

TEST_F(WholeFileTest, WritesReplaceTheFileOrLeaveItAlone)
{
    const fs::path file = folder / "a.QVX";
    ASSERT_TRUE(WriteWholeFile(file.string(), "old text"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFile(file.string(), "new text"));
    EXPECT_EQ(Read(file), "new text");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(), 1);

    // Through a symbolic link: the link stays, its target changes.
    fs::create_symlink(file, folder / "link.QVX");
    ASSERT_TRUE(WriteWholeFile((folder / "link.QVX").string(), "linked"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.QVX"));
    EXPECT_EQ(Read(file), "linked");

    // A folder where the file belongs, and a folder that does not exist.
    fs::create_directories(folder / "dir.QVX");
    EXPECT_FALSE(WriteWholeFile((folder / "dir.QVX").string(), "x"));
    EXPECT_TRUE(fs::is_directory(folder / "dir.QVX"));
    EXPECT_FALSE(WriteWholeFile((folder / "none" / "b.QVX").string(), "x"));
    EXPECT_EQ(Entries(), 3);
}

// The file-size cap stands in for a full disk: the write fails after its
// first 64 bytes. Exits with 0 when the old file is whole and no new file
// stayed.
void SaveOntoAFullDisk(const fs::path& folder)
{
    const fs::path file = folder / "a.QVX";
    const std::string old = "PROGRAM\r\nA = 1\r\n";
    if (!WriteWholeFile(file.string(), old))
        std::_Exit(2);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap{};
    getrlimit(RLIMIT_FSIZE, &cap);
    cap.rlim_cur = 64;
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
        std::_Exit(3);
    if (WriteWholeFile(file.string(), std::string(100000, 'x')))
        std::_Exit(4);
    std::string contents;
    if (!ReadWholeFile(file.string(), contents) || contents != old)
        std::_Exit(5);
    std::_Exit(std::distance(fs::directory_iterator(folder), {}) == 1 ? 0 : 6);
}

TEST_F(WholeFileTest, FailedWriteKeepsTheOldFile)
{
    EXPECT_EXIT(SaveOntoAFullDisk(folder), ::testing::ExitedWithCode(0), "");
}

// Run as an ordinary user in a folder that user may write: a file the user
// may not write is refused and kept byte for byte with its mode, also
// through a symbolic link; a writable one is still replaced by a rename (a
// new file, so that no reader sees it half written) and keeps its mode.
std::string SaveOverFilesOfEachMode()
{
    ScratchFolder scratch("quor-modes-");
    const struct {
        const char* name;
        fs::perms mode;
        bool throughLink;
        bool written;
    } cases[] = {
        {"write-protected", fs::perms(0444), false, false},
        {"write-protected, through a link", fs::perms(0444), true, false},
        {"writable", fs::perms(0644), false, true},
        {"writable by the owner only", fs::perms(0600), false, true},
    };
    for (const auto& c : cases) {
        const std::string file = scratch.File(std::string(c.name) + ".QVX");
        const std::string old = std::string("PROGRAM\r\nA = 1\r\n// ") + c.name + "\r\n";
        if (!WriteWholeFile(file, old))
            return std::string(c.name) + ": the old file could not be written";
        fs::permissions(file, c.mode);
        std::string saved = file;
        if (c.throughLink) {
            saved = scratch.File(std::string(c.name) + " link.QVX");
            fs::create_symlink(file, saved);
        }
        struct stat before {};
        ::stat(file.c_str(), &before);
        const bool written = WriteWholeFile(saved, "PROGRAM\r\nA = 2\r\n");
        struct stat after {};
        ::stat(file.c_str(), &after);
        std::string contents;
        ReadWholeFile(file, contents);
        const std::string expected = c.written ? "PROGRAM\r\nA = 2\r\n" : old;
        if (written != c.written)
            return std::string(c.name) + (written ? ": written" : ": refused");
        if (contents != expected)
            return std::string(c.name) + ": the file holds \"" + contents + "\"";
        if (fs::status(file).permissions() != c.mode)
            return std::string(c.name) + ": the mode changed";
        if ((after.st_ino != before.st_ino) != c.written)
            return std::string(c.name) + (c.written ? ": written in place" : ": replaced");
    }
    const auto entries = std::distance(fs::directory_iterator(scratch.Path()), {});
    if (entries != 5)
        return std::to_string(entries) + " names in the folder: a temporary file stayed";
    return {};
}

TEST(WholeFileAsUserTest, WriteProtectedFileIsLeftAloneAndWritableOnesReplaced)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveOverFilesOfEachMode), "");
}

TEST_F(WholeFileTest, ReadingAFolderFails)
{
    std::string contents = "kept";
    EXPECT_FALSE(ReadWholeFile(folder.string(), contents));
    EXPECT_FALSE(ReadWholeFile((folder / "missing").string(), contents));
    EXPECT_EQ(contents, "kept");
}

// Only a regular file is read as a script: a pipe would wait for a writer
// and a device may never end.
TEST_F(WholeFileTest, ReadingARegularFileOnly)
{
    ASSERT_TRUE(WriteWholeFile((folder / "a.QVX").string(), "text"));
    fs::create_symlink(folder / "a.QVX", folder / "link.QVX");
    ASSERT_EQ(::mkfifo((folder / "pipe.QVX").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* contents;  // nullptr: refused
    } cases[] = {
        {(folder / "a.QVX").string(), "text"},
        {(folder / "link.QVX").string(), "text"},
        {(folder / "pipe.QVX").string(), nullptr},
        {"/dev/null", nullptr},
        {folder.string(), nullptr},
        {(folder / "missing").string(), nullptr},
    };
    for (const auto& c : cases) {
        std::string contents = "kept";
        EXPECT_EQ(ReadRegularFile(c.path, contents), c.contents != nullptr) << c.path;
        EXPECT_EQ(contents, c.contents ? c.contents : "kept") << c.path;
    }
}

}  // namespace
