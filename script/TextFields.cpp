/*
 * Splits a settings line into its fields and upper-cases text. SplitFields blanks commas and
 * control characters in its own copy of the line and reuses the caller's vector. It grows that
 * vector but never shrinks it, so the returned count, not fields.size(), says how many entries are
 * current.
 */
#include "script/TextFields.h"

#include <cctype>

std::int32_t SplitFields(std::string line, std::vector<std::string>& fields, int maxCount)
{
    for (char& c : line)
        if (c == ',' || static_cast<signed char>(c) < 32)
            c = ' ';
    int count = 0;
    std::size_t pos = 0;
    // Fields past maxCount are ignored.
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

std::vector<std::string> SplitTextFields(const std::string& line, int maxCount)
{
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = 0; i <= line.size(); ++i) {
        // The position past the end reads as a blank, so the last field is stored by the same
        // step.
        const unsigned char c = i < line.size() ? static_cast<unsigned char>(line[i]) : ' ';
        if (c != ',' && c > ' ') {
            field += static_cast<char>(c);
            continue;
        }
        // Empty fields between neighbouring separators are dropped: "a,,b" gives two fields.
        if (!field.empty() && static_cast<int>(fields.size()) < maxCount)
            fields.push_back(field);
        field.clear();
    }
    return fields;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
