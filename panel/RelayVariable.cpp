#include "panel/RelayVariable.h"

#include "forms/PathHelpers.h"

#include <cctype>
#include <fstream>

namespace {

void TrimBlanks(std::string& text)
{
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
    names.clear();
    if (fileName.empty())
        return false;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        // A fresh list per line: a short line must not see the fields of the
        // line before it.
        std::vector<std::string> fields;
        const int count = SplitFields(line, fields, 8);
        if (count == 0)
            continue;
        const std::string second = count > 1 ? fields[1] : std::string();
        if (fields[0] == "MEASUREMENT")
            names.push_back("M_" + second);
        else if (fields[0] == "STATE")
            names.push_back("S_" + second);
        else if (fields[0] == "VARIABLE")
            names.push_back(second);
    }
    return true;
}

int ClassifyVariableName(std::string& name)
{
    TrimBlanks(name);
    const std::string prefix = UpperCase(name.size() > 2 ? name.substr(0, 2) : name);
    if (prefix == "M_")
        return 0;
    if (prefix == "S_")
        return 1;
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
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos)
        return {};
    return LowerCase(name.substr(underscore + 1));
}
