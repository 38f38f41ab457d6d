// Another user in the file's folder cannot make a save fail or hide what it
// left: not by locking a copy as it appears or after a stopped save, nor by
// putting a folder or a file at the name a copy takes next.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileSave.h"
#include "platform/SaveCopies.h"
#include "tests/StoppedSave.h"
#include "tests/platform/FileSaveFixture.h"

namespace {

using namespace file_save_test;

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
        const std::vector<fs::path> copies = SaveCopiesIn(scratch.Path());
        ASSERT_EQ(copies.size(), 1u);
        const AnotherUsersLock lock(copies.front().string());
        EXPECT_FALSE(lock.Locked());
        const std::vector<LeftCopy> left = TidyCopiesLeftBeside(file.string(), kind.exists ? Read(file) : "");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front().path, copies.front().string());
    }
    ::umask(umaskWas);
}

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
