// Runs a read that must not wait on a named pipe. A read that opens the
// pipe waits there for a writer for ever; the guard plays that writer once
// the read has taken too long, so the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

struct GuardedRead {
    bool result = false;
    bool waited = false;  // the read was still waiting on the pipe
};

inline GuardedRead ReadBesidePipe(const std::string& pipe, const std::function<bool()>& read)
{
    GuardedRead outcome;
    std::future<bool> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        outcome.waited = true;
        // Opening and closing the writing end gives the reader an empty file.
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    outcome.result = done.get();
    return outcome;
}
