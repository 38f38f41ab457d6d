/*
 * Builds the keyword tables of the expression language and answers look-ups in them.
 * InitKeywordTable fills KeywordTable by code from kNamedRows. It then copies those rows into
 * SortedKeywordTable, orders them by name, and builds Index over the sorted positions. Every name
 * look-up goes through Index, so before InitKeywordTable runs no name is found and IsFunction and
 * IsOperator return false. GetPrecedence needs no table.
 */
#include "values/KeywordTable.h"
#include "values/NameHash.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

// Indexed by code. Rows 0 to 4 have no entry in kNamedRows and keep the row resize creates for
// them: code 0, an empty name and one argument.
std::vector<KeywordEntry> KeywordTable;
std::vector<KeywordEntry> SortedKeywordTable;

namespace {

struct NamedRow {
    const char* name;
    int32_t argumentCount;
};

// Rows 5 to 74 in code order.
const NamedRow kNamedRows[] = {
    {"(", 0}, {")", 0}, {"[", 0}, {"]", 0}, {",", 0},
    {"+", 2}, {"-", 2}, {"*", 2}, {"/", 2}, {"^", 2},
    {"==", 2}, {"!=", 2}, {">", 2}, {">=", 2}, {"<", 2}, {"<=", 2},
    {"!", 1}, {"&", 2}, {"|", 2},
    {"SIN", 1}, {"COS", 1}, {"TAN", 1}, {"ASIN", 1}, {"ACOS", 1}, {"ATAN", 1},
    {"SINH", 1}, {"COSH", 1}, {"TANH", 1}, {"ASINH", 1}, {"ACOSH", 1}, {"ATANH", 1},
    {"SIGN", 1}, {"ABS", 1}, {"ARG", 1}, {"SQRT", 1}, {"LOG", 1}, {"LOG10", 1},
    {"EXP", 1}, {"INT", 1}, {"REAL", 1}, {"IMAG", 1},
    {"CMPLX", 2}, {"POLAR", 2},
    {"INV", 1}, {"DET", 1}, {"TRAN", 1}, {"CONJ", 1}, {"DIAG", 1}, {"EVAL", 1},
    {"EVEC", 1}, {"SVD", 3},
    {"BESSEL0", 1}, {"BESSEL1", 1}, {"BESSELD", 1}, {"KELVIN0", 1}, {"KELVIN1", 1},
    {"KELVIND", 1}, {"ERF", 1},
    {"LGAMMA", 2}, {"MIN", 2}, {"MAX", 2}, {"FOPDIST", 2}, {"FOPERROR", 3},
    {"EARTHRES", 3}, {"EASTING", 2}, {"NORTHING", 2}, {"LONGITUDE", 2},
    {"LATITUDE", 2}, {"CHISQUARE", 2}, {"MODEXP", 3},
};
// Each code from CODE_OPEN_PAREN up to KEYWORD_COUNT needs exactly one row, so 75 - 5 = 70 rows.
static_assert(std::size(kNamedRows) == KEYWORD_COUNT - CODE_OPEN_PAREN);

// Name look-up in constant time, built by InitKeywordTable beside the sorted
// rows: a hash of the names giving their positions in SortedKeywordTable,
// and one flag per character for IsOperatorChar. A position is trusted only
// while the row there still has the asked name, so a table changed behind
// the index finds nothing rather than a wrong row.
struct KeywordIndex {
    // SlotCount is a power of two, so masking with SlotCount - 1 picks the slot. With at most 75
    // rows at least one slot stays empty, and that empty slot ends every probe in Find.
    static constexpr size_t SlotCount = 256;  // over three times the rows
    std::array<int16_t, SlotCount> slots{};   // sorted position + 1; 0 empty
    std::array<bool, 256> operatorChars{};

    static size_t Slot(std::string_view name)
    {
        return NameHash(name) & (SlotCount - 1);
    }

    void Build()
    {
        slots.fill(0);
        operatorChars.fill(false);
        for (size_t position = 0; position < SortedKeywordTable.size(); ++position) {
            const KeywordEntry& row = SortedKeywordTable[position];
            // Rows with an empty name are not indexed. When a name is already present, the first
            // row in sorted order keeps the slot, so a later duplicate cannot be reached by name.
            if (row.name.empty() || Find(row.name) >= 0) continue;
            size_t s = Slot(row.name);
            while (slots[s] != 0) s = (s + 1) & (SlotCount - 1);
            slots[s] = static_cast<int16_t>(position + 1);
            // Only a one-character name below the function codes marks its character. For example,
            // "+" (code 10) marks '+', while "==" marks nothing.
            if (row.name.size() == 1 && row.code >= 0 && row.code < FIRST_FUNCTION_CODE)
                operatorChars[static_cast<unsigned char>(row.name[0])] = true;
        }
    }

    int32_t Find(std::string_view name) const
    {
        if (name.empty()) return -1;
        // Probes linearly from the hashed slot. A slot whose row no longer carries the name is
        // stepped over, and the first empty slot ends the search with -1.
        for (size_t s = Slot(name);; s = (s + 1) & (SlotCount - 1)) {
            const int32_t position = slots[s] - 1;
            if (position < 0) return -1;
            if (static_cast<size_t>(position) < SortedKeywordTable.size() &&
                SortedKeywordTable[position].name == name)
                return position;
        }
    }
};

// Its arrays start zeroed, so every Find returns -1 until Build runs.
KeywordIndex Index;

const KeywordEntry* FindRow(std::string_view name)
{
    int32_t position = Index.Find(name);
    // The pointer points into SortedKeywordTable and holds only until that vector is changed or
    // reassigned.
    return position < 0 ? nullptr : &SortedKeywordTable[position];
}

}  // namespace

void InitKeywordTable()
{
    KeywordTable.resize(KEYWORD_COUNT);
    for (int32_t code = CODE_OPEN_PAREN; code < KEYWORD_COUNT; ++code) {
        const NamedRow& row = kNamedRows[code - CODE_OPEN_PAREN];
        KeywordTable[code] = KeywordEntry{code, row.name, row.argumentCount};
    }
    // Sorting must come before Build because the index stores sorted positions. stable_sort keeps
    // the five empty-named rows first, in code order.
    SortedKeywordTable = KeywordTable;
    std::stable_sort(SortedKeywordTable.begin(), SortedKeywordTable.end(), CompareKeywordNames);
    Index.Build();
}

bool CompareKeywordNames(const KeywordEntry& a, const KeywordEntry& b)
{
    // std::string compares char as unsigned bytes, a prefix first.
    return a.name < b.name;
}

int32_t FindKeyword(const std::string& name)
{
    return Index.Find(name);
}

int32_t GetKeywordCode(std::string_view name)
{
    const KeywordEntry* row = FindRow(name);
    return row ? row->code : -1;
}

int32_t IsReservedName(std::string_view name)
{
    const KeywordEntry* row = FindRow(name);
    // Brackets and the comma have an argument count of 0, so they return the same 0 as an unknown
    // name.
    return row ? row->argumentCount : 0;
}

bool IsOperatorChar(char c)
{
    return Index.operatorChars[static_cast<unsigned char>(c)];
}

bool IsFunction(int32_t code, int32_t& argumentCount)
{
    // The upper bound also makes this false before InitKeywordTable, while the table is empty.
    if (code < FIRST_FUNCTION_CODE || code >= static_cast<int32_t>(KeywordTable.size()))
        return false;
    argumentCount = KeywordTable[code].argumentCount;
    return true;
}

bool IsOperator(int32_t code, int32_t& argumentCount)
{
    if (code < CODE_ADD || code > CODE_OR || code >= static_cast<int32_t>(KeywordTable.size()))
        return false;
    argumentCount = KeywordTable[code].argumentCount;
    return true;
}

int32_t GetPrecedence(int32_t code)
{
    // A higher number binds tighter: power is 4, multiply and divide 3, unary minus 2, add and
    // subtract 1. Comparisons together with NOT, AND and OR are 0, and any other code, functions
    // included, is 5.
    switch (code) {
    case CODE_NEGATE: return 2;
    case CODE_ADD:
    case CODE_SUBTRACT: return 1;
    case CODE_MULTIPLY:
    case CODE_DIVIDE: return 3;
    case CODE_POWER: return 4;
    default: return (code >= CODE_EQUAL && code <= CODE_OR) ? 0 : 5;
    }
}
