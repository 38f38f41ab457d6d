// Reading a script file (".QVX"): settings lines, then "PROGRAM" and the
// program text. The main window opens scripts with it, and the console
// driver runs them with it, so both read a file alike.
#pragma once

#include <string>

// Applies a script file's settings lines to the globals. Keys may come in
// any order and letter case; '!' starts a comment; blank lines and unknown
// keys are skipped; a missing key leaves its setting alone, a missing value
// reads as 0. "PROGRAM" ends the settings: programText becomes every later
// line followed by CR LF. Without a "PROGRAM" line programText is left as it
// is. NUM_DECIMALS is kept within 0..32, like the form's box keeps it.
// True when a "PROGRAM" line was read.
bool ApplyProgramFile(const std::string& contents, std::string& programText);

// Whether the text has a line that is the key "PROGRAM" alone (in any letter
// case, blanks around it), which makes it a script file; a text without one
// is a plain program.
bool HasProgramLine(const std::string& contents);

// The program a file's text holds, as the main window opens it and the
// console driver runs it. A script file (one with a "PROGRAM" line, see
// HasProgramLine) applies its settings lines and gives its program part; any
// other text is a plain program, written in another editor, which changes no
// setting and is the program whole, its line ends made CR LF.
std::string ProgramFromFileText(const std::string& contents);

// ProgramFromFileText for the bytes of a file, read as text by
// TextFromFileBytes (UTF-8, UTF-16 with its byte-order mark, stray bytes as
// Windows-1252): the one reading of a script for the main window and the
// console driver.
std::string ProgramFromFileBytes(const std::string& bytes);

// The number of decimals as the main window allows it: 0..32.
int ClampDecimals(int n);
