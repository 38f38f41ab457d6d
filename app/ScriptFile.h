// Script files (".QVX"): seven settings lines, then "PROGRAM" and the program
// text. The text side lives here; the members of CQuorvantisApp that move
// settings between the main form, the globals and the files are in
// ScriptFile.cpp too.
#pragma once

#include <string>
#include <vector>

#include "script/WholeFile.h"

// The whole file for the current settings globals and a program text: each
// line ends with CR LF; in the program, control characters (CR, tab, ...)
// are dropped, bytes 128-255 (UTF-8 letters) kept as typed, and a last line
// without a line break is written without one.
std::string FormatProgramFile(const std::string& programText);

// Applies a script file's settings lines to the globals. Keys may come in
// any order and letter case; '!' starts a comment; blank lines and unknown
// keys are skipped; a missing key leaves its setting alone, a missing value
// reads as 0. "PROGRAM" ends the settings: programText becomes every later
// line followed by CR LF. Without a "PROGRAM" line programText is left as it
// is. NUM_DECIMALS is kept within 0..32, like the form's box keeps it.
// True when a "PROGRAM" line was read.
bool ApplyProgramFile(const std::string& contents, std::string& programText);

// The lines of a text file as a text-mode reader gives them: split at LF,
// a CR before the LF removed, no empty line after a final line break.
std::vector<std::string> SplitTextLines(const std::string& contents);
// Blanks, tabs and line-break characters removed at both ends.
std::string TrimBlanks(const std::string& s);
// A settings line of a script or configuration file: the trimmed line, its
// fields (at most 64) and the first field in capitals.
struct KeyLine {
    std::string line;
    std::vector<std::string> fields;
    int count = 0;
    std::string key;
};
// False for a blank line, a comment ('!' first) and a line that does not
// begin with its first field (a key is read only at the start of its line).
bool ParseKeyLine(const std::string& raw, KeyLine& out);
// The number of decimals as the main window allows it: 0..32.
int ClampDecimals(int n);
