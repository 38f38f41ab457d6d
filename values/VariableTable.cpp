#include "values/VariableTable.h"

#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "values/KeywordTable.h"
#include "values/NameHash.h"
#include "values/Output.h"

VariableList VariableTable;

void VariableList::push_back(CVariable&& value)
{
    if (count == blocks.size() * BlockSize) {
        blocks.reserve(blocks.size() + 1);
        blocks.push_back(std::allocator<CVariable>().allocate(BlockSize));
    }
    new (&(*this)[count]) CVariable(std::move(value));
    ++count;
}

void VariableList::clear()
{
    for (size_t i = 0; i < count; ++i) (*this)[i].~CVariable();
    for (CVariable* block : blocks) std::allocator<CVariable>().deallocate(block, BlockSize);
    blocks.clear();
    count = 0;
}

namespace {

// A hash index over the names of VariableTable, kept beside it so that the
// table keeps its order while a look-up costs the same for any table size.
// Open addressing with linear probing; a slot holds position + 1 (0 for an
// empty slot) and the names are read from the table itself. The table is a
// plain global that can be emptied from outside (every compile pass does),
// so each query first brings the index up to date: a shorter table than the
// one indexed, or a last entry renamed, rebuilds it.
class VariableIndex {
public:
    int32_t Find(std::string_view name)
    {
        Synchronise();
        const size_t mask = slots.size() - 1;
        for (size_t s = NameHash(name) & mask;; s = (s + 1) & mask) {
            const int32_t entry = slots[s];
            if (entry == 0) return -1;
            if (VariableTable[entry - 1].name == name) return entry - 1;
        }
    }

private:
    std::vector<int32_t> slots = std::vector<int32_t>(16, 0);
    size_t indexed = 0;
    std::string lastName;  // name of entry indexed - 1

    void Synchronise()
    {
        if (VariableTable.size() < indexed || (indexed > 0 && !StillNamed(indexed - 1))) Clear();
        for (; indexed < VariableTable.size(); ++indexed) {
            if (2 * (indexed + 1) > slots.size()) Grow();
            Place(static_cast<int32_t>(indexed));
            lastName = VariableTable[indexed].name;
        }
    }

    // True while the last indexed entry still carries the name it was
    // indexed under.
    bool StillNamed(size_t position) const { return VariableTable[position].name == lastName; }

    void Clear()
    {
        slots.assign(16, 0);
        indexed = 0;
    }

    // Keeps the slots at most half full: doubles them and places the
    // positions indexed so far again.
    void Grow()
    {
        slots.assign(slots.size() * 2, 0);
        for (size_t position = 0; position < indexed; ++position) Place(static_cast<int32_t>(position));
    }

    void Place(int32_t position)
    {
        const size_t mask = slots.size() - 1;
        size_t s = NameHash(VariableTable[position].name) & mask;
        while (slots[s] != 0) s = (s + 1) & mask;
        slots[s] = position + 1;
    }
};

VariableIndex Index;

}  // namespace

int32_t FindVariable(std::string_view name)
{
    return Index.Find(name);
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
