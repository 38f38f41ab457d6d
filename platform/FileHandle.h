// A file descriptor that is closed when it goes, reading all of a file
// through one, and the folder of a path: the file calls of a save and of the
// copies it leaves.
#pragma once

#include <unistd.h>

#include <cerrno>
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

// The folder part of a path with its last '/', or "" for a bare name.
inline std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
