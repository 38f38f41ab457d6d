// A file descriptor that is closed when it goes, reading a file through one
// whole or in pieces, a rename that replaces nothing, and the folder of a
// path: the file calls of a save and of the copies it leaves.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    int Fd() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    // Hands the descriptor over: it is no longer closed here.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The whole file's bytes, read from its start; false when it cannot be read.
inline bool ReadAll(int fd, std::string& text)
{
    text.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

// The pieces in which files are read and compared, so that what a
// comparison holds does not grow with the files.
constexpr size_t FilePieceBytes = 65536;

// Reads exactly size bytes at offset at into data; false when the file
// cannot be read or ends before.
inline bool ReadExactly(int fd, char* data, size_t size, off_t at)
{
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::pread(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The first size bytes of the file; false when it cannot be read or is
// shorter.
inline bool ReadHead(int fd, size_t size, std::string& head)
{
    head.resize(size);
    return ReadExactly(fd, head.data(), size, 0);
}

// Whether the file begins with the count bytes at text, compared piece by
// piece.
inline bool BeginsWithText(int fd, const char* text, size_t count)
{
    char piece[FilePieceBytes];
    for (size_t at = 0; at < count; at += sizeof piece) {
        const size_t n = std::min(sizeof piece, count - at);
        if (!ReadExactly(fd, piece, n, static_cast<off_t>(at)) || std::memcmp(piece, text + at, n) != 0)
            return false;
    }
    return true;
}

// Whether two files begin with the same count bytes, compared piece by
// piece.
inline bool SameBytes(int a, int b, off_t count)
{
    char pieceA[FilePieceBytes];
    char pieceB[FilePieceBytes];
    for (off_t at = 0; at < count; at += static_cast<off_t>(sizeof pieceA)) {
        const size_t n = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(sizeof pieceA), count - at));
        if (!ReadExactly(a, pieceA, n, at) || !ReadExactly(b, pieceB, n, at) || std::memcmp(pieceA, pieceB, n) != 0)
            return false;
    }
    return true;
}

// The folder part of a path with its last '/', or "" for a bare name.
inline std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder of a path as a path to open or look at: "." for a bare name.
inline std::string FolderToOpen(const std::string& path)
{
    const std::string folder = FolderOf(path);
    return folder.empty() ? "." : folder;
}

// Renames from to to unless something is at to already (errno EEXIST).
inline bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link refuses an
    // existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}
