#include "platform/SaveTarget.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileHandle.h"

namespace {

const char* const ForeignLinkReason = "Another user's symbolic link in a shared folder is not followed.";

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// applied whether or not the system has it on, since the links of a save
// are read here and not by the kernel: in a folder that is sticky and
// writable by everyone, a link is followed only when it is the user's own
// or belongs to the folder's owner.
bool MayFollowLink(const std::string& link, const struct stat& linkStat)
{
    if (linkStat.st_uid == ::geteuid())
        return true;
    struct stat folder {};
    if (::stat(FolderToOpen(link).c_str(), &folder) != 0)
        return false;
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || folder.st_uid == linkStat.st_uid;
}

} // namespace

bool FindSaveTarget(const std::string& path, std::string& target, std::string& reason)
{
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = at;
            return true;
        }
        if (!MayFollowLink(at, st)) {
            reason = ForeignLinkReason;
            return false;
        }
        std::string next(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), next.data(), next.size());
        if (n <= 0 || static_cast<size_t>(n) >= next.size())
            return false;
        next.resize(static_cast<size_t>(n));
        at = next.front() == '/' ? next : FolderOf(at) + next;
    }
    return false;
}

std::string SaveTargetOf(const std::string& path)
{
    std::string target;
    std::string reason;
    return FindSaveTarget(path, target, reason) ? target : path;
}
