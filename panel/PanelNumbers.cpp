#include "panel/PanelNumbers.h"

#include "forms/PathHelpers.h"
#include "values/NumberText.h"

bool ParsePanelNumber(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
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
