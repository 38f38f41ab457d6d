// Script files (".QVX"): seven settings lines, then "PROGRAM" and the program
// text. Writing lives here, reading in script/ScriptFileReader.h (the console
// driver reads scripts too); the members of CQuorvantisApp that move settings
// between the main form, the globals and the files are in ScriptFile.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/FileSave.h"
#include "script/ScriptFileReader.h"
#include "script/SettingsLines.h"
#include "script/WholeFile.h"

// The whole file for the current settings globals and a program text: each
// line ends with CR LF; in the program, CR is dropped, every other character
// (a tab, UTF-8 letters, a NUL read from a file) kept as it is, and a last
// line without a line break is written without one.
std::string FormatProgramFile(const std::string& programText);
