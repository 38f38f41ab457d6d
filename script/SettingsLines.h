// The lines of the settings files (script and configuration files): a key
// in any letter case at the start of a line, then its values; '!' starts a
// comment line.
#pragma once

#include <string>
#include <vector>

// The lines of a text file: CR LF, LF and CR alone each end a line, as the
// editors of every platform write them; no empty line after a final line
// break.
std::vector<std::string> SplitTextLines(const std::string& contents);
// The text with each of its line ends (CR LF, LF or CR alone) made CR LF, as
// the main window's editor holds a program; a last line without a line end
// stays without one.
std::string WithCrLfLineEnds(const std::string& text);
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
