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

namespace {

const std::string CopyMark = "~new-";
const std::string PartEnding = ".part";
constexpr size_t RandomLength = 6;
// The longest name a Linux file system allows.
constexpr size_t NameMax = 255;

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

bool IsRandomPart(const std::string& text)
{
    return text.size() == RandomLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

struct FoundCopy {
    LeftCopy copy;
    std::string text;
};

// The copy's text, when it is one this user may tidy: a regular file of
// theirs with one name that no save has open.
bool ReadLeftCopy(const std::string& path, std::string& text)
{
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!file.Open() || ::fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        st.st_uid != ::geteuid())
        return false;
    return ::flock(file.Fd(), LOCK_SH | LOCK_NB) == 0 && ReadAll(file.Fd(), text);
}

std::vector<FoundCopy> FindLeftCopies(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string prefix = CopyNamePrefix(path);
    std::vector<FoundCopy> found;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!StartsWith(name, prefix))
            continue;
        std::string rest = name.substr(prefix.size());
        const bool part = EndsWith(rest, PartEnding);
        if (part)
            rest.resize(rest.size() - PartEnding.size());
        FoundCopy copy{{folder + name, !part}, {}};
        if (IsRandomPart(rest) && ReadLeftCopy(copy.copy.path, copy.text))
            found.push_back(std::move(copy));
    }
    ::closedir(listing);
    return found;
}

} // namespace

int CreateCopyBeside(const std::string& target, mode_t mode, std::string& partPath)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    const std::string prefix = FolderOf(target) + CopyNamePrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string whole = prefix;
        for (size_t i = 0; i < RandomLength; ++i)
            whole += letters[pick(random)];
        // The whole copy's name must be free too: the copy takes it later.
        struct stat st {};
        if (::lstat(whole.c_str(), &st) == 0)
            continue;
        const std::string part = whole + PartEnding;
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            partPath = part;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

std::string WholeCopyPath(const std::string& partPath)
{
    return EndsWith(partPath, PartEnding) ? partPath.substr(0, partPath.size() - PartEnding.size()) : partPath;
}

std::vector<LeftCopy> TidyCopiesLeftBeside(const std::string& path, const std::string& fileText)
{
    std::vector<FoundCopy> found = FindLeftCopies(path);
    // Whole copies first, then the longest parts: a part is compared with
    // every text that is kept before it.
    std::sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
        if (a.copy.whole != b.copy.whole)
            return a.copy.whole;
        if (a.text.size() != b.text.size())
            return a.text.size() > b.text.size();
        return a.copy.path < b.copy.path;
    });
    std::vector<std::string> texts{fileText};
    std::vector<LeftCopy> kept;
    for (const FoundCopy& f : found) {
        const bool elsewhere = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return f.copy.whole ? t == f.text : StartsWith(t, f.text);
        });
        if (elsewhere) {
            ::unlink(f.copy.path.c_str());
            continue;
        }
        kept.push_back(f.copy);
        texts.push_back(f.text);
    }
    return kept;
}

void RemoveCopiesLeftBeside(const std::string& path)
{
    for (const FoundCopy& f : FindLeftCopies(path))
        ::unlink(f.copy.path.c_str());
}
