#include "panel/PanelNumbers.h"

#include <charconv>
#include <cmath>

bool ParsePanelNumber(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (result.ptr != end)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the doubles: infinity for a huge number, zero for a tiny one.
        const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        const double magnitude = tiny ? 0.0 : HUGE_VAL;
        value = text.front() == '-' ? -magnitude : magnitude;
        return true;
    }
    return result.ec == std::errc();
}

std::vector<std::string> SplitPanelFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}
