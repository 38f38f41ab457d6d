// The help document's source (docs/quor.md) and its fenced code blocks, the
// examples a reader copies into the editor.
#pragma once

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct HelpCodeBlock {
    int line = 0;      // line of the opening fence, counting from 1
    std::string text;  // the lines between the fences, each ending in '\n'
};

inline std::string HelpSourcePath()
{
    return std::string(QUOR_SOURCE_DIR) + "/docs/quor.md";
}

inline std::string HelpSource()
{
    std::ifstream file(HelpSourcePath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<HelpCodeBlock> HelpCodeBlocks(const std::string& markdown)
{
    std::vector<HelpCodeBlock> blocks;
    std::istringstream lines(markdown);
    std::string line;
    bool inside = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.rfind("```", 0) == 0) {
            if (!inside) blocks.push_back({number, ""});
            inside = !inside;
        } else if (inside) {
            blocks.back().text += line + "\n";
        }
    }
    return blocks;
}

// The text with every run of white space (blanks, tabs, line and page ends)
// made one blank and none at either end: how a line reads, whatever its
// spacing.
inline std::string CollapsedBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}
