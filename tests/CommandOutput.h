// Running a shell command from a test and reading what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// Appends the command's standard output to out and returns its exit status:
// -1 when it could not be started or did not end by exiting.
inline int RunCommand(const std::string& command, std::string& out)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
