#include "tests/panel/PanelRunSupport.h"

#include <cstdio>
#include <sys/wait.h>

namespace {

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

CommandResult RunPanelRun(const std::vector<std::string>& args, const std::string& inputFile)
{
    std::string command = ShellQuoted(std::string(QUOR_BINARY_DIR) + "/tools/panel-run");
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += " < " + (inputFile.empty() ? std::string("/dev/null") : ShellQuoted(inputFile));
    command += " 2>/dev/null";
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
