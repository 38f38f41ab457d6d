// Running the panel's command-line tools from a test.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs <build>/tools/TOOL with the arguments (each quoted for the shell),
// standard input from the file when one is given, and a private runtime
// folder (XDG_RUNTIME_DIR) of its own whatever the test's environment holds;
// ended with exit status 124 when it runs for more than a minute.
CommandResult RunBuiltTool(const std::string& tool, const std::vector<std::string>& args,
                           const std::string& inputFile = "");

inline CommandResult RunPanelRun(const std::vector<std::string>& args, const std::string& inputFile = "")
{
    return RunBuiltTool("panel-run", args, inputFile);
}
