#include "script/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

namespace {

constexpr std::size_t PieceBytes = 65536;

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string TooLargeReason()
{
    return std::strerror(EFBIG);
}

// Reads through istream::read, which turns a failing read (EISDIR on a
// folder) into the bad state. A stream iterator would let the library's
// exception out instead. Reading stops one piece past the limit, so that a
// file of any size (a sparse one of 64 GB, an endless device) costs no more
// than that.
bool ReadWholeStream(std::istream& in, std::string& contents, std::string* reason)
{
    std::string text;
    char buffer[PieceBytes];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxWholeFileBytes) {
            if (reason)
                *reason = TooLargeReason();
            return false;
        }
    }
    if (in.bad())
        return false;
    contents = std::move(text);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* reason)
{
    // A regular file states its size: one too large is refused unread.
    std::error_code error;
    if (IsRegularFile(path) && std::filesystem::file_size(path, error) > MaxWholeFileBytes && !error) {
        if (reason)
            *reason = TooLargeReason();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    return in && ReadWholeStream(in, contents, reason);
}

bool ReadRegularFile(const std::string& path, std::string& contents, std::string* reason)
{
    return IsRegularFile(path) && ReadWholeFile(path, contents, reason);
}

FileComparison CompareFileWith(const std::string& path, const std::string& text)
{
    if (!IsRegularFile(path))
        return FileComparison::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileComparison::Unreadable;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size != text.size())
        return FileComparison::Different;
    // The size may change while the file is read: one byte past the text
    // shows a longer file.
    char buffer[PieceBytes];
    for (std::size_t at = 0;;) {
        const std::size_t want = std::min(sizeof buffer, text.size() - at + 1);
        in.read(buffer, static_cast<std::streamsize>(want));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (in.bad())
            return FileComparison::Unreadable;
        if (got > text.size() - at || std::memcmp(buffer, text.data() + at, got) != 0)
            return FileComparison::Different;
        at += got;
        if (got < want)
            return at == text.size() ? FileComparison::Same : FileComparison::Different;
    }
}

LineRead ReadLineWithin(std::istream& in, std::string& line, std::size_t maxBytes)
{
    line.clear();
    std::streambuf* source = in.rdbuf();
    for (;;) {
        const auto c = source->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n')
            return LineRead::Line;
        if (line.size() == maxBytes)
            return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}
