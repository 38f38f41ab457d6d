// Cutting the program text into statements.
#include <string_view>

#include "numeric/RunFlags.h"
#include "script/InvisibleCharacter.h"
#include "script/Program.h"
#include "script/TextFormat.h"
#include "script/Utf8Character.h"
#include "values/Output.h"

namespace {

// ASCII letters only: the bytes of a UTF-8 character stay as they are.
std::string& UpperCase(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The line starts with the word as a word of its own: the word is the whole
// line or a blank follows it.
bool StartsWithWord(const std::string& line, std::string_view word)
{
    return line.rfind(word, 0) == 0 && (line.size() == word.size() || line[word.size()] == ' ');
}

// MATRIX opens a block, and END closes it, only as a word of its own:
// "MATRIXN = 2" is an assignment, and a row may start with a name such as
// ENDX.
bool OpensMatrixBlock(const std::string& line) { return StartsWithWord(line, "MATRIX"); }
bool ClosesMatrixBlock(const std::string& line) { return StartsWithWord(line, "END"); }

// The position of the first byte outside ASCII's printable characters (DEL
// or a byte from 0x80 up), or npos. Control characters below 32 are gone by
// then.
size_t FindNonAscii(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (static_cast<unsigned char>(line[i]) >= 0x7F) return i;
    }
    return std::string::npos;
}

// The line as a message shows it: each invisible character as its code
// point in angle brackets, so that none turns the message around (a
// right-to-left override) or breaks it (a line separator); everything else
// as typed.
std::string ShownLine(const std::string& line)
{
    std::string shown;
    for (size_t i = 0; i < line.size();) {
        const Utf8Character character = ReadUtf8Character(line, i);
        if (character.valid && IsInvisibleCharacter(character.code))
            shown += ScriptFormat("<U+%04X>", static_cast<unsigned>(character.code));
        else
            shown.append(line, i, character.length);
        i += character.length;
    }
    return shown;
}

// Names the character as it was typed, with its code point, so that a
// look-alike (a typographic minus, a no-break space) can be told apart; an
// invisible character by its code point alone; a byte that is no UTF-8 text
// by its value.
std::string NonAsciiMessage(int32_t lineNumber, const std::string& line, size_t position)
{
    const Utf8Character character = ReadUtf8Character(line, position);
    const std::string command = ShownLine(line);
    if (!character.valid) {
        return ScriptFormat("Line %d: Invalid Character (byte 0x%02X, not UTF-8 text) in command %s\r\n", lineNumber,
                            static_cast<unsigned>(static_cast<unsigned char>(line[position])), command.c_str());
    }
    const unsigned code = static_cast<unsigned>(character.code);
    if (IsInvisibleCharacter(character.code))
        return ScriptFormat("Line %d: Invalid Character (U+%04X) in command %s\r\n", lineNumber, code, command.c_str());
    const std::string typed = line.substr(position, character.length);
    return ScriptFormat("Line %d: Invalid Character \"%s\" (U+%04X) in command %s\r\n", lineNumber, typed.c_str(), code,
                        command.c_str());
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
    unclosedMatrixBlock = false;

    const size_t length = programText.size();
    for (size_t i = 0; i < length; ++i) {
        const char c = programText[i];
        const bool last = i + 1 == length;
        if (!last && c == '/' && programText[i + 1] == '/') {
            comment = true;
        } else if (!comment && static_cast<unsigned char>(c) >= 32) {
            // Control characters (the carriage return too) are dropped;
            // bytes outside ASCII are kept to be refused below.
            line.push_back(c);
        }
        if (c != '\n' && !last) continue;

        templateStatement.lineNumber = ++lineCounter;
        comment = false;
        UpperCase(TrimTrailingBlanks(line));
        // Dropping such a character silently would change the statement: a
        // typographic minus (U+2212) in 5-2 would leave 52. Comments may hold
        // any text.
        const size_t nonAscii = FindNonAscii(line);
        if (nonAscii != std::string::npos) {
            ++errorReports;
            ReportError(NonAsciiMessage(lineCounter, line, nonAscii), lineCounter);
            return false;
        }
        if (!line.empty()) {
            if (OpensMatrixBlock(line)) {
                inBlock = true;
                blockText += line;
                blockText += ';';
            } else if (inBlock) {
                if (ClosesMatrixBlock(line)) {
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
    // A block without its END is reported by the compile pass, as an open
    // REPEAT or IF is.
    unclosedMatrixBlock = inBlock;
    return StopFlag == 0 && (!statements.empty() || unclosedMatrixBlock);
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
