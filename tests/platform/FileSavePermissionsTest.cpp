// Saving a whole file keeps who may do what with it: a file the user may
// not write, or no one may, is refused; only a regular file is replaced; the
// new text is never readable by others; access-control entries, owner and
// group are kept.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSave.h"
#include "tests/platform/FileSaveFixture.h"

namespace {

using namespace file_save_test;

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
// that hangs), with a reason, and stay what they were. Run as an ordinary user, so that a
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
        const char* reason;
    } cases[] = {
        {"pipe.QVX", fs::file_type::fifo, "Not a regular file"},
        {"link to pipe.QVX", fs::file_type::fifo, "Not a regular file"},
        {"socket.QVX", fs::file_type::socket, "Not a regular file"},
        {"folder.QVX", fs::file_type::directory, "Is a directory"},
        {"device.QVX", fs::file_type::character, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SaveFailure failure;
        if (WriteWholeFile(scratch.File(c.name), "PROGRAM\r\n", &failure))
            return std::string(c.name) + ": written";
        if (failure.reason != c.reason)
            return std::string(c.name) + ": the reason given: " + failure.reason;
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
// included, with the system's reason, nothing written, its mode kept and
// nothing left beside it;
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
        EXPECT_EQ(failure.reason, c.written ? "" : "Permission denied");
        EXPECT_EQ(Entries(scratch.Path()), c.hardLinked ? 2 : 1);
    }
}

}  // namespace
