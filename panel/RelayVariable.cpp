/*
 * Reads a form's variable list into names and sorts names into kinds. Keyword lines become names
 * with a prefix, and a pair of names alike in capitals refuses the whole list. The three
 * classifiers trim the caller's string in place with TrimBlanks before looking at it, so the name
 * passed in is changed.
 */
#include "panel/RelayVariable.h"

#include "forms/PathHelpers.h"
#include "panel/NamesAlike.h"
#include "script/SettingsLines.h"
#include "script/TextEncoding.h"
#include "script/WholeFile.h"

#include <cctype>

namespace {

void TrimBlanks(std::string& text)
{
    // Only spaces are trimmed; tabs stay part of the name.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool ReadVariableList(const std::string& fileName, std::vector<std::string>& names)
{
    // For callers that need only success or failure, not the message.
    std::string error;
    return ReadVariableList(fileName, names, error);
}

bool ReadVariableList(const std::string& fileName, std::vector<std::string>& names, std::string& error)
{
    names.clear();
    error.clear();
    // An empty name or an unreadable file gives false with an empty error.
    if (fileName.empty())
        return false;
    // A pipe or a device is no list: reading it might never end.
    std::string bytes;
    if (!ReadRegularFile(fileName, bytes))
        return false;
    // Names are kept whole, characters outside ASCII too, as the gauges'
    // equations name them.
    const std::vector<std::string> lines = SplitTextLines(TextFromFileBytes(bytes));
    std::vector<int> lineOfName;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitTextFields(lines[i], 8);
        if (fields.empty())
            continue;
        const std::string second = fields.size() > 1 ? fields[1] : std::string();
        // The keyword must match exactly in capitals. "MEASUREMENT V_A" gives M_V_A; a line with
        // no second field gives "M_".
        if (fields[0] == "MEASUREMENT")
            names.push_back("M_" + second);
        else if (fields[0] == "STATE")
            names.push_back("S_" + second);
        else if (fields[0] == "VARIABLE")
            names.push_back(second);
        else
            continue;
        // One-based line numbers, kept in step with `names` for the duplicate message.
        lineOfName.push_back(static_cast<int>(i) + 1);
    }
    if (const auto alike = FirstNamesAlike(names)) {
        const auto [j, i] = *alike;
        error = "Duplicate Variable Name: " + names[j] + " (line " + std::to_string(lineOfName[j]) + ") and " +
                names[i] + " (line " + std::to_string(lineOfName[i]) + ") in " + fileName;
        // On a duplicate the caller gets no names at all.
        names.clear();
        return false;
    }
    return true;
}

int ClassifyVariableName(std::string& name)
{
    TrimBlanks(name);
    // Names of two characters or fewer are compared whole, so "m_" counts as M_ but "m" does not.
    const std::string prefix = UpperCase(name.size() > 2 ? name.substr(0, 2) : name);
    if (prefix == "M_")
        return 0;
    if (prefix == "S_")
        return 1;
    // Codes 2 to 6 follow this order; any other name gives -1.
    static const char* const kNamed[] = {"CONFIDENCE", "TRIPSIGNAL", "BREAKERSTATUS", "TARGET", "NCYCLES"};
    const std::string upper = UpperCase(name);
    for (int i = 0; i < 5; ++i)
        if (upper == kNamed[i])
            return i + 2;
    return -1;
}

int ClassifyQuantity(std::string& name)
{
    TrimBlanks(name);
    // Characters 2 and 3: "M_V_A" gives 0, "S_C_B" gives 1, and anything else, including names of
    // two characters or fewer, gives 2.
    const std::string code = UpperCase(name.size() > 2 ? name.substr(2, 2) : std::string());
    if (code == "V_")
        return 0;
    if (code == "C_")
        return 1;
    return 2;
}

std::string VariableSuffix(std::string& name)
{
    TrimBlanks(name);
    // The text after the last underscore, in lower case: "M_V_A" gives "a", and a name without an
    // underscore gives an empty suffix.
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos)
        return {};
    return LowerCase(name.substr(underscore + 1));
}
