#include "forms/PathHelpers.h"

#include <cctype>
#include <filesystem>
#include <system_error>

std::string GetProgramFolder()
{
    std::error_code error;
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
    auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    static const char* const blanks = " \t\r\n\f\v";
    std::string ext = path.substr(dot + 1);
    auto first = ext.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return ext.substr(first, ext.find_last_not_of(blanks) - first + 1);
}

std::string StripExtension(const std::string& name)
{
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

std::int32_t SplitFields(std::string line, std::vector<std::string>& fields, int maxCount)
{
    for (char& c : line)
        if (c == ',' || static_cast<signed char>(c) < 32)
            c = ' ';
    int count = 0;
    std::size_t pos = 0;
    while (count < maxCount) {
        pos = line.find_first_not_of(' ', pos);
        if (pos == std::string::npos)
            break;
        std::size_t end = line.find(' ', pos);
        if (end == std::string::npos)
            end = line.size();
        if (fields.size() <= static_cast<std::size_t>(count))
            fields.resize(count + 1);
        fields[count++] = line.substr(pos, end - pos);
        pos = end;
    }
    return count;
}

std::int32_t AddUniqueString(std::vector<std::string>& list, const std::string& s)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == s)
            return static_cast<std::int32_t>(i);
    list.push_back(s);
    return static_cast<std::int32_t>(list.size() - 1);
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
