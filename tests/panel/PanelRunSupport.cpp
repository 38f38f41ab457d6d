#include "tests/panel/PanelRunSupport.h"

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

CommandResult RunPanelRun(const std::vector<std::string>& args, const std::string& inputFile)
{
    std::string command = ShellQuoted(std::string(QUOR_BINARY_DIR) + "/tools/panel-run");
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += " < " + (inputFile.empty() ? std::string("/dev/null") : ShellQuoted(inputFile));
    command += " 2>/dev/null";
    CommandResult result;
    result.status = RunCommand(command, result.output);
    return result;
}
