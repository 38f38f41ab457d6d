/*
 * Does path and list bookkeeping on '/'-separated paths. The program folder comes from the
 * /proc/self/exe link, so it is empty where that link cannot be read. The folder, name and
 * extension helpers split only at the last separator.
 */
#include "forms/PathHelpers.h"

#include <filesystem>
#include <system_error>

std::string GetProgramFolder()
{
    std::error_code error;
    // Reads the link without throwing. Any failure gives an empty folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return GetFolderPart(exe.string());
}

std::string GetMeterBitmapFolder()
{
    return GetProgramFolder();
}

std::string GetFolderPart(const std::string& path)
{
    auto slash = path.rfind('/');
    // A slash only at position 0 counts as none. Example: "/a" gives "" while "dir/f" gives
    // "dir/".
    if (slash == std::string::npos || slash == 0)
        return {};
    return path.substr(0, slash + 1);
}

std::string GetFileNamePart(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return path;
    return path.substr(slash + 1);
}

std::string GetExtension(const std::string& path)
{
    // The last '.' anywhere in the path counts, even one in a folder name. Example: "a.b/c" gives
    // "b/c".
    auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    static const char* const blanks = " \t\r\n\f\v";
    std::string ext = path.substr(dot + 1);
    auto first = ext.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // Example: "x. txt " gives "txt". An extension made only of white space gives "".
    return ext.substr(first, ext.find_last_not_of(blanks) - first + 1);
}

std::string StripExtension(const std::string& name)
{
    auto dot = name.rfind('.');
    // A leading dot is kept, so ".bashrc" comes back whole.
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

std::int32_t AddUniqueString(std::vector<std::string>& list, const std::string& s)
{
    // A linear search, so each call costs the list's length.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == s)
            return static_cast<std::int32_t>(i);
    list.push_back(s);
    return static_cast<std::int32_t>(list.size() - 1);
}
