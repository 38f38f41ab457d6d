#include "platform/FileSave.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace {

// The attribute that holds a file's POSIX access-control entries.
const char* const AccessAcl = "system.posix_acl_access";

// A file descriptor closed when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Fd() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The folder part of a path with its last '/', or "" for a bare name.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path a chain of symbolic links ends at, also when its target does not
// exist (the save then creates the target); path itself when it is no link.
// False for a loop of links.
bool FollowLinks(std::string path, std::string& end)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            end = path;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return false;
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
    return false;
}

// Writes all of text from the file's start on.
bool WriteAt0(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file's text then its size, lasting through a power cut.
bool WriteWholeText(int fd, const std::string& text)
{
    return WriteAt0(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

// The whole file's bytes; false when it cannot be read.
bool ReadAll(int fd, std::string& text)
{
    text.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

// Its folder's entries are on the disk, so that a rename lasts a power cut.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    FileHandle handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Open())
        ::fsync(handle.Fd());
}

// A new file beside target under a short name of its own (".qvx-" and six
// characters, so that a target name of any length the system allows leaves
// room for it), created with mode (the umask applies) and opened for
// writing; its path goes to name. -1 when none can be created.
int CreateFileBeside(const std::string& target, mode_t mode, std::string& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = FolderOf(target) + ".qvx-";
        for (int i = 0; i < 6; ++i)
            candidate += letters[pick(random)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Gives the new file what the old one is: its owner (only root may give
// another), group (where the user may), access-control entries and
// permissions. False when the new file cannot be made the same (the group
// aside), so that renaming it over the old one would change the file.
bool TakeOnOldFile(int newFd, int oldFd, const struct stat& old)
{
    if (old.st_uid != ::geteuid()) {
        if (::fchown(newFd, old.st_uid, old.st_gid) != 0)
            return false;
    } else if (old.st_gid != ::getegid()) {
        (void)::fchown(newFd, static_cast<uid_t>(-1), old.st_gid);
    }
    char acl[65536];
    const ssize_t size = ::fgetxattr(oldFd, AccessAcl, acl, sizeof acl);
    if (size >= 0) {
        if (::fsetxattr(newFd, AccessAcl, acl, static_cast<size_t>(size), 0) != 0)
            return false;
    } else if (errno == ENODATA) {
        // Entries the folder's default gave the new file are not the old
        // file's.
        if (::fremovexattr(newFd, AccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP)
            return false;
    } else if (errno != ENOTSUP) {
        return false;
    }
    return ::fchmod(newFd, old.st_mode & 07777) == 0;
}

// A path that names nothing yet: the text goes to a new file beside it,
// which takes the name once written whole. Nothing that appeared at the
// name meanwhile is replaced.
bool CreateWholeFile(const std::string& target, const std::string& contents)
{
    std::string temporary;
    FileHandle file(CreateFileBeside(target, 0666, temporary));
    if (!file.Open())
        return false;
    bool written = WriteWholeText(file.Fd(), contents);
    if (written) {
        int renamed = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace rename: a hard link
            // refuses an existing name just the same.
            renamed = ::link(temporary.c_str(), target.c_str());
            if (renamed == 0)
                ::unlink(temporary.c_str());
        }
        written = renamed == 0;
    }
    if (!written)
        ::unlink(temporary.c_str());
    else
        SyncFolderOf(target);
    return written;
}

// Writes into the file itself, so that its inode, and with it every hard
// link, owner and entry, stays. The new text is on the disk beside it first.
bool WriteIntoFile(int fd, const std::string& target, const std::string& contents, std::string* newTextKeptIn)
{
    std::string beside;
    FileHandle copy(CreateFileBeside(target, 0600, beside));
    if (!copy.Open())
        return false;
    if (!WriteWholeText(copy.Fd(), contents)) {
        ::unlink(beside.c_str());
        return false;
    }
    std::string oldText;
    const bool oldTextRead = ReadAll(fd, oldText);
    if (WriteWholeText(fd, contents)) {
        ::unlink(beside.c_str());
        return true;
    }
    // The old text, written over what it had, fits in the room it had.
    if (oldTextRead && WriteWholeText(fd, oldText)) {
        ::unlink(beside.c_str());
        return false;
    }
    if (newTextKeptIn)
        *newTextKeptIn = beside;
    return false;
}

} // namespace

bool WriteWholeFile(const std::string& path, const std::string& contents, std::string* newTextKeptIn)
{
    if (newTextKeptIn)
        newTextKeptIn->clear();
    std::string target;
    if (!FollowLinks(path, target))
        return false;
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0)
        return errno == ENOENT && CreateWholeFile(target, contents);
    // Opening a pipe for writing waits for a reader, and a folder, a device
    // or a socket is no file a script could be saved in.
    if (!S_ISREG(old.st_mode))
        return false;
    // A rename needs only the folder's permission: a file the user may not
    // write would be replaced all the same. It is refused, as opening it
    // for writing is. Opening changes neither its bytes nor its times.
    FileHandle file(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.Open() && errno == EACCES)
        file.Reset(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.Open() || ::fstat(file.Fd(), &old) != 0 || !S_ISREG(old.st_mode))
        return false;
    if (old.st_nlink > 1)
        return WriteIntoFile(file.Fd(), target, contents, newTextKeptIn);

    std::string temporary;
    FileHandle fresh(CreateFileBeside(target, 0600, temporary));
    if (!fresh.Open())
        return false;
    if (!TakeOnOldFile(fresh.Fd(), file.Fd(), old)) {
        fresh.Reset(-1);
        ::unlink(temporary.c_str());
        return WriteIntoFile(file.Fd(), target, contents, newTextKeptIn);
    }
    const bool written = WriteWholeText(fresh.Fd(), contents) && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}
