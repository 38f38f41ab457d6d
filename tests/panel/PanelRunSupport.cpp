#include "tests/panel/PanelRunSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/CommandOutput.h"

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

CommandResult RunBuiltTool(const std::string& tool, const std::vector<std::string>& args, const std::string& inputFile)
{
    char errorsPath[] = "/tmp/quor_panel_stderr_XXXXXX";
    const int errorsFile = mkstemp(errorsPath);
    if (errorsFile >= 0)
        close(errorsFile);
    std::string command = ShellQuoted(std::string(QUOR_BINARY_DIR) + "/tools/" + tool);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += " < " + (inputFile.empty() ? std::string("/dev/null") : ShellQuoted(inputFile));
    command += " 2>" + (errorsFile >= 0 ? ShellQuoted(errorsPath) : std::string("/dev/null"));
    CommandResult result;
    result.status = RunCommand(command, result.output);
    if (errorsFile >= 0) {
        std::ostringstream text;
        text << std::ifstream(errorsPath).rdbuf();
        result.errors = text.str();
        unlink(errorsPath);
    }
    return result;
}
