#include "script/SettingsLines.h"

#include "script/TextFields.h"

namespace {

// The length of the line end at text[i] (2 for CR LF), 0 when there is none.
size_t LineEndAt(const std::string& text, size_t i)
{
    if (text[i] == '\n')
        return 1;
    if (text[i] != '\r')
        return 0;
    return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& contents)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < contents.size(); ++i) {
        const size_t end = LineEndAt(contents, i);
        if (end == 0) {
            line += contents[i];
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
        i += end - 1;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::string WithCrLfLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const std::string& line : SplitTextLines(text))
        out += line + "\r\n";
    // A last line without a line end stays without one.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        out.resize(out.size() - 2);
    return out;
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
