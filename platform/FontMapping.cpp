/*
 * Lowercases the face name and maps the three serif or mono spellings to a Liberation family; any
 * other name, the empty one included, becomes Liberation Sans.
 */
#include "platform/FontMapping.h"

#include <algorithm>
#include <cctype>

std::string MapFaceName(const std::string& face)
{
    std::string f = face;
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
    if (f == "times" || f == "times new roman" || f == "liberation serif")
        return "Liberation Serif";
    if (f == "courier" || f == "courier new" || f == "liberation mono")
        return "Liberation Mono";
    return "Liberation Sans";
}
