// The variables of the running script, addressed by position. Emptied by the
// compile pass of every run and filled in compile order; values change in
// place while the run executes. Worker thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values/Variable.h"

// The table's storage: entries in blocks of fixed size, so that appending
// never moves an entry (pointers to entries, such as the result of a
// left-side equation, stay valid while later expressions are compiled) and
// reaching entry i costs a shift and a mask.
class VariableList {
public:
    VariableList() = default;
    VariableList(const VariableList&) = delete;
    VariableList& operator=(const VariableList&) = delete;
    ~VariableList() { clear(); }

    CVariable& operator[](size_t i) { return blocks[i >> BlockBits][i & BlockMask]; }
    const CVariable& operator[](size_t i) const { return blocks[i >> BlockBits][i & BlockMask]; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    CVariable& back() { return (*this)[count - 1]; }
    // Appends the value, name and index included.
    void push_back(CVariable&& value);
    // Destroys every entry.
    void clear();

private:
    static constexpr size_t BlockBits = 6;
    static constexpr size_t BlockSize = size_t(1) << BlockBits;
    static constexpr size_t BlockMask = BlockSize - 1;
    std::vector<CVariable*> blocks;  // raw storage of BlockSize entries each
    size_t count = 0;
};

extern VariableList VariableTable;

// Index of the variable with the given name and adds it when there is none.
// The name is trimmed of trailing blanks and upper-cased first. A keyword's
// name is refused: the message goes to the output pane and the result is
// false.
bool FindOrAddVariable(const std::string& name, int32_t& index);
// Index of the variable with exactly this name, or -1. Names are found
// through a hash index kept beside the table, so a look-up costs the same
// for any number of variables; the table's order stays the compile order.
int32_t FindVariable(std::string_view name);
// Name of the variable at index ("" for an index outside the table).
const std::string& VariableName(int32_t index);
