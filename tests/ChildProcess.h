// Runs a check in a child process, so that what the check changes for its
// process (its user, its limits) and a check that ends its process cannot
// touch the test program itself.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

namespace child_process {

inline std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

inline void WriteAll(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace child_process

// Runs prepare and then check in a child process; the result is prepare's
// when it failed ("" is success), else check's own ("" when it held, else
// what failed), or how the child ended when it could not report (a signal
// that ended it). An exception that leaves the check is its result. The
// check runs without the test framework: it reports through its result, and
// it must not use windows or threads of the parent.
inline std::string RunInChildProcess(const std::function<std::string()>& prepare,
                                     const std::function<std::string()>& check)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return child_process::Failure("pipe");
    const pid_t child = ::fork();
    if (child < 0)
        return child_process::Failure("fork");
    if (child == 0) {
        ::close(channel[0]);
        std::string result = prepare();
        if (result.empty()) {
            try {
                result = check();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            }
        }
        child_process::WriteAll(channel[1], result);
        ::_exit(result.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status))
        return "the check's process ended without exiting (signal " +
               std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + ")";
    if (WEXITSTATUS(status) != 0 && result.empty())
        return "the check's process exited with " + std::to_string(WEXITSTATUS(status));
    return result;
}
