// Starting the real program, copied with its forms into a folder of its own
// (where it also keeps its configuration), under a limit a user may have
// set, and seeing whether it is still running a few seconds later.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// Copies the program and its forms into folder; the path of the copy.
inline std::string CopyProgramInto(const std::filesystem::path& folder)
{
    for (const char* name : {"quorvantis", "Quorvantis.DFE", "Quorvantis_Plot.DFE"})
        std::filesystem::copy_file(std::filesystem::path(QUOR_BINARY_DIR) / name, folder / name);
    return (folder / "quorvantis").string();
}

// Starts program off screen after limit (run in the child; false stops it)
// and ends it after seconds: "" when it was still running then, else how it
// had ended.
inline std::string EndsWithinSeconds(const std::string& program, const std::function<bool()>& limit, int seconds = 4)
{
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!limit())
            ::_exit(120);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    int status = 0;
    pid_t ended = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (ended == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return "";
    }
    return "the program ended at start-up: " + (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                                    : "exit status " + std::to_string(WEXITSTATUS(status)));
}
