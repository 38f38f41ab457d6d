#include "script/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <random>
#include <system_error>

// Reads through istream::read, which turns a failing read (EISDIR on a
// folder) into the bad state. A stream iterator would let the library's
// exception out instead.
bool ReadWholeStream(std::istream& in, std::string& contents)
{
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<size_t>(in.gcount()));
    if (in.bad())
        return false;
    contents = std::move(text);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    return in && ReadWholeStream(in, contents);
}

bool ReadRegularFile(const std::string& path, std::string& contents)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ReadWholeFile(path, contents);
}

namespace {

// A name beside target that no file has yet.
std::filesystem::path FreshNameBeside(const std::filesystem::path& target)
{
    std::random_device random;
    for (;;) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".saving-%08x", static_cast<unsigned>(random()));
        std::filesystem::path candidate = target;
        candidate += suffix;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
}

bool WriteNewFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    out.close();
    return !out.fail();
}

// True for an existing file that cannot be opened for writing. Opening it
// to append, and closing it again, changes neither its bytes nor its times.
bool IsWriteProtected(const std::filesystem::path& target)
{
    std::error_code error;
    if (!std::filesystem::exists(target, error))
        return false;
    std::ofstream probe(target, std::ios::binary | std::ios::app);
    return !probe;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& contents)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target = path;
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved;
    }
    // The rename below needs only the folder's permission: a file the user
    // may not write would be replaced all the same. It is refused, as
    // opening it for writing would be.
    if (IsWriteProtected(target))
        return false;
    const fs::path temporary = FreshNameBeside(target);
    bool written = WriteNewFile(temporary, contents);
    const fs::file_status old = fs::status(target, error);
    if (written && fs::is_regular_file(old))
        fs::permissions(temporary, old.permissions(), error);
    if (written) {
        fs::rename(temporary, target, error);
        written = !error;
    }
    if (!written)
        fs::remove(temporary, error);
    return written;
}
