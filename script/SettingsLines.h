// The lines of the settings files (script and configuration files): a key
// in any letter case at the start of a line, then its values; '!' starts a
// comment line.
#pragma once

#include <string>
#include <vector>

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
