// Fields of a text line as the settings files (script and configuration
// files) and the form and variable-list files write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Splits a line into fields: commas and every byte below 32 or above 127
// count as blanks, and fields are the runs of other bytes. At most maxCount
// fields are stored into fields[0], fields[1], ... (the vector grows when
// needed; entries after the last stored one keep their values).
std::int32_t SplitFields(std::string line, std::vector<std::string>& fields, int maxCount);

// The fields of a line of UTF-8 text (the names of a variable list or of a
// recording's columns): commas and control characters (bytes below 32)
// count as blanks; every other character, one outside ASCII too, belongs
// to its field.
std::vector<std::string> SplitTextFields(const std::string& line, int maxCount);

// The text with its lower-case letters made capitals (keys of the script and
// configuration files, form names).
std::string UpperCase(std::string text);
