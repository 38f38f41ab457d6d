// Numbers in the panel's text inputs (recorded samples, driver arguments)
// are read with a point, whatever the desktop's locale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The whole text as a double (one leading sign, '+' or '-', allowed); false
// when anything is left over or nothing is a number.
bool ParsePanelNumber(std::string_view text, double& value);

// The fields of a line: runs of characters between blanks, commas and
// control characters.
std::vector<std::string> SplitPanelFields(std::string_view line);

// What is wrong with a line of numbers that the field splitter would read
// wrongly: its first byte that is taken for a blank although it is no blank,
// tab or comma (a control character or a byte from 0x80 up), named with its
// column. Read as a blank, a damaged minus would become a plus, a damaged
// byte would split or join values, and a line of such bytes would vanish.
// CRs at the end of the line (a CR LF file) are allowed. Any other character
// that is no part of a number stays inside a field, which ParsePanelNumber
// refuses. Empty when there is none.
std::string ByteOutsideNumbers(std::string_view line);

// The same for the line naming a recording's columns, whose names are
// UTF-8 text: its first byte that starts no well-formed UTF-8 character, or
// character that shows nothing (a control character other than a tab, a
// format character, a line or paragraph separator), named with its column
// (CRs at the end allowed). Empty when there is none.
std::string ByteOutsideNames(std::string_view line);
