#include "script/ScriptFileReader.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "script/SettingsLines.h"
#include "script/TextEncoding.h"
#include "values/Settings.h"

namespace {

// The value field `i` of a key line as a number; a missing field reads as 0.
int FieldValue(const KeyLine& k, int i)
{
    return i < k.count ? std::atoi(k.fields[i].c_str()) : 0;
}

} // namespace

int ClampDecimals(int n)
{
    return n < 1 ? 0 : std::min(n, 32);
}

bool ApplyProgramFile(const std::string& contents, std::string& programText)
{
    const std::vector<std::string> lines = SplitTextLines(contents);
    KeyLine k;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!ParseKeyLine(lines[i], k))
            continue;
        if (k.key == "ANGLE_MODE") {
            AngleMode = FieldValue(k, 1);
        } else if (k.key == "NUMBER_FORMAT") {
            NumberFormat = FieldValue(k, 1);
        } else if (k.key == "COORDINATE_MODE") {
            CoordinateMode = FieldValue(k, 1);
        } else if (k.key == "NUM_DECIMALS") {
            NumDecimals = ClampDecimals(FieldValue(k, 1));
        } else if (k.key == "NUM_SUBDIV") {
            NumSubdivisions[0] = FieldValue(k, 1);
            NumSubdivisions[1] = FieldValue(k, 2);
        } else if (k.key == "LOG_AXES") {
            LogAxes[0] = FieldValue(k, 1);
            LogAxes[1] = FieldValue(k, 2);
        } else if (k.key == "BK_FILE_PATH") {
            // The rest of the line: blanks and commas belong to the path.
            BackgroundImagePath = TrimBlanks(k.line.substr(std::min<size_t>(12, k.line.size())));
        } else if (k.key == "PROGRAM") {
            programText.clear();
            for (size_t j = i + 1; j < lines.size(); ++j)
                programText += lines[j] + "\r\n";
            return true;
        }
    }
    return false;
}

bool HasProgramLine(const std::string& contents)
{
    // The key alone, as every saved script has it: a plain program may
    // assign a variable named PROGRAM.
    KeyLine k;
    for (const std::string& line : SplitTextLines(contents)) {
        if (ParseKeyLine(line, k) && k.key == "PROGRAM" && k.count == 1)
            return true;
    }
    return false;
}

std::string ProgramFromFileText(const std::string& contents)
{
    if (!HasProgramLine(contents))
        return WithCrLfLineEnds(contents);
    std::string programText;
    ApplyProgramFile(contents, programText);
    return programText;
}

std::string ProgramFromFileBytes(const std::string& bytes)
{
    return ProgramFromFileText(TextFromFileBytes(bytes));
}
