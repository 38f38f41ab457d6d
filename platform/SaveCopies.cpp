#include "platform/SaveCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/FileHandle.h"
#include "platform/PrivateCopyFolder.h"
#include "platform/SaveTarget.h"

void (*CopyNamedHook)(const std::string& partPath) = nullptr;
void (*LeftCopyReadHook)(const std::string& copyPath) = nullptr;
bool (*WholeNameCall)(const std::string& from, const std::string& to) = RenameNoReplace;

namespace {

const std::string CopyMark = "~new-";
const std::string PartEnding = ".part";
constexpr size_t RandomLength = 6;
// The longest name a Linux file system allows.
constexpr size_t NameMax = 255;
// Fresh names tried before a save gives up: each is taken only by chance
// or by someone who guessed six random letters.
constexpr int NameAttempts = 100;

// The file's name followed by the mark; a long name is shortened to leave
// room for the rest, at the start of a character so that a UTF-8 name stays
// readable.
std::string CopyNamePrefix(const std::string& target)
{
    std::string name = target.substr(FolderOf(target).size());
    const size_t room = NameMax - CopyMark.size() - RandomLength - PartEnding.size();
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name + CopyMark;
}

std::string RandomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string text;
    for (size_t i = 0; i < RandomLength; ++i)
        text += letters[pick(random)];
    return text;
}

bool IsRandomPart(const std::string& text)
{
    return text.size() == RandomLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Whether path still names the file open as fd.
bool NamesFile(const std::string& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// A name beside the file that may be a copy a save left, with what lstat
// said of it when the folder was listed.
struct FoundCopy {
    LeftCopy copy;
    off_t size = 0;
};

// Whose copies are looked at: this user's and the file's owner's.
struct CopyOwners {
    uid_t user = ::geteuid();
    uid_t fileOwner = ::geteuid();

    bool Looked(uid_t owner) const { return owner == user || owner == fileOwner; }
    // Only root can have made a copy that is another user's.
    bool MayHaveMade(uid_t owner) const { return owner == user || user == 0; }
};

// Whether the file at st may be a save's copy of the file: a regular file
// of one of the owners with no other name.
bool MayBeLeftCopy(const struct stat& st, const CopyOwners& owners)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && owners.Looked(st.st_uid);
}

// Where a save of target writes its copies: beside the file ("" for the
// current folder), and in the user's private folders where the file's own
// refused them (platform/PrivateCopyFolder.h).
std::vector<std::string> CopyFoldersOf(const std::string& target)
{
    std::vector<std::string> folders{FolderOf(target)};
    for (const std::string& own : PrivateCopyFoldersOf(target))
        if (IsPrivateCopyFolder(own))
            folders.push_back(own);
    return folders;
}

// The names in those folders that may be copies the saves of target left,
// as the folders list them. Only names are held: the copies are opened one
// at a time later, however many there are.
std::vector<FoundCopy> ListLeftCopies(const std::string& target, const CopyOwners& owners)
{
    const std::string prefix = CopyNamePrefix(target);
    std::vector<FoundCopy> found;
    for (const std::string& folder : CopyFoldersOf(target)) {
        DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!listing)
            continue;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (!name.starts_with(prefix))
                continue;
            std::string rest = name.substr(prefix.size());
            const bool part = rest.ends_with(PartEnding);
            if (part)
                rest.resize(rest.size() - PartEnding.size());
            FoundCopy copy;
            copy.copy = LeftCopy{folder + name, !part};
            struct stat st {};
            if (IsRandomPart(rest) && ::lstat(copy.copy.path.c_str(), &st) == 0 && MayBeLeftCopy(st, owners)) {
                copy.size = st.st_size;
                found.push_back(std::move(copy));
            }
        }
        ::closedir(listing);
    }
    return found;
}

// A copy opened and locked while it is decided on, so that no save can take
// its name meanwhile; it is let go before the next one is opened.
struct OpenCopy {
    FileHandle file;
    struct stat st {};
    bool readable = false;
    bool removable = false;
};

// Opens and locks the copy at path; false when it is no copy to look at, or
// a save still has it open. Another user's copy this user may not read
// holds text that cannot be compared: it is looked at, not readable.
bool OpenLeftCopy(const std::string& path, const CopyOwners& owners, OpenCopy& open)
{
    open.file.Reset(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!open.file.Open())
        return errno == EACCES && ::lstat(path.c_str(), &open.st) == 0 && MayBeLeftCopy(open.st, owners);
    if (::fstat(open.file.Fd(), &open.st) != 0 || !MayBeLeftCopy(open.st, owners))
        return false;
    if (::flock(open.file.Fd(), LOCK_SH | LOCK_NB) != 0)
        return false;
    open.readable = true;
    open.removable = owners.MayHaveMade(open.st.st_uid);
    return true;
}

// The bytes a copy begins with, kept in memory for every copy kept: most
// texts differ there, so that most comparisons need no file opened again.
constexpr size_t HeadBytes = 4096;

// A copy kept, whose text others are compared with.
struct KeptText {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    size_t size = 0;
    std::string head;
};

// Whether the first count bytes of the kept copy are those of the file open
// as fd: from the head where it holds them, else read again in pieces from
// the kept copy, if its name still leads to the file that was read.
bool KeptBegins(const KeptText& kept, int fd, size_t count, const std::string& head)
{
    const size_t inHead = std::min(count, HeadBytes);
    if (kept.head.compare(0, inHead, head, 0, inHead) != 0)
        return false;
    if (count <= HeadBytes)
        return true;
    FileHandle again(::open(kept.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    return again.Open() && ::fstat(again.Fd(), &st) == 0 && st.st_dev == kept.device &&
           st.st_ino == kept.inode && SameBytes(again.Fd(), fd, static_cast<off_t>(count));
}

// Whether the text of the copy open as fd (of size bytes, beginning with
// head) is found elsewhere: for a whole copy, the file's text or a kept
// copy's; for a part, the beginning of one of them.
bool FoundElsewhere(int fd, size_t size, bool whole, const std::string& head, const std::string& fileText,
                    const std::vector<KeptText>& kept)
{
    const auto holds = [&](size_t textSize) { return whole ? textSize == size : textSize >= size; };
    if (holds(fileText.size()) && BeginsWithText(fd, fileText.data(), size))
        return true;
    return std::any_of(kept.begin(), kept.end(),
                       [&](const KeptText& k) { return holds(k.size) && KeptBegins(k, fd, size, head); });
}

// Removes the copy while it is still locked, and only when its name still
// names it: a save never takes a name that is locked (CreateCopyBeside).
void RemoveCopy(const std::string& path, const OpenCopy& open)
{
    if (open.removable && NamesFile(path, open.file.Fd()))
        ::unlink(path.c_str());
}

CopyOwners OwnersOf(const std::string& target)
{
    CopyOwners owners;
    struct stat file {};
    if (::stat(target.c_str(), &file) == 0)
        owners.fileOwner = file.st_uid;
    return owners;
}

// CreateCopyBeside, with the copy in folder ("" for the current one).
int CreateCopyIn(const std::string& folder, const std::string& target, mode_t mode, std::string& partPath)
{
    const std::string prefix = folder + CopyNamePrefix(target);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string part = prefix + RandomLetters() + PartEnding;
        FileHandle file(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.Open()) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        if (CopyNamedHook)
            CopyNamedHook(part);
        // Between the creation and the lock, a tidy of another instance may
        // have locked the empty copy as one left behind (it then removes
        // it), or already removed it: the name is given up. An empty copy
        // whose lock someone else holds is theirs to remove.
        if (::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0 || !NamesFile(part, file.Fd()))
            continue;
        partPath = part;
        return file.Release();
    }
    return -1;
}

} // namespace

int CreateCopyBeside(const std::string& target, mode_t mode, std::string& partPath)
{
    return CreateCopyIn(FolderOf(target), target, mode, partPath);
}

int CreateCopyInPrivateFolder(const std::string& target, mode_t mode, std::string& partPath)
{
    errno = ENOENT;
    for (const std::string& folder : PrivateCopyFoldersOf(target))
        if (MakePrivateCopyFolder(folder))
            return CreateCopyIn(folder, target, mode, partPath);
    return -1;
}

bool NameWholeCopy(const std::string& partPath, std::string& wholePath)
{
    std::string whole = WholeCopyPath(partPath);
    const std::string prefix = whole.substr(0, whole.size() - RandomLength);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        if (WholeNameCall(partPath, whole)) {
            wholePath = whole;
            return true;
        }
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            wholePath = partPath;
            return true;
        }
        if (errno != EEXIST)
            return false;
        whole = prefix + RandomLetters();
    }
    return false;
}

std::string WholeCopyPath(const std::string& partPath)
{
    return partPath.ends_with(PartEnding) ? partPath.substr(0, partPath.size() - PartEnding.size()) : partPath;
}

std::vector<LeftCopy> TidyCopiesLeftBeside(const std::string& path, const std::string& fileText)
{
    const std::string target = SaveTargetOf(path);
    const CopyOwners owners = OwnersOf(target);
    std::vector<FoundCopy> found = ListLeftCopies(target, owners);
    // Whole copies first, then the longest parts: a part is compared with
    // every text that is kept before it.
    std::sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
        if (a.copy.whole != b.copy.whole)
            return a.copy.whole;
        if (a.size != b.size)
            return a.size > b.size;
        return a.copy.path < b.copy.path;
    });
    std::vector<KeptText> texts;
    std::vector<LeftCopy> kept;
    for (const FoundCopy& f : found) {
        OpenCopy open;
        if (!OpenLeftCopy(f.copy.path, owners, open))
            continue;
        const size_t size = static_cast<size_t>(open.st.st_size);
        std::string head;
        if (open.readable && !ReadHead(open.file.Fd(), std::min(size, HeadBytes), head))
            continue;
        if (LeftCopyReadHook)
            LeftCopyReadHook(f.copy.path);
        if (open.readable && FoundElsewhere(open.file.Fd(), size, f.copy.whole, head, fileText, texts)) {
            RemoveCopy(f.copy.path, open);
            continue;
        }
        kept.push_back(f.copy);
        if (open.readable)
            texts.push_back(KeptText{f.copy.path, open.st.st_dev, open.st.st_ino, size, std::move(head)});
    }
    return kept;
}

void RemoveCopiesLeftBeside(const std::string& path)
{
    const std::string target = SaveTargetOf(path);
    const CopyOwners owners = OwnersOf(target);
    for (const FoundCopy& f : ListLeftCopies(target, owners)) {
        OpenCopy open;
        if (OpenLeftCopy(f.copy.path, owners, open) && open.readable)
            RemoveCopy(f.copy.path, open);
    }
}
