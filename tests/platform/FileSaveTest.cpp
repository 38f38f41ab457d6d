// Saving a whole file: a save that fails part way never costs the old file;
// a save keeps what the file was (permissions, access-control entries,
// owner, group, hard links, a link to a missing target) and shows the text
// to nobody else while it is written; only a regular file is replaced, and
// every name the system allows can be saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileHandle.h"
#include "platform/FileSave.h"
#include "platform/SaveCopies.h"
#include "tests/FailingWrites.h"
#include "script/WholeFile.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"
#include "tests/StoppedSave.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::string contents = "<unread>";
    ReadWholeFile(path.string(), contents);
    return contents;
}

void Put(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// The names in a folder, to see that no temporary file stayed.
int Entries(const fs::path& folder)
{
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

struct stat StatOf(const fs::path& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

std::string Octal(unsigned mode)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04o", mode);
    return digits;
}

// The file's access-control entries as the system's tool lists them.
std::string AclListing(const std::string& path)
{
    FILE* pipe = ::popen(("getfacl --omit-header --numeric --absolute-names '" + path + "' 2>&1").c_str(), "r");
    if (!pipe)
        return "<getfacl did not start>";
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    return ::pclose(pipe) == 0 ? text : "<getfacl failed: " + text + ">";
}

// The file's access-control attribute, byte for byte ("" for none).
std::string AclBytes(const std::string& path)
{
    char value[4096];
    const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

class FileSaveTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"quor-filesave-"};
    const fs::path& folder = scratch.Path();
};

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

    // A folder where the file belongs, and a folder that does not exist.
    fs::create_directories(folder / "dir.QVX");
    EXPECT_FALSE(WriteWholeFile((folder / "dir.QVX").string(), "x"));
    EXPECT_TRUE(fs::is_directory(folder / "dir.QVX"));
    EXPECT_FALSE(WriteWholeFile((folder / "none" / "b.QVX").string(), "x"));
    EXPECT_EQ(Entries(folder), 3);
}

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
        Put(file, old);
        fs::permissions(file, c.mode);
        std::string saved = file;
        if (c.throughLink) {
            saved = scratch.File(std::string(c.name) + " link.QVX");
            fs::create_symlink(file, saved);
        }
        const struct stat before = StatOf(file);
        const bool written = WriteWholeFile(saved, "PROGRAM\r\nA = 2\r\n");
        const struct stat after = StatOf(file);
        const std::string expected = c.written ? "PROGRAM\r\nA = 2\r\n" : old;
        if (written != c.written)
            return std::string(c.name) + (written ? ": written" : ": refused");
        if (Read(file) != expected)
            return std::string(c.name) + ": the file holds \"" + Read(file) + "\"";
        if (fs::status(file).permissions() != c.mode)
            return std::string(c.name) + ": the mode changed";
        if ((after.st_ino != before.st_ino) != c.written)
            return std::string(c.name) + (c.written ? ": written in place" : ": replaced");
    }
    const int entries = Entries(scratch.Path());
    if (entries != 5)
        return std::to_string(entries) + " names in the folder: a temporary file stayed";
    return {};
}

TEST(FileSaveAsUserTest, WriteProtectedFileIsLeftAloneAndWritableOnesReplaced)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveOverFilesOfEachMode), "");
}

// A pipe, a folder, a socket and a device are refused without being opened
// (opening a pipe for writing waits for a reader: the alarm ends a check
// that hangs) and stay what they were. Run as an ordinary user, so that a
// save that would replace the device cannot.
std::string SaveOntoWhatIsNoRegularFile()
{
    ::alarm(10);
    ScratchFolder scratch("quor-kinds-");
    const std::string pipe = scratch.File("pipe.QVX");
    if (::mkfifo(pipe.c_str(), 0600) != 0)
        return ordinary_user::Failure("mkfifo");
    const std::string socket = scratch.File("socket.QVX");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return ordinary_user::Failure("socket");
    fs::create_directory(scratch.File("folder.QVX"));
    fs::create_symlink("/dev/null", scratch.File("device.QVX"));
    fs::create_symlink(pipe, scratch.File("link to pipe.QVX"));
    const struct {
        const char* name;
        fs::file_type type;
    } cases[] = {
        {"pipe.QVX", fs::file_type::fifo},
        {"link to pipe.QVX", fs::file_type::fifo},
        {"socket.QVX", fs::file_type::socket},
        {"folder.QVX", fs::file_type::directory},
        {"device.QVX", fs::file_type::character},
    };
    for (const auto& c : cases) {
        if (WriteWholeFile(scratch.File(c.name), "PROGRAM\r\n"))
            return std::string(c.name) + ": written";
        if (fs::status(scratch.File(c.name)).type() != c.type)
            return std::string(c.name) + ": replaced";
    }
    ::close(fd);
    ::alarm(0);
    const int entries = Entries(scratch.Path());
    return entries == 5 ? "" : std::to_string(entries) + " names in the folder: a temporary file stayed";
}

TEST(FileSaveAsUserTest, OnlyARegularFileIsReplaced)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveOntoWhatIsNoRegularFile), "");
}

// A save cut short part way (the size cap ends the process at its write,
// as a crash would) leaves its new file behind as it was while the text went
// in: readable by its owner alone, with no access-control entries, so that
// a private script was never readable by anyone else, and no one else can
// open (and lock) what the save left.
std::string SaveCutShortLeavesAFileAsPrivateAsTheOld()
{
    const struct {
        const char* name;
        mode_t mode;
        const char* acl;  // setfacl's entry, or nullptr
    } cases[] = {
        {"owner only", 0600, nullptr},
        {"owner and group", 0640, nullptr},
        {"owner and a named user", 0600, "u:0:r--"},
        {"everyone", 0644, nullptr},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch("quor-private-");
        const std::string file = scratch.File("secret.QVX");
        const std::string old = "PROGRAM\r\nPASSWORD = 1234\r\n";
        Put(file, old);
        ::chmod(file.c_str(), c.mode);
        if (c.acl && std::system(("setfacl -m " + std::string(c.acl) + " '" + file + "'").c_str()) != 0)
            return std::string(c.name) + ": setfacl failed (Debian's acl package)";
        const mode_t oldMode = StatOf(file).st_mode & 07777;
        const pid_t child = ::fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            rlimit cap{};
            ::getrlimit(RLIMIT_FSIZE, &cap);
            cap.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &cap);
            WriteWholeFile(file, std::string(100000, 'P'));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ)
            return std::string(c.name) + ": the save was not cut short at its write";
        if (Read(file) != old)
            return std::string(c.name) + ": the old file changed";
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(scratch.Path()))
            if (entry.path().filename() != "secret.QVX")
                left.push_back(entry.path());
        if (left.size() != 1)
            return std::string(c.name) + ": " + std::to_string(left.size()) + " new files";
        const struct stat cut = StatOf(left.front());
        if ((cut.st_mode & 07777 & ~oldMode) != 0 || (cut.st_mode & 077) != 0)
            return std::string(c.name) + ": the new file had mode " + Octal(cut.st_mode & 07777) +
                   " while its text was written";
        if (!AclBytes(left.front().string()).empty())
            return std::string(c.name) + ": the new file had access-control entries";
    }
    return {};
}

TEST(FileSaveAsUserTest, TheNewTextIsNeverReadableByOthers)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveCutShortLeavesAFileAsPrivateAsTheOld), "");
}

// A 0660 script with an entry for a named user keeps the entry, its mask and
// its mode: the named user keeps access and the group gains none.
std::string SaveKeepsAccessControlEntries()
{
    ScratchFolder scratch("quor-acl-");
    const std::string file = scratch.File("shared.QVX");
    Put(file, "PROGRAM\r\nA = 1\r\n");
    ::chmod(file.c_str(), 0660);
    if (std::system(("setfacl -m u:0:rw-,g::r-- '" + file + "'").c_str()) != 0)
        return "setfacl failed (Debian's acl package)";
    const std::string before = AclListing(file);
    if (before.find("user:0:rw-") == std::string::npos)
        return "no entry was set: " + before;
    if (!WriteWholeFile(file, "PROGRAM\r\nA = 2\r\n"))
        return "not saved";
    if (Read(file) != "PROGRAM\r\nA = 2\r\n")
        return "the file holds " + Read(file);
    const std::string after = AclListing(file);
    return after == before ? "" : "entries before:\n" + before + "after:\n" + after;
}

TEST(FileSaveAsUserTest, AccessControlEntriesAreKept)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveKeepsAccessControlEntries), "");
}

// The group stays where the user may give it: root may give any owner and
// group; another user any group of theirs. A file of root's that an ordinary
// user may write (mode 0666) stays root's when that user saves it.
TEST_F(FileSaveTest, OwnerAndGroupAreKeptWhereTheUserMay)
{
    const fs::path file = folder / "owned.QVX";
    Put(file, "PROGRAM\r\nA = 1\r\n");
    if (::geteuid() != 0) {
        std::vector<gid_t> groups(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
        groups.resize(static_cast<size_t>(std::max(0, ::getgroups(static_cast<int>(groups.size()), groups.data()))));
        const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end())
            GTEST_SKIP() << "the user has one group only: no other group to keep";
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), *other), 0);
        ASSERT_TRUE(WriteWholeFile(file.string(), "PROGRAM\r\nA = 2\r\n"));
        EXPECT_EQ(StatOf(file).st_gid, *other);
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const group* daemon = ::getgrnam("daemon");
    ASSERT_NE(daemon, nullptr);
    ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, daemon->gr_gid), 0);
    ASSERT_TRUE(WriteWholeFile(file.string(), "PROGRAM\r\nA = 2\r\n"));
    EXPECT_EQ(Read(file), "PROGRAM\r\nA = 2\r\n");
    EXPECT_EQ(StatOf(file).st_uid, nobody->pw_uid);
    EXPECT_EQ(StatOf(file).st_gid, daemon->gr_gid);

    ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string path = file.string();
    EXPECT_EQ(RunAsOrdinaryUser([&]() -> std::string {
                  return WriteWholeFile(path, "PROGRAM\r\nA = 3\r\n") ? "" : "not saved";
              }),
              "");
    EXPECT_EQ(Read(file), "PROGRAM\r\nA = 3\r\n");
    EXPECT_EQ(StatOf(file).st_uid, 0u);
    EXPECT_EQ(StatOf(file).st_gid, 0u);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(folder), 1);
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

// ---- links, groups and write protection as the system's rules have them ----

// Runs check as root (this process) or as the ordinary user "nobody".
std::string RunAs(const std::string& user, const std::function<std::string()>& check)
{
    return user == "root" ? check() : RunAsOrdinaryUser(check);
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

// The file keeps its group. A new file takes the folder's group where the
// folder has the set-group-ID bit, and the saver's elsewhere; where the
// saver may not give it the old group back, the text is written into the
// file. Folders and files are set up by root; the saver is root or nobody
// (group nogroup, not in daemon).
TEST(FileSaveGroupTest, TheFileKeepsItsGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up files of other users needs root";
    const struct {
        const char* name;
        const char* saver;
        const char* folderGroup;
        mode_t folderMode;
        const char* fileOwner;
        const char* fileGroup;
    } cases[] = {
        {"root's file in a set-group-ID folder, saved by root", "root", "daemon", 02777, "root", "root"},
        {"nobody's file in a set-group-ID folder, saved by nobody", "nobody", "daemon", 02777, "nobody", "nogroup"},
        {"a group the saver is not in, in an ordinary folder", "nobody", "root", 0777, "nobody", "daemon"},
        {"a group the saver is not in, in a set-group-ID folder of another", "nobody", "root", 02777, "nobody",
         "daemon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-group-");
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
        const fs::path folder = scratch.Path() / "folder";
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, GidOf(c.folderGroup)), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const fs::path file = folder / "script.QVX";
        Put(file, "PROGRAM\r\nA = 1\r\n");
        ASSERT_EQ(::chown(file.c_str(), UidOf(c.fileOwner), GidOf(c.fileGroup)), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        EXPECT_EQ(RunAs(c.saver, [&]() -> std::string {
                      return WriteWholeFile(file.string(), "PROGRAM\r\nA = 2\r\n") ? "" : "not saved";
                  }),
                  "");
        EXPECT_EQ(Read(file), "PROGRAM\r\nA = 2\r\n");
        const struct stat after = StatOf(file);
        EXPECT_EQ(after.st_uid, UidOf(c.fileOwner));
        EXPECT_EQ(after.st_gid, GidOf(c.fileGroup));
        EXPECT_EQ(Octal(after.st_mode & 07777), "0640");
        EXPECT_EQ(Entries(folder), 1);
    }
}

// A file whose permissions let no one write is refused to every user, root
// included, with nothing written, its mode kept and nothing left beside it;
// write permission for anyone is enough for root.
TEST_F(FileSaveTest, AFileNoOneMayWriteIsRefusedToEveryone)
{
    const struct {
        const char* name;
        mode_t mode;
        bool hardLinked;
        bool written;
    } cases[] = {
        {"read-only for all", 0444, false, false},
        {"read-only for its owner alone", 0400, false, false},
        {"no permissions at all", 0000, false, false},
        {"read-only, with a second name", 0444, true, false},
        {"writable by its owner alone", 0644, false, true},
        {"writable by its group alone, saved by root", 0464, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == 0464 && ::geteuid() != 0)
            continue;
        ScratchFolder scratch("quor-readonly-");
        const fs::path file = scratch.Path() / "script.QVX";
        const std::string old = "PROGRAM\r\nA = 1\r\n";
        Put(file, old);
        if (c.hardLinked)
            fs::create_hard_link(file, scratch.Path() / "other.QVX");
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        SaveFailure failure;
        EXPECT_EQ(WriteWholeFile(file.string(), "PROGRAM\r\nA = 2\r\n", &failure), c.written);
        EXPECT_EQ(Read(file), c.written ? "PROGRAM\r\nA = 2\r\n" : old);
        EXPECT_EQ(Octal(StatOf(file).st_mode & 07777), Octal(c.mode));
        EXPECT_EQ(failure.reason, "");
        EXPECT_EQ(Entries(scratch.Path()), c.hardLinked ? 2 : 1);
    }
}

// ---- a file-size limit, a write that fails, a save cut short ----------------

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
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(scratch.Path()))
            if (entry.path().filename().string().find("~new-") != std::string::npos)
                copies.push_back(entry.path());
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

// ---- another user who watches the folder ---------------------------------

// Another user who locks the file at a path, where their permissions let
// them open it, and holds the lock until the object goes: in a process of
// its own, as the user "nobody".
class AnotherUsersLock {
public:
    explicit AnotherUsersLock(const std::string& path)
    {
        int locked[2];
        if (::pipe(locked) != 0 || ::pipe(release_) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            // Only its own ends of the two pipes: an inherited end of an
            // earlier lock's pipe would keep that lock from being released.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != locked[1] && fd != release_[0])
                    ::close(fd);
            const int fd = ordinary_user::BecomeOrdinaryUser().empty()
                               ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                               : -1;
            const char result = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            ordinary_user::WriteAll(locked[1], std::string(1, result));
            char ignored;
            while (::read(release_[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(locked[1]);
        ::close(release_[0]);
        char result = 'n';
        while (::read(locked[0], &result, 1) < 0 && errno == EINTR) {
        }
        ::close(locked[0]);
        locked_ = result == 'y';
    }
    ~AnotherUsersLock()
    {
        ::close(release_[1]);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    AnotherUsersLock(const AnotherUsersLock&) = delete;
    AnotherUsersLock& operator=(const AnotherUsersLock&) = delete;
    bool Locked() const { return locked_; }

private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
    bool locked_ = false;
};

// The kinds of save, by what is at the path: nothing yet (the file is
// created), a file with one name (replaced), or with two (written into).
struct SaveKind {
    const char* name;
    bool exists;
    bool hardLinked;
};
const SaveKind SaveKinds[] = {
    {"a file created", false, false},
    {"a file replaced", true, false},
    {"a file with two names", true, true},
};

// A folder others may enter, holding the script of the kind ("report.QVX")
// readable by everyone, where it exists, as scripts usually are.
fs::path PutFileOfKind(const fs::path& folder, const SaveKind& kind, const std::string& text)
{
    ::chmod(folder.c_str(), 0755);
    const fs::path file = folder / "report.QVX";
    if (kind.exists) {
        Put(file, text);
        ::chmod(file.c_str(), 0644);
    }
    if (kind.hardLinked)
        fs::create_hard_link(file, folder / "second.QVX");
    return file;
}

// The locks another user tried to take on each copy the moment it had its
// name, as one who watches the folder would.
std::vector<std::unique_ptr<AnotherUsersLock>> othersLocks;

void LockTheCopyAsAnotherUser(const std::string& partPath)
{
    othersLocks.push_back(std::make_unique<AnotherUsersLock>(partPath));
}

// Another user who watches the folder cannot lock a save's copy before the
// save does (the save would give the name up for another, and another, and
// fail): a copy is readable by its owner alone until its text is whole, so
// no one else can open it. Every save finishes and leaves nothing beside
// the file; a new file still gets what a file created there gets.
TEST_F(FileSaveTest, AnotherUserCannotLockACopyBeforeItsSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    const mode_t umaskWas = ::umask(022);
    for (const SaveKind& kind : SaveKinds) {
        SCOPED_TRACE(kind.name);
        ScratchFolder scratch("quor-watched-");
        const fs::path file = PutFileOfKind(scratch.Path(), kind, "PROGRAM\r\nA = 1\r\n");
        const std::string text = "PROGRAM\r\nA = 2\r\n";
        CopyNamedHook = LockTheCopyAsAnotherUser;
        SaveFailure failure;
        const bool written = WriteWholeFile(file.string(), text, &failure);
        CopyNamedHook = nullptr;
        EXPECT_FALSE(othersLocks.empty());
        EXPECT_TRUE(std::none_of(othersLocks.begin(), othersLocks.end(), [](const auto& l) { return l->Locked(); }));
        othersLocks.clear();
        EXPECT_TRUE(written) << failure.reason;
        EXPECT_EQ(Read(file), text);
        EXPECT_EQ(StatOf(file).st_mode & 07777, 0644u);
        EXPECT_EQ(Entries(scratch.Path()), kind.hardLinked ? 2 : 1);
    }
    ::umask(umaskWas);
}

// Another user cannot hide what a stopped save left from the next Open by
// locking it, as if a save still wrote it: a copy is readable by its owner
// alone while the save runs, so no one else can open it.
TEST_F(FileSaveTest, AnotherUserCannotHideACopyAStoppedSaveLeft)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    const mode_t umaskWas = ::umask(022);
    for (const SaveKind& kind : SaveKinds) {
        SCOPED_TRACE(kind.name);
        ScratchFolder scratch("quor-hidden-");
        const fs::path file = PutFileOfKind(scratch.Path(), kind, "PROGRAM\r\nA = 1\r\n");
        // With no file yet, every write of the save is into its copy.
        const std::string stopAt = kind.exists ? file.string() : scratch.Path().string();
        ASSERT_TRUE(SaveStoppedPartWay(stopAt, file.string(), "// a new first line\r\nPROGRAM\r\n", kind.hardLinked));
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(scratch.Path()))
            if (entry.path().filename().string().find("~new-") != std::string::npos)
                copies.push_back(entry.path().string());
        ASSERT_EQ(copies.size(), 1u);
        const AnotherUsersLock lock(copies.front());
        EXPECT_FALSE(lock.Locked());
        const std::vector<LeftCopy> left = TidyCopiesLeftBeside(file.string(), kind.exists ? Read(file) : "");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front().path, copies.front());
    }
    ::umask(umaskWas);
}

// ---- names another user puts beside the file ------------------------------

// What a user who watches a shared folder puts at the name the new copy is
// renamed to next, once the copy has appeared: a folder, or a hard link to a
// file of root's (so that for an ordinary user the folder's sticky bit
// refuses a rename over it).
struct Planting {
    std::string what;  // "folder" or "root's file"
    std::string rootsFile;
    std::string plantedAt;
};
Planting planting;

// The path of an open file, as the system names it.
std::string PathOfFd(int fd)
{
    std::error_code ignored;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored).string();
}

// Plants at the whole copy's name at the first write into a ".part" copy,
// the moment the watcher sees the copy; then writes as ever.
ssize_t PlantThenWrite(int fd, const void* data, size_t size, off_t offset)
{
    const std::string path = PathOfFd(fd);
    if (planting.plantedAt.empty() && path.size() > 5 && path.compare(path.size() - 5, 5, ".part") == 0) {
        planting.plantedAt = WholeCopyPath(path);
        if (planting.what == "folder")
            ::mkdir(planting.plantedAt.c_str(), 0755);
        else
            ::link(planting.rootsFile.c_str(), planting.plantedAt.c_str());
    }
    return ::pwrite(fd, data, size, offset);
}

// In a folder that is sticky and writable by everyone, whatever another
// user puts at the name the copy takes next, the save finishes: the file
// holds the new text, what was put there stays as it was, and nothing else
// is left beside the file. The file is replaced (one name) or written into
// (two names); the saver is root or an ordinary user.
TEST(FileSavePlantedNameTest, ASaveFinishesWhateverIsPutAtTheCopysNextName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file of another user needs root";
    const struct {
        const char* name;
        const char* saver;
        const char* planted;
        bool hardLinked;
    } cases[] = {
        {"a folder, the file saved by root", "root", "folder", false},
        {"a folder, the file saved by an ordinary user", "nobody", "folder", false},
        {"a folder, a file with two names saved by an ordinary user", "nobody", "folder", true},
        {"root's file, the file saved by an ordinary user", "nobody", "root's file", false},
        {"root's file, a file with two names saved by an ordinary user", "nobody", "root's file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-planted-");
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
        const fs::path shared = scratch.Path() / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const fs::path rootsFile = scratch.Path() / "root's file";
        Put(rootsFile, "root's text");
        ASSERT_EQ(::chmod(rootsFile.c_str(), 0666), 0);
        const fs::path file = shared / "notes.QVX";
        Put(file, "PROGRAM\r\nA = 1\r\n");
        if (c.hardLinked)
            fs::create_hard_link(file, shared / "second name.QVX");
        const bool byRoot = std::string(c.saver) == "root";
        ASSERT_EQ(::chown(file.c_str(), UidOf(c.saver), byRoot ? 0 : GidOf("nogroup")), 0);
        const std::string text = std::string("PROGRAM\r\n// ") + c.name + "\r\n";
        EXPECT_EQ(RunAs(c.saver, [&]() -> std::string {
                      planting = Planting{c.planted, rootsFile.string(), {}};
                      SaveWriteCall = PlantThenWrite;
                      SaveFailure failure;
                      const bool written = WriteWholeFile(file.string(), text, &failure);
                      SaveWriteCall = ::pwrite;
                      if (planting.plantedAt.empty())
                          return "nothing was planted";
                      if (!fs::exists(fs::symlink_status(planting.plantedAt)))
                          return "the planting failed";
                      return written ? "" : "refused: " + failure.reason;
                  }),
                  "");
        EXPECT_EQ(Read(file), text);
        EXPECT_EQ(Read(rootsFile), "root's text");
        // The file (with its second name) and what was planted.
        EXPECT_EQ(Entries(shared), c.hardLinked ? 3 : 2);
    }
}

}  // namespace
