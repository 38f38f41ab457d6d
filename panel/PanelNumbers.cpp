#include "panel/PanelNumbers.h"

#include "forms/PathHelpers.h"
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
    fields.resize(static_cast<std::size_t>(SplitFields(std::string(line), fields, 1 << 20)));
    return fields;
}

std::string ByteOutsideNumbers(std::string_view line)
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::size_t end = line.find_last_not_of('\r') + 1;  // npos + 1 == 0
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 32 && c != '\t') || c >= 0x80)
            return std::string("the byte 0x") + kHex[c >> 4] + kHex[c & 15] + " in column " + std::to_string(i + 1) +
                   " is not part of a number, a blank, a tab or a comma";
    }
    return {};
}
