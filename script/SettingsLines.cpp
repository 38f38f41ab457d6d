#include "script/SettingsLines.h"

#include "script/TextFields.h"

std::vector<std::string> SplitTextLines(const std::string& contents)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < contents.size()) {
        size_t end = contents.find('\n', begin);
        const bool last = end == std::string::npos;
        if (last)
            end = contents.size();
        std::string line = contents.substr(begin, end - begin);
        if (!last && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        begin = end + 1;
    }
    return lines;
}

std::string TrimBlanks(const std::string& s)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool ParseKeyLine(const std::string& raw, KeyLine& out)
{
    out.line = TrimBlanks(raw);
    out.fields.clear();
    out.count = SplitFields(out.line, out.fields, 64);
    if (out.count == 0 || out.fields[0][0] == '!')
        return false;
    // A key is read only at the start of its line: after a leading comma
    // the value would be cut from the wrong place (",LAST_PATH /x" gave
    // the path "H /x").
    if (out.line.compare(0, out.fields[0].size(), out.fields[0]) != 0)
        return false;
    out.key = UpperCase(out.fields[0]);
    return true;
}
