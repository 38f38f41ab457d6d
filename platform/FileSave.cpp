#include "platform/FileSave.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/FileHandle.h"
#include "platform/SaveCopies.h"
#include "platform/SaveTarget.h"
#include "script/WholeFile.h"

ssize_t (*SaveWriteCall)(int fd, const void* data, size_t size, off_t offset) = ::pwrite;

namespace {

// The attribute that holds a file's POSIX access-control entries.
const char* const AccessAcl = "system.posix_acl_access";

// What the system said about the call that failed last.
std::string SystemReason()
{
    return std::strerror(errno);
}

// Writes all of text from the file's start on.
bool WriteAt0(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = SaveWriteCall(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file's text then its size, lasting through a power cut; reason gets
// what the system said when that failed.
bool WriteWholeText(int fd, const std::string& text, std::string& reason)
{
    if (WriteAt0(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0)
        return true;
    reason = SystemReason();
    return false;
}

// Its folder's entries are on the disk, so that a rename lasts a power cut.
void SyncFolderOf(const std::string& path)
{
    FileHandle handle(::open(FolderToOpen(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Open())
        ::fsync(handle.Fd());
}

// The copy of the new text that a save writes first, beside the target. It
// is removed when it goes, unless it became the file or is kept. A copy
// that only keeps the whole text while the file is written in place may go
// to the user's private folder for copies where the target's folder
// refuses it (privateWhereRefused).
class SaveCopy {
public:
    SaveCopy(const std::string& target, mode_t mode, bool privateWhereRefused = false)
        : file_(CreateCopyBeside(target, mode, path_))
    {
        if (!file_.Open() && errno == EACCES && privateWhereRefused)
            file_.Reset(CreateCopyInPrivateFolder(target, mode, path_));
        if (!file_.Open())
            error_ = errno;
    }
    ~SaveCopy() { Discard(); }
    SaveCopy(const SaveCopy&) = delete;
    SaveCopy& operator=(const SaveCopy&) = delete;

    bool Open() const { return file_.Open(); }
    int Fd() const { return file_.Fd(); }
    const std::string& Path() const { return path_; }
    // What the system said when the copy could not be created.
    std::string Failure() const { return std::strerror(error_); }
    // Whether the copy could not be created because the user may not
    // create files in the folder.
    bool RefusedByTheFolder() const { return error_ == EACCES; }

    // The whole text on the disk, under the name of a whole copy.
    bool Fill(const std::string& text, std::string& reason)
    {
        if (!WriteWholeText(file_.Fd(), text, reason))
            return false;
        // Anyone may put anything at the whole copy's name meanwhile (in
        // /tmp, another user who watches the folder): the copy then takes
        // another name.
        std::string whole;
        if (!NameWholeCopy(path_, whole)) {
            reason = SystemReason();
            return false;
        }
        path_ = whole;
        return true;
    }
    // The copy takes the target's place: replacing what is there, or only
    // where nothing is.
    bool Become(const std::string& target, bool replace, std::string& reason)
    {
        if (!(replace ? ::rename(path_.c_str(), target.c_str()) == 0 : RenameNoReplace(path_, target))) {
            reason = SystemReason();
            return false;
        }
        path_.clear();
        SyncFolderOf(target);
        return true;
    }
    // The copy stays where it is; its path is the caller's to tell.
    std::string Keep() { return std::exchange(path_, std::string()); }
    void Discard()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
        path_.clear();
    }

private:
    std::string path_;
    FileHandle file_;
    int error_ = 0;
};

// A file's permissions: its mode bits and its access-control entries.
struct Permissions {
    mode_t mode = 0;
    bool hasAcl = false;
    std::string acl;
};

bool ReadPermissions(int fd, Permissions& permissions)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    permissions.mode = st.st_mode & 07777;
    char acl[65536];
    const ssize_t size = ::fgetxattr(fd, AccessAcl, acl, sizeof acl);
    permissions.hasAcl = size >= 0;
    if (permissions.hasAcl)
        permissions.acl.assign(acl, static_cast<size_t>(size));
    return permissions.hasAcl || errno == ENODATA || errno == ENOTSUP;
}

// Entries the folder's default gave the new file, where the permissions
// have none, are removed: they are not the old file's.
bool ApplyPermissions(int fd, const Permissions& permissions)
{
    if (permissions.hasAcl) {
        if (::fsetxattr(fd, AccessAcl, permissions.acl.data(), permissions.acl.size(), 0) != 0)
            return false;
    } else if (::fremovexattr(fd, AccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return false;
    }
    return ::fchmod(fd, permissions.mode) == 0;
}

// Gives the new file the old one's owner (only root may give another) and
// group. False when the new file cannot take them on, so that renaming it
// over the old one would change the file. The group is compared with the
// one the new file really got: in a folder with the set-group-ID bit that
// is the folder's, not the user's.
bool TakeOnOwner(int newFd, const struct stat& old)
{
    struct stat made {};
    if (::fstat(newFd, &made) != 0)
        return false;
    const uid_t owner = made.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid;
    const gid_t group = made.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid;
    return (made.st_uid == old.st_uid && made.st_gid == old.st_gid) || ::fchown(newFd, owner, group) == 0;
}

// The permissions a file created in target's folder with mode gets (the
// umask or the folder's default entries apply), read from a file made
// there without a name, which goes when it is closed. False where the file
// system makes no unnamed files.
bool CreationPermissions(const std::string& target, mode_t mode, Permissions& permissions)
{
    FileHandle probe(::open(FolderToOpen(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    return probe.Open() && ReadPermissions(probe.Fd(), permissions);
}

// A path that names nothing yet: the text goes to a copy beside it, which
// takes the name once written whole. Nothing that appeared at the name
// meanwhile is replaced. The copy is readable by its owner alone until then,
// so that no one else can open what an interrupted save leaves; it gets the
// permissions a file created there gets just before it takes the name.
bool CreateWholeFile(const std::string& target, const std::string& contents, SaveFailure& failure)
{
    Permissions permissions;
    const bool known = CreationPermissions(target, 0666, permissions);
    SaveCopy fresh(target, known ? 0600 : 0666);
    if (!fresh.Open()) {
        failure.reason = fresh.Failure();
        return false;
    }
    if (!fresh.Fill(contents, failure.reason))
        return false;
    if (known && !ApplyPermissions(fresh.Fd(), permissions)) {
        failure.reason = SystemReason();
        return false;
    }
    return fresh.Become(target, false, failure.reason);
}

// Writes into the file itself, so that its inode, and with it every hard
// link, owner and entry, stays. The new text is whole on the disk first,
// beside the file or, where its folder refuses the copy, in the user's
// private folder for copies, under a name that says whose it is: should the
// program be stopped while the file holds part of each text, the next start
// or Open of the script says where the whole text is.
bool WriteIntoFile(int fd, const std::string& target, const std::string& contents, SaveFailure& failure)
{
    SaveCopy copy(target, 0600, true);
    if (!copy.Open()) {
        failure.reason = copy.Failure();
        return false;
    }
    if (!copy.Fill(contents, failure.reason))
        return false;
    // The old text is held to be put back only where it is no larger than
    // the largest script the program opens: a file that grew beyond is not
    // read into memory, and a failed write then keeps the copy and names it.
    struct stat old {};
    std::string oldText;
    const bool oldTextRead = ::fstat(fd, &old) == 0 &&
                             old.st_size <= static_cast<off_t>(MaxWholeFileBytes) && ReadAll(fd, oldText);
    if (WriteWholeText(fd, contents, failure.reason))
        return true;
    // The old text, written over what it had, fits in the room it had.
    std::string putBackReason;
    if (oldTextRead && WriteWholeText(fd, oldText, putBackReason))
        return false;
    failure.newTextKeptIn = copy.Keep();
    return false;
}

// What a save says of a path that is no regular file.
std::string NotARegularFile(const struct stat& st)
{
    return S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
}

// The file at target, opened for writing without changing its bytes or
// times; -1 for anything but a regular file the user may write, with what
// the system said in reason.
int OpenForWriting(const std::string& target, struct stat& old, std::string& reason)
{
    // Opening a pipe for writing waits for a reader, and a folder, a device
    // or a socket is no file a script could be saved in.
    if (!S_ISREG(old.st_mode)) {
        reason = NotARegularFile(old);
        return -1;
    }
    // A rename needs only the folder's permission: a file the user may not
    // write would be replaced all the same. It is refused, as opening it
    // for writing is.
    FileHandle file(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.Open() && errno == EACCES)
        file.Reset(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.Open() || ::fstat(file.Fd(), &old) != 0) {
        reason = SystemReason();
        return -1;
    }
    if (!S_ISREG(old.st_mode)) {
        reason = NotARegularFile(old);
        return -1;
    }
    // Root may open any file for writing; a file whose permissions let no
    // one write is refused to root too, as editors refuse it.
    if ((old.st_mode & 0222) == 0) {
        reason = std::strerror(EACCES);
        return -1;
    }
    return file.Release();
}

} // namespace

bool WriteWholeFile(const std::string& path, const std::string& contents, SaveFailure* failure)
{
    SaveFailure unused;
    SaveFailure& why = failure ? *failure : unused;
    why = SaveFailure();
    std::string target;
    if (!FindSaveTarget(path, target, why.reason)) {
        // A link not followed says why; else the links went round.
        if (why.reason.empty())
            why.reason = std::strerror(ELOOP);
        return false;
    }
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0) {
        if (errno == ENOENT)
            return CreateWholeFile(target, contents, why);
        why.reason = SystemReason();
        return false;
    }
    FileHandle file(OpenForWriting(target, old, why.reason));
    if (!file.Open())
        return false;
    if (old.st_nlink > 1)
        return WriteIntoFile(file.Fd(), target, contents, why);

    // The copy is readable by its owner alone while the text goes in, so
    // that no one else can open what an interrupted save leaves; it gets the
    // old file's permissions just before it takes the file's place. A file
    // the user may write in a folder the user may not (where no copy can be
    // made beside it) is written in place.
    SaveCopy fresh(target, 0600);
    if (fresh.RefusedByTheFolder())
        return WriteIntoFile(file.Fd(), target, contents, why);
    if (!fresh.Open()) {
        why.reason = fresh.Failure();
        return false;
    }
    Permissions permissions;
    if (!TakeOnOwner(fresh.Fd(), old) || !ReadPermissions(file.Fd(), permissions)) {
        fresh.Discard();
        return WriteIntoFile(file.Fd(), target, contents, why);
    }
    if (!fresh.Fill(contents, why.reason))
        return false;
    if (!ApplyPermissions(fresh.Fd(), permissions)) {
        fresh.Discard();
        return WriteIntoFile(file.Fd(), target, contents, why);
    }
    return fresh.Become(target, true, why.reason);
}

namespace {

// Does nothing: the write that raised the signal fails with "File too large"
// once it returns.
void OnFileSizeLimit(int) {}

} // namespace

void LetWritesFailAtTheFileSizeLimit()
{
    // A handler, not SIG_IGN: an ignored signal stays ignored in every
    // program started from here (the help viewer, the sound server), while
    // a handled one is back to its default in a program once it starts.
    struct sigaction action {};
    action.sa_handler = OnFileSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}
