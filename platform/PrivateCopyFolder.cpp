#include "platform/PrivateCopyFolder.h"

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/FileHandle.h"

namespace {

// The folder in /var/tmp for the user's copies where the state folder
// cannot be made; /var/tmp is writable by everyone, so this folder and the
// ones in it are used only when they are the user's own and closed to
// everyone else.
std::string SharedTemporaryFolder()
{
    return "/var/tmp/quorvantis-save-copies-" + std::to_string(::geteuid()) + "/";
}

// The user's state folder: $XDG_STATE_HOME where it is a full path, else
// ~/.local/state; "" when there is no home to tell.
std::string StateFolder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return state;
    std::string home;
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment && fromEnvironment[0] == '/')
        home = fromEnvironment;
    else if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        home = user->pw_dir;
    return home.empty() ? std::string() : home + "/.local/state";
}

// A name for a folder's full path that stays the same from one run, and one
// build, to the next: the 64-bit FNV-1a hash in hexadecimal.
std::string HashName(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// Makes the folder at path readable by this user alone, where it is missing.
bool MakeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Whether path is a folder (not a link to one) of this user's own; with
// closed, one that no one else may enter either. errno is EACCES when not.
bool IsOwnFolder(const std::string& path, bool closed)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (!closed || (st.st_mode & 077) == 0))
        return true;
    errno = EACCES;
    return false;
}

} // namespace

std::vector<std::string> PrivateCopyFoldersOf(const std::string& target)
{
    char folder[PATH_MAX];
    if (!::realpath(FolderToOpen(target).c_str(), folder))
        return {};
    const std::string hash = HashName(folder) + "/";
    std::vector<std::string> folders;
    if (const std::string state = StateFolder(); !state.empty())
        folders.push_back(state + "/quorvantis/save-copies/" + hash);
    folders.push_back(SharedTemporaryFolder() + hash);
    return folders;
}

bool MakePrivateCopyFolder(const std::string& folder)
{
    const std::string shared = SharedTemporaryFolder();
    if (folder.starts_with(shared)) {
        // Made one level at a time, each checked before anything goes in.
        if (!MakeFolder(shared) || !IsOwnFolder(shared, true) || !MakeFolder(folder))
            return false;
    } else {
        for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
            if (!MakeFolder(folder.substr(0, slash)))
                return false;
    }
    return IsPrivateCopyFolder(folder);
}

bool IsPrivateCopyFolder(const std::string& folder)
{
    const std::string shared = SharedTemporaryFolder();
    if (folder.starts_with(shared))
        return IsOwnFolder(shared, true) && IsOwnFolder(folder, true);
    return IsOwnFolder(folder, false);
}
