// Saving a whole file: the file is replaced or left alone, every hard link
// shows the new text, a symbolic link is followed (also to a target that
// does not exist yet, but not another user's link in a shared folder), and
// every name the system allows can be saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/FileSave.h"
#include "tests/platform/FileSaveFixture.h"

namespace {

using namespace file_save_test;

TEST_F(FileSaveTest, WritesReplaceTheFileOrLeaveItAlone)
{
    const fs::path file = folder / "a.QVX";
    ASSERT_TRUE(WriteWholeFile(file.string(), "old text"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFile(file.string(), "new text"));
    EXPECT_EQ(Read(file), "new text");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(folder), 1);

    // Through a symbolic link: the link stays, its target changes.
    fs::create_symlink(file, folder / "link.QVX");
    ASSERT_TRUE(WriteWholeFile((folder / "link.QVX").string(), "linked"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.QVX"));
    EXPECT_EQ(Read(file), "linked");

    // A folder where the file belongs, and a folder that does not exist:
    // refused with the system's reason.
    fs::create_directories(folder / "dir.QVX");
    SaveFailure failure;
    EXPECT_FALSE(WriteWholeFile((folder / "dir.QVX").string(), "x", &failure));
    EXPECT_EQ(failure.reason, "Is a directory");
    EXPECT_TRUE(fs::is_directory(folder / "dir.QVX"));
    EXPECT_FALSE(WriteWholeFile((folder / "none" / "b.QVX").string(), "x", &failure));
    EXPECT_EQ(failure.reason, "No such file or directory");
    // Links that lead round to each other.
    fs::create_symlink("loop two.QVX", folder / "loop one.QVX");
    fs::create_symlink("loop one.QVX", folder / "loop two.QVX");
    EXPECT_FALSE(WriteWholeFile((folder / "loop one.QVX").string(), "x", &failure));
    EXPECT_EQ(failure.reason, "Too many levels of symbolic links");
    EXPECT_EQ(Entries(folder), 5);
}

// Two names of one file: saved through either, both show the new text, and
// they stay one file.
TEST_F(FileSaveTest, EveryHardLinkShowsTheNewText)
{
    const fs::path one = folder / "one.QVX";
    const fs::path two = folder / "two.QVX";
    Put(one, "PROGRAM\r\nA = 1\r\n// a longer old text than the new one\r\n");
    fs::create_hard_link(one, two);
    const struct {
        const fs::path& through;
        std::string text;
    } saves[] = {
        {one, "PROGRAM\r\nA = 2\r\n"},
        {two, "PROGRAM\r\nA = 3\r\n// a text longer than the one before\r\n"},
    };
    for (const auto& s : saves) {
        ASSERT_TRUE(WriteWholeFile(s.through.string(), s.text));
        EXPECT_EQ(Read(one), s.text);
        EXPECT_EQ(Read(two), s.text);
        EXPECT_EQ(StatOf(one).st_ino, StatOf(two).st_ino);
        EXPECT_EQ(StatOf(one).st_nlink, 2u);
        EXPECT_EQ(Entries(folder), 2);
    }
}

// A symbolic link whose target does not exist yet: the save creates the
// target and the link stays a link. A target in a missing folder is
// refused, and the link is left alone.
TEST_F(FileSaveTest, ALinkToAMissingTargetCreatesTheTarget)
{
    fs::create_directory(folder / "sub");
    fs::create_symlink(folder / "sub" / "absolute.QVX", folder / "absolute link.QVX");
    fs::create_symlink("sub/relative.QVX", folder / "relative link.QVX");
    fs::create_symlink("relative link.QVX", folder / "chained link.QVX");
    fs::create_symlink("sub/missing/x.QVX", folder / "dangling link.QVX");
    const struct {
        const char* link;
        const char* target;  // nullptr: refused
    } cases[] = {
        {"absolute link.QVX", "sub/absolute.QVX"},
        {"relative link.QVX", "sub/relative.QVX"},
        {"chained link.QVX", "sub/relative.QVX"},
        {"dangling link.QVX", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string text = std::string("PROGRAM\r\n// through ") + c.link + "\r\n";
        EXPECT_EQ(WriteWholeFile((folder / c.link).string(), text), c.target != nullptr);
        EXPECT_TRUE(fs::is_symlink(folder / c.link));
        if (c.target) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / c.target)));
            EXPECT_EQ(Read(folder / c.target), text);
        }
    }
    EXPECT_EQ(Entries(folder / "sub"), 2);
    EXPECT_EQ(Entries(folder), 5);
}

// A name of 255 bytes, the longest the system allows: created, then
// replaced.
TEST_F(FileSaveTest, EveryNameTheSystemAllowsCanBeSaved)
{
    const fs::path file = folder / (std::string(251, 'n') + ".QVX");
    ASSERT_EQ(file.filename().string().size(), 255u);
    ASSERT_TRUE(WriteWholeFile(file.string(), "PROGRAM\r\nA = 1\r\n"));
    ASSERT_TRUE(WriteWholeFile(file.string(), "PROGRAM\r\nA = 2\r\n"));
    EXPECT_EQ(Read(file), "PROGRAM\r\nA = 2\r\n");
    EXPECT_EQ(Entries(folder), 1);
}

// A symbolic link in a folder that is sticky and writable by everyone (as
// /tmp is), pointing into a folder of the link's owner at a file that does
// not exist yet: followed only when the link is the saver's own or the
// folder owner's, whether or not the system has its own guard on. Links in
// other folders are followed as ever. The folders belong to root.
TEST(FileSaveLinkTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making links of other users needs root";
    const struct {
        const char* name;
        const char* saver;
        const char* linkOwner;
        mode_t folderMode;
        bool chained;  // saved through a link of the saver's own in an ordinary folder
        bool followed;
    } cases[] = {
        {"another user's link in a shared folder, saved by root", "root", "nobody", 01777, false, false},
        {"another user's link in a shared folder, saved by an ordinary user", "nobody", "daemon", 01777, false, false},
        {"another user's link reached through the saver's own link", "root", "nobody", 01777, true, false},
        {"the saver's own link in a shared folder", "nobody", "nobody", 01777, false, true},
        {"the folder owner's link in a shared folder", "nobody", "root", 01777, false, true},
        {"another user's link in a folder without the sticky bit", "nobody", "daemon", 0777, false, true},
        {"another user's link in a sticky folder only its owner may write", "root", "nobody", 01755, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-links-");
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
        const fs::path shared = scratch.Path() / "shared";
        const fs::path own = scratch.Path() / "own";
        fs::create_directory(shared);
        fs::create_directory(own);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
        const fs::path target = own / "captured.QVX";
        const fs::path link = shared / "report.QVX";
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), UidOf(c.linkOwner), static_cast<gid_t>(-1)), 0);
        fs::path saved = link;
        if (c.chained) {
            saved = scratch.Path() / "mine.QVX";
            fs::create_symlink(link, saved);
            ASSERT_EQ(::lchown(saved.c_str(), UidOf(c.saver), static_cast<gid_t>(-1)), 0);
        }
        const std::string text = std::string("PROGRAM\r\n// ") + c.name + "\r\n";
        const std::string result = RunAs(c.saver, [&]() -> std::string {
            SaveFailure failure;
            const bool written = WriteWholeFile(saved.string(), text, &failure);
            if (written != c.followed)
                return written ? "written" : "refused: " + failure.reason;
            if (!written && failure.reason != "Another user's symbolic link in a shared folder is not followed.")
                return "the reason given: " + failure.reason;
            return {};
        });
        EXPECT_EQ(result, "");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::exists(target), c.followed);
        if (c.followed) {
            EXPECT_EQ(Read(target), text);
        }
        EXPECT_EQ(Entries(shared), 1);
    }
}

}  // namespace
