/*
 * Checks the keyword, constant and variable tables through the shared ExpressionTables fixture.
 * The keyword table is indexed by code, with five unnamed rows first. A sorted copy serves
 * FindKeyword and GetKeywordCode, while IsReservedName, IsFunction, IsOperator and GetPrecedence
 * classify names and codes. FindOrAddVariable normalises a name, refuses keywords by writing to
 * the output pane, and otherwise finds or appends a variable. The tests expect each one to start
 * with freshly built tables, an empty variable table and an empty output pane.
 */
#include "values/ConstantTable.h"
#include "values/Equation.h"
#include "values/KeywordTable.h"
#include "values/Output.h"
#include "values/VariableTable.h"

#include <gtest/gtest.h>

#include "ExpressionTables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SymbolTables = expression_tests::ExpressionTables;

TEST_F(SymbolTables, KeywordRowsInCodeOrder)
{
    // Codes run 0 to 74, so the row count must match the highest code plus one.
    ASSERT_EQ(KeywordTable.size(), 75u);
    std::string names;
    std::string counts;
    for (int code = 0; code < 75; ++code) {
        const KeywordEntry& row = KeywordTable[code];
        // Rows 0 to 4 carry code 0; every later row carries its own position.
        EXPECT_EQ(row.code, code < 5 ? 0 : code) << code;
        // Each name is followed by a space, so the five empty names give the five leading spaces.
        names += row.name + " ";
        counts += std::to_string(row.argumentCount);
    }
    EXPECT_EQ(names,
              "     ( ) [ ] , + - * / ^ == != > >= < <= ! & | "
              "SIN COS TAN ASIN ACOS ATAN SINH COSH TANH ASINH ACOSH ATANH SIGN ABS ARG "
              "SQRT LOG LOG10 EXP INT REAL IMAG CMPLX POLAR INV DET TRAN CONJ DIAG EVAL "
              "EVEC SVD BESSEL0 BESSEL1 BESSELD KELVIN0 KELVIN1 KELVIND ERF LGAMMA MIN MAX "
              "FOPDIST FOPERROR EARTHRES EASTING NORTHING LONGITUDE LATITUDE CHISQUARE "
              "MODEXP ");
    // The groups only aid reading: unnamed rows 1, brackets and comma 0, binary operators 2, "!"
    // 1, "&" and "|" 2, then the function argument counts.
    EXPECT_EQ(counts,
              "11111" "00000" "22222" "222222" "122"
              "1111111111111111111111" "22" "1111111" "3" "1111111" "2" "22" "2" "3" "3"
              "2222" "2" "3");
}

TEST_F(SymbolTables, InitTrimsSurplusRowsAndIsRepeatable)
{
    // Adds 15 junk rows, which InitKeywordTable must cut back to 75 before it rebuilds the sorted
    // copy, so "JUNK" stays unknown.
    KeywordTable.resize(90, KeywordEntry{7, "JUNK", 4});
    InitKeywordTable();
    EXPECT_EQ(KeywordTable.size(), 75u);
    EXPECT_EQ(SortedKeywordTable.size(), 75u);
    EXPECT_EQ(GetKeywordCode("JUNK"), -1);
}

TEST_F(SymbolTables, SortedCopyIsOrderedAndEveryNamedRowIsFound)
{
    ASSERT_EQ(SortedKeywordTable.size(), 75u);
    EXPECT_TRUE(std::is_sorted(SortedKeywordTable.begin(), SortedKeywordTable.end(),
                               CompareKeywordNames));
    // Empty names sort first, "!" is the lowest named character and "|" sorts after every
    // uppercase letter.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SortedKeywordTable[i].name, "");
    EXPECT_EQ(SortedKeywordTable[5].name, "!");
    EXPECT_EQ(SortedKeywordTable.back().name, "|");
    // Starts at 5 because empty names are never found; GetKeywordCode("") gives -1.
    for (int code = 5; code < 75; ++code) {
        const std::string& name = KeywordTable[code].name;
        int position = FindKeyword(name);
        ASSERT_GE(position, 0) << name;
        EXPECT_EQ(SortedKeywordTable[position].code, code) << name;
        EXPECT_EQ(GetKeywordCode(name), code) << name;
    }
}

TEST_F(SymbolTables, NameQueries)
{
    struct Case {
        std::string name;
        int code;
        int reserved;
    };
    // The reserved value equals the argument count for operators and functions, and is 0 for
    // punctuation and unknown names. Lookup is exact and case-sensitive, so "sin", "SIN ", "SI"
    // and "LOG1" fail.
    const Case cases[] = {
        {"|", 23, 2},      {"!", 21, 1},     {"SIN", 24, 1},  {"MODEXP", 74, 3},
        {"(", 5, 0},       {",", 9, 0},      {"", -1, 0},     {"sin", -1, 0},
        {"SIN ", -1, 0},   {"SI", -1, 0},    {"=", -1, 0},    {"~", -1, 0},
        {"\x01", -1, 0},   {"LOG10", 41, 1}, {"LOG1", -1, 0}, {"ZZZ", -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetKeywordCode(c.name), c.code) << c.name;
        EXPECT_EQ(IsReservedName(c.name), c.reserved) << c.name;
    }
}

TEST_F(SymbolTables, ExactlyFifteenOperatorCharacters)
{
    std::string found;
    // Starts at 1 to skip NUL. Since "=" is absent, "==" and "<=" must be built from several
    // characters.
    for (int c = 1; c < 256; ++c)
        if (IsOperatorChar(static_cast<char>(c))) found += static_cast<char>(c);
    std::string expected = "()[],+-*/^><!&|";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(SymbolTables, CodeClassesAndPrecedence)
{
    // Starts at -1 so the checks show that IsFunction writes the count.
    int count = -1;
    EXPECT_TRUE(IsFunction(24, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(IsFunction(74, count));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(IsFunction(23, count));
    EXPECT_TRUE(IsOperator(10, count));
    EXPECT_TRUE(IsOperator(21, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(IsOperator(23, count));
    // The comma (9) and SIN (24) are not operators.
    EXPECT_FALSE(IsOperator(9, count));
    EXPECT_FALSE(IsOperator(24, count));

    std::string precedences;
    for (int code = 0; code < 75; ++code) precedences += std::to_string(GetPrecedence(code));
    // Reads: unnamed rows 5 except code 4 at 2, brackets and comma 5, "+" and "-" 1, "*" and "/"
    // 3, "^" 4, codes 15 to 23 at 0, and every function 5.
    EXPECT_EQ(precedences, "55552" "55555" "11334" "000000000" + std::string(51, '5'));
}

TEST_F(SymbolTables, ReservedConstantRows)
{
    const ReservedConstant expected[] = {
        {"PI", "", 3.141592653589793},
        {"TWO_PI", "", 6.283185307179586},
        {"SPEED_OF_LIGHT", "m/s", 299792458.0},
        {"MU_ZERO", "H/m", 1.2566370614359173e-06},
        {"EPSILON_ZERO", "F/m", 8.854187817620389e-12},
        {"RAD_TO_DEG", "", 57.29577951308232},
        {"DEG_TO_RAD", "", 0.017453292519943295},
        {"KCMIL_TO_SQMET", "m2/kcm", 5.067074790974978e-07},
        {"SQMET_TO_KCMIL", "kcm/m2", 1973525.2413899847},
        {"EARTH_RADIUS", "m", 6378150.0},
        {"GRAVITY_ACCEL", "m/s2", 9.80665},
    };
    // Doubles are compared exactly, so each value must match to the last bit.
    ASSERT_EQ(ConstantTable.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ConstantTable[i].name, expected[i].name);
        EXPECT_EQ(ConstantTable[i].unit, expected[i].unit);
        EXPECT_EQ(ConstantTable[i].value, expected[i].value) << expected[i].name;
    }
}

TEST_F(SymbolTables, FindOrAddVariableNormalisesNames)
{
    int32_t blankX = -1, x = -1, a = -1, upperA = -1, pi = -1;
    // The name is uppercased and loses its trailing blank but keeps its leading one, so " x " and
    // "x" are two variables.
    ASSERT_TRUE(FindOrAddVariable(" x ", blankX));
    EXPECT_EQ(VariableTable[blankX].name, " X");
    ASSERT_TRUE(FindOrAddVariable("x", x));
    EXPECT_NE(x, blankX);
    ASSERT_TRUE(FindOrAddVariable("a", a));
    ASSERT_TRUE(FindOrAddVariable("A", upperA));
    EXPECT_EQ(a, upperA);
    // PI is accepted here even though it names a constant.
    ASSERT_TRUE(FindOrAddVariable("PI", pi));  // constants are not looked at here
    // The four entries are " X", "X", "A" and "PI". Each new entry is integer 0, with an index
    // equal to its position.
    EXPECT_EQ(VariableTable.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(VariableTable[i].index, i);
        EXPECT_EQ(VariableTable[i].type, TypeInteger);
        EXPECT_EQ(VariableTable[i].intValue, 0);
    }
    EXPECT_EQ(output.text, "");
}

// Names are found through an index beside the table: every name must keep
// its compile-order index as the table grows, entries must keep their
// addresses, and an emptied table must forget every name.
TEST_F(SymbolTables, ManyVariablesKeepTheirIndexAndAddress)
{
    // After 5000 additions, any storage that moved would change the recorded addresses.
    constexpr int count = 5000;
    std::vector<const CVariable*> addresses;
    for (int i = 0; i < count; ++i) {
        int32_t index = -1;
        ASSERT_TRUE(FindOrAddVariable("v" + std::to_string(i), index));
        ASSERT_EQ(index, i);
        addresses.push_back(&VariableTable[index]);
    }
    ASSERT_EQ(VariableTable.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = "V" + std::to_string(i);
        ASSERT_EQ(FindVariable(name), i) << name;
        EXPECT_EQ(&VariableTable[i], addresses[i]) << name;
        EXPECT_EQ(VariableTable[i].name, name);
        EXPECT_EQ(VariableTable[i].index, i);
    }
    EXPECT_EQ(FindVariable("V5000"), -1);
    // FindVariable does not uppercase, unlike FindOrAddVariable.
    EXPECT_EQ(FindVariable("v1"), -1);  // exact comparison
    // Clearing the table must also empty the name index; otherwise "V1" would still be found and
    // the next name would not get index 0.
    VariableTable.clear();
    EXPECT_EQ(FindVariable("V1"), -1);
    int32_t index = -1;
    ASSERT_TRUE(FindOrAddVariable("V4999", index));
    EXPECT_EQ(index, 0);
}

TEST_F(SymbolTables, KeywordRefusedAsVariableOnOutputPane)
{
    // The refusal must go to the output pane and leave ErrorMessage as it was.
    ErrorMessage = "untouched";
    int32_t index = 42;
    EXPECT_FALSE(FindOrAddVariable("abs", index));
    // The name is echoed as given, in lower case, and the line ends with CRLF.
    EXPECT_EQ(output.text, "Reserved keyword used as a variable: abs\r\n");
    EXPECT_TRUE(VariableTable.empty());
    EXPECT_EQ(ErrorMessage, "untouched");
    // Brackets are no reserved names: they become variables like any word.
    EXPECT_TRUE(FindOrAddVariable("(", index));
}

}  // namespace
