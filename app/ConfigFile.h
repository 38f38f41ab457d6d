// The configuration file "Quorvantis.cfg" in the program folder: the last
// script's path and the debug switch, ended by "END". The members of
// CQuorvantisApp that read and write it are in ConfigFile.cpp.
#pragma once

#include <string>

// The file's text for a script path and the current DebugMode.
std::string FormatConfiguration(const std::string& scriptPath);
// Reads LAST_PATH (blanks inside the path kept) into scriptPath and
// DEBUG_MODE into the global, up to the "END" line.
void ApplyConfiguration(const std::string& contents, std::string& scriptPath);
