// A save killed part way, as a crash or a kill would end it: in a process
// of its own, at its first write into the file itself or at the first write
// of all (into the copy beside the file), after half of that write's bytes.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/FileSave.h"

namespace stopped_save {

struct StopPoint {
    ino_t fileInode = 0;
    bool inTheFile = false;
};
inline StopPoint stopPoint;

// Writes half of what it is given where the save is to stop, and ends the
// process there.
inline ssize_t WriteThenStop(int fd, const void* data, size_t size, off_t offset)
{
    struct stat st {};
    ::fstat(fd, &st);
    const bool stopHere = (st.st_ino == stopPoint.fileInode) == stopPoint.inTheFile;
    const ssize_t n = ::pwrite(fd, data, stopHere ? size / 2 : size, offset);
    if (stopHere)
        ::raise(SIGKILL);
    return n;
}

} // namespace stopped_save

// Saves text through path (the file or a link to it), stopped in file
// (inTheFile) or in the copy beside it; true when the save was killed there.
inline bool SaveStoppedPartWay(const std::string& file, const std::string& path, const std::string& text,
                               bool inTheFile)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        stopped_save::stopPoint = stopped_save::StopPoint{st.st_ino, inTheFile};
        SaveWriteCall = stopped_save::WriteThenStop;
        WriteWholeFile(path, text);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
