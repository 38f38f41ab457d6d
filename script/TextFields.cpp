#include "script/TextFields.h"

#include <cctype>

std::int32_t SplitFields(std::string line, std::vector<std::string>& fields, int maxCount)
{
    for (char& c : line)
        if (c == ',' || static_cast<signed char>(c) < 32)
            c = ' ';
    int count = 0;
    std::size_t pos = 0;
    while (count < maxCount) {
        pos = line.find_first_not_of(' ', pos);
        if (pos == std::string::npos)
            break;
        std::size_t end = line.find(' ', pos);
        if (end == std::string::npos)
            end = line.size();
        if (fields.size() <= static_cast<std::size_t>(count))
            fields.resize(count + 1);
        fields[count++] = line.substr(pos, end - pos);
        pos = end;
    }
    return count;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
