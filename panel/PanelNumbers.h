// Numbers in the panel's text inputs (recorded samples, driver arguments)
// are read with a point, whatever the desktop's locale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The whole text as a double (a leading '+' allowed); false when anything
// is left over or nothing is a number.
bool ParsePanelNumber(std::string_view text, double& value);

// The fields of a line: runs of characters between blanks, commas and
// control characters.
std::vector<std::string> SplitPanelFields(std::string_view line);
