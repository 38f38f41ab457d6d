#include "script/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <istream>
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
