#include "tests/panel/PanelRunSupport.h"

#include "script/WholeFile.h"
#include "tests/CommandOutput.h"
#include "tests/ScratchFolder.h"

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
    const ScratchFolder folder("quor_panel_stderr_");
    const std::string errorsPath = folder.File("errors");
    // Qt warns on standard error when XDG_RUNTIME_DIR is unset or unusable:
    // the tool gets a private runtime folder (mkdtemp made this one the
    // owner's alone), so that what it writes there is the same on every
    // machine.
    // A tool that should have refused and opened a window instead (formhost)
    // would wait for ever: after a minute it is ended, exit status 124.
    std::string command = "XDG_RUNTIME_DIR=" + ShellQuoted(folder.Path().string()) + " timeout 60 " +
                          ShellQuoted(std::string(QUOR_BINARY_DIR) + "/tools/" + tool);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += " < " + (inputFile.empty() ? std::string("/dev/null") : ShellQuoted(inputFile));
    command += " 2>" + ShellQuoted(errorsPath);
    CommandResult result;
    result.status = RunCommand(command, result.output);
    ReadWholeFile(errorsPath, result.errors);
    return result;
}
