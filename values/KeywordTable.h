// The operators and built-in functions of the expression language. Row i of
// KeywordTable describes operation code i; SortedKeywordTable holds the same
// rows ordered by name. Both are filled once at start-up and only read
// afterwards; InitKeywordTable also builds the index that finds a name in
// constant time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Operation code of a token and index of its KeywordTable row.
enum KeywordCode : int32_t {
    CODE_INTEGER = 0,      // integer literal
    CODE_REAL = 1,         // real literal or reserved constant
    CODE_VARIABLE = 2,     // value of a variable
    CODE_TARGET = 3,       // assignment target (reference to a variable)
    CODE_NEGATE = 4,       // unary minus
    CODE_OPEN_PAREN = 5,
    CODE_CLOSE_PAREN = 6,
    CODE_OPEN_BRACKET = 7,
    CODE_CLOSE_BRACKET = 8,  // in postfix form: the subscript operator
    CODE_COMMA = 9,
    CODE_ADD = 10,
    CODE_SUBTRACT = 11,
    CODE_MULTIPLY = 12,
    CODE_DIVIDE = 13,
    CODE_POWER = 14,
    CODE_EQUAL = 15,
    CODE_NOT_EQUAL = 16,
    CODE_GREATER = 17,
    CODE_GREATER_EQUAL = 18,
    CODE_LESS = 19,
    CODE_LESS_EQUAL = 20,
    CODE_NOT = 21,
    CODE_AND = 22,
    CODE_OR = 23,
    CODE_SIN = 24, CODE_COS, CODE_TAN, CODE_ASIN, CODE_ACOS, CODE_ATAN,
    CODE_SINH = 30, CODE_COSH, CODE_TANH, CODE_ASINH, CODE_ACOSH, CODE_ATANH,
    CODE_SIGN = 36, CODE_ABS, CODE_ARG, CODE_SQRT, CODE_LOG, CODE_LOG10, CODE_EXP,
    CODE_INT = 43, CODE_REAL_PART, CODE_IMAG,
    CODE_CMPLX = 46, CODE_POLAR,
    CODE_INV = 48, CODE_DET, CODE_TRAN, CODE_CONJ, CODE_DIAG, CODE_EVAL, CODE_EVEC,
    CODE_SVD = 55,
    CODE_BESSEL0 = 56, CODE_BESSEL1, CODE_BESSELD, CODE_KELVIN0, CODE_KELVIN1,
    CODE_KELVIND, CODE_ERF,
    CODE_LGAMMA = 63, CODE_MIN, CODE_MAX, CODE_FOPDIST, CODE_FOPERROR, CODE_EARTHRES,
    CODE_EASTING = 69, CODE_NORTHING, CODE_LONGITUDE, CODE_LATITUDE, CODE_CHISQUARE,
    CODE_MODEXP = 74,
    KEYWORD_COUNT = 75,
    FIRST_FUNCTION_CODE = CODE_SIN,
};

// Length of the longest keyword name (CHISQUARE, LONGITUDE).
inline constexpr size_t LongestKeywordName = 9;

struct KeywordEntry {
    int32_t code = 0;
    std::string name;
    int32_t argumentCount = 1;
};

extern std::vector<KeywordEntry> KeywordTable;
extern std::vector<KeywordEntry> SortedKeywordTable;

// Gives KeywordTable exactly its 75 rows and rebuilds SortedKeywordTable.
void InitKeywordTable();
// Byte-wise order of the names (unsigned bytes; a prefix sorts first).
bool CompareKeywordNames(const KeywordEntry& a, const KeywordEntry& b);
// Position of the named row in SortedKeywordTable, or -1 (also for "").
int32_t FindKeyword(const std::string& name);
// Code of the named keyword, or -1.
int32_t GetKeywordCode(std::string_view name);
// Argument count of the named keyword; 0 when there is none.
int32_t IsReservedName(std::string_view name);
// True when c alone names an operator or bracket keyword (code below 24).
bool IsOperatorChar(char c);
// Built-in function (code 24 or more), giving its argument count.
bool IsFunction(int32_t code, int32_t& argumentCount);
// Operator of codes 10 to 23, giving its operand count.
bool IsOperator(int32_t code, int32_t& argumentCount);
int32_t GetPrecedence(int32_t code);
