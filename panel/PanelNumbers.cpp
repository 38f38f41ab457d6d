#include "panel/PanelNumbers.h"

#include <cstdio>
#include <limits>

#include "forms/PathHelpers.h"
#include "script/InvisibleCharacter.h"
#include "script/Utf8Character.h"
#include "values/NumberText.h"

bool ParsePanelNumber(std::string_view text, double& value)
{
    // One sign at most: the reader takes a minus itself, so after a plus
    // neither sign may follow ("+-1" is no number, nor "++1").
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return false;
    }
    if (text.empty())
        return false;
    std::size_t used = 0;
    const double read = ReadDecimal(text, &used);
    if (used != text.size())
        return false;
    value = read;
    return true;
}

std::vector<std::string> SplitPanelFields(std::string_view line)
{
    std::vector<std::string> fields;
    fields.resize(static_cast<std::size_t>(SplitFields(std::string(line), fields, std::numeric_limits<int>::max())));
    return fields;
}

namespace {

// A byte or character (named by `thing`) at position i refused, with its
// column, as a part of `what`.
std::string Refused(const char* thing, unsigned code, std::size_t i, const char* what)
{
    char named[32];
    std::snprintf(named, sizeof named, thing, code);
    return std::string(named) + " in column " + std::to_string(i + 1) + " is not part of " + what +
           ", a blank, a tab or a comma";
}

std::string RefusedByte(std::string_view line, std::size_t i, const char* what)
{
    return Refused("the byte 0x%02X", static_cast<unsigned char>(line[i]), i, what);
}

// The line without the CRs at its end (a CR LF file).
std::string_view WithoutFinalCrs(std::string_view line)
{
    return line.substr(0, line.find_last_not_of('\r') + 1);  // npos + 1 == 0
}

}  // namespace

std::string ByteOutsideNumbers(std::string_view line)
{
    line = WithoutFinalCrs(line);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 32 && c != '\t') || c >= 0x80)
            return RefusedByte(line, i, "a number");
    }
    return {};
}

std::string ByteOutsideNames(std::string_view line)
{
    line = WithoutFinalCrs(line);
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Character character = ReadUtf8Character(line, i);
        // A character that shows nothing (a control, a zero-width space, a
        // right-to-left override) would hide in the message that names its
        // column, or turn it around: it is refused by its code point.
        if (!character.valid || (character.code != '\t' && IsInvisibleCharacter(character.code))) {
            if (character.length <= 1)
                return RefusedByte(line, i, "a name");
            return Refused("the character U+%04X", static_cast<unsigned>(character.code), i, "a name");
        }
        i += character.length;
    }
    return {};
}
