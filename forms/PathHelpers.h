// Small helpers over paths and text lines shared by form loading, the
// picture lookup, the script and configuration files and the plot window.
// Paths use '/' as separator; letter case is kept (file names on Linux are
// case-sensitive).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// SplitFields and UpperCase: the engine's reader of script files uses them too.
#include "script/TextFields.h"

// The folder of the running executable with a trailing '/'; empty when it
// cannot be determined. Form files, the configuration file and the help
// document are looked up there.
std::string GetProgramFolder();
// Where the gauges take their meter pictures from: the program folder.
std::string GetMeterBitmapFolder();

// The path up to and including its last '/'; empty when there is none or the
// only one is the first character.
std::string GetFolderPart(const std::string& path);
// The text after the last '/'; the whole text when there is none or the last
// one is the first character.
std::string GetFileNamePart(const std::string& path);
// The text after the last '.', trimmed of surrounding white space; empty
// when there is no '.'.
std::string GetExtension(const std::string& path);
// The text before the last '.'; the whole text when there is none or it is
// the first character.
std::string StripExtension(const std::string& name);

// The position of the first entry equal to s; when there is none, s is
// appended and the former count returned.
std::int32_t AddUniqueString(std::vector<std::string>& list, const std::string& s);
