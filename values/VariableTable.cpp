#include "values/VariableTable.h"

#include "values/KeywordTable.h"
#include "values/Output.h"

std::deque<CVariable> VariableTable;

int32_t FindVariable(const std::string& name)
{
    for (size_t i = 0; i < VariableTable.size(); ++i)
        if (VariableTable[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

bool FindOrAddVariable(const std::string& name, int32_t& index)
{
    std::string key = name;
    size_t end = key.find_last_not_of(' ');
    key.erase(end == std::string::npos ? 0 : end + 1);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    int32_t found = FindVariable(key);
    if (found >= 0) {
        index = found;
        return true;
    }
    if (IsReservedName(key) != 0) {
        PrintOutput("Reserved keyword used as a variable: " + name + "\r\n");
        return false;
    }
    CVariable variable;
    variable.name = key;
    variable.index = static_cast<int32_t>(VariableTable.size());
    VariableTable.push_back(std::move(variable));
    index = VariableTable.back().index;
    return true;
}

const std::string& VariableName(int32_t index)
{
    static const std::string none;
    if (index < 0 || index >= static_cast<int32_t>(VariableTable.size())) return none;
    return VariableTable[index].name;
}
