// Running the panel-run driver from a test.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int status = -1;
    std::string output;  // standard output
};

// Runs <build>/tools/panel-run with the arguments (each quoted for the
// shell), standard input from the file when one is given.
CommandResult RunPanelRun(const std::vector<std::string>& args, const std::string& inputFile = "");
