#include "script/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

namespace {

constexpr std::size_t PieceBytes = 65536;

// Whether path names a regular file (symbolic links followed), with its
// size in size: one call tells both, where a folder, a device, a pipe or a
// missing file is an error.
bool RegularFileSize(const std::string& path, std::uintmax_t& size)
{
    std::error_code error;
    size = std::filesystem::file_size(path, error);
    return !error;
}

// ReadWholeFile for a file already looked at: a regular file of more than
// MaxWholeFileBytes is refused unread.
bool ReadLookedAtFile(const std::string& path, bool regular, std::uintmax_t size, std::string& contents,
                      std::string* reason)
{
    if (regular && size > MaxWholeFileBytes) {
        if (reason)
            *reason = TooLargeReason();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    return in && ReadWholeStream(in, contents, reason);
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
    std::uintmax_t size = 0;
    const bool regular = RegularFileSize(path, size);
    return ReadLookedAtFile(path, regular, size, contents, reason);
}

bool ReadRegularFile(const std::string& path, std::string& contents, std::string* reason)
{
    std::uintmax_t size = 0;
    return RegularFileSize(path, size) && ReadLookedAtFile(path, true, size, contents, reason);
}

FileComparison CompareFileWith(const std::string& path, const std::string& text)
{
    std::uintmax_t size = 0;
    if (!RegularFileSize(path, size))
        return FileComparison::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileComparison::Unreadable;
    if (size != text.size())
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

// Reads through istream::getline, a piece at a time: the library looks for
// the LF within its own buffer, and turns a failing read (EISDIR on a
// folder) into the bad state, where taking bytes from the stream's buffer
// one by one would let the library's exception out and cost a call a byte.
LineRead ReadLineWithin(std::istream& in, std::string& line, std::size_t maxBytes)
{
    line.clear();
    char piece[4096];
    for (;;) {
        in.getline(piece, sizeof piece, '\n');
        const auto got = static_cast<std::size_t>(in.gcount());
        // A sound stream after the piece: the LF ended it, and was taken.
        const bool lineEnded = in.good();
        line.append(piece, lineEnded ? got - 1 : got);
        if (line.size() > maxBytes)
            return LineRead::TooLong;
        if (lineEnded)
            return LineRead::Line;
        if (in.bad())
            return LineRead::End;
        if (in.eof()) {
            in.clear(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        // The piece was full before the LF: the line goes on.
        in.clear();
    }
}
