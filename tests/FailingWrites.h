// A write call that fails for one file, as a full or failing disk would,
// put in the place of the one saves use while a FailingWrites object lives:
// the first write into the file puts half of its bytes in, the next ones
// fail with "No space left on device", once or for ever. Writes into other
// files (the copies beside it) go through.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/FileSave.h"

namespace failing_writes {

struct Fault {
    ino_t inode = 0;
    int failures = 0;  // -1: every write after the first
    bool halfDone = false;
};
inline Fault fault;

inline ssize_t Write(int fd, const void* data, size_t size, off_t offset)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_ino != fault.inode || fault.failures == 0)
        return ::pwrite(fd, data, size, offset);
    if (!fault.halfDone) {
        fault.halfDone = true;
        return ::pwrite(fd, data, std::max<size_t>(1, size / 2), offset);
    }
    if (fault.failures > 0)
        --fault.failures;
    errno = ENOSPC;
    return -1;
}

} // namespace failing_writes

class FailingWrites {
public:
    // failures: how many writes fail after the first, -1 for all.
    FailingWrites(const std::string& file, int failures)
    {
        struct stat st {};
        ::stat(file.c_str(), &st);
        failing_writes::fault = failing_writes::Fault{st.st_ino, failures, false};
        SaveWriteCall = failing_writes::Write;
    }
    ~FailingWrites() { SaveWriteCall = ::pwrite; }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};
