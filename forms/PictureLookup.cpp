/*
 * Turns a record's picture name into a path within one folder. The name part is tried exactly
 * first; failing that, each entry of the folder is compared without regard to ASCII letter case,
 * and the least matching name in byte order wins. Filesystem errors read as no file, so no call
 * here throws for them.
 */
#include "forms/PictureLookup.h"

#include <filesystem>
#include <system_error>

#include "forms/PathHelpers.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Only the ASCII letters A-Z are folded, so other bytes, including those of multibyte
    // characters, must match exactly.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string GetDataFolder()
{
    return GetProgramFolder() + "DATAF/";
}

std::string PictureFileName(const std::string& recordName)
{
    const auto cut = recordName.find_last_of("\\/");
    return cut == std::string::npos ? recordName : recordName.substr(cut + 1);
}

std::string FindPictureFile(const std::string& folder, const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return {};
    if (IsFile(folder + name))
        return folder + name;
    std::error_code error;
    // An empty folder lists the current directory, the same place that the relative path folder +
    // name points to.
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error)
        return {};
    std::string best;
    for (const auto& entry : entries) {
        const std::string entryName = entry.path().filename().string();
        // std::string orders bytes as unsigned values.
        if (SameIgnoringCase(entryName, name) && IsFile(entry.path()) && (best.empty() || entryName < best))
            best = entryName;
    }
    return best.empty() ? std::string() : folder + best;
}
