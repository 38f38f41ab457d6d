// Cutting the program text into statements.
#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "script/TextFormat.h"

namespace {

std::string& UpperCase(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool CProgram::Parse()
{
    statements.clear();
    openBlocks.clear();
    CStatement templateStatement;
    templateStatement.owner = this;
    std::string line;
    std::string blockText;
    int32_t lineCounter = 0;
    bool comment = false;
    bool inBlock = false;

    const size_t length = programText.size();
    for (size_t i = 0; i < length; ++i) {
        const char c = programText[i];
        const bool last = i + 1 == length;
        if (!last && c == '/' && programText[i + 1] == '/') {
            comment = true;
        } else if (!comment && static_cast<signed char>(c) >= 32) {
            // Control characters (the carriage return too) and bytes of 128
            // and above are dropped.
            line.push_back(c);
        }
        if (c != '\n' && !last) continue;

        templateStatement.lineNumber = ++lineCounter;
        comment = false;
        UpperCase(TrimTrailingBlanks(line));
        if (!line.empty()) {
            if (StartsWith(line, "MATRIX")) {
                inBlock = true;
                blockText += line;
                blockText += ';';
            } else if (inBlock) {
                if (StartsWith(line, "END")) {
                    inBlock = false;
                    statements.push_back(templateStatement);
                    statements.back().text = std::move(blockText);
                    blockText.clear();
                } else {
                    blockText += line;
                    blockText += ';';
                }
            } else {
                statements.push_back(templateStatement);
                statements.back().text = line;
            }
        }
        line.clear();
    }
    return StopFlag == 0 && !statements.empty();
}

int32_t CProgram::FindLineOffset(int32_t lineCount) const
{
    int32_t count = 0;
    for (size_t i = 0; i < programText.size(); ++i) {
        if (programText[i] == '\n') ++count;
        if (count == lineCount) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(programText.size());
}
