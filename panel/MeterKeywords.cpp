/*
 * Holds one table indexed by token type. Each row gives the keyword text that ClassifyWord matches
 * and the dumps print, the operand count Walk pops, and the message Walk uses when the stack holds
 * too few. Because the type is the index, the row order must follow the token type numbering. Rows
 * with no operands mark the operand types, the brackets and the unused slot, which Walk refuses to
 * apply. Texts of a single blank never match a word, since words are split at blanks.
 */
#include "panel/MeterKeywords.h"

namespace {

// Missing-operand messages; each is followed by the equation text.
constexpr std::array<MeterKeywordRow, kMeterTypeCount> kRows = {{
    {" ", 0, ""},
    {" ", 0, ""},
    {" ", 0, ""},
    {"(", 0, ""},
    {")", 0, ""},
    {"+", 2, "Missing addition operand in expression:\r\n"},
    {"-", 2, "Missing subtraction operand in expression:\r\n"},
    {"*", 2, "Missing multiplication operand in expression:\r\n"},
    {"/", 2, "Missing division operand in expression:\r\n"},
    {"^", 2, "Missing power operand in expression:\r\n"},
    {"!", 1, "Missing NOT (!) operand in expression:\r\n"},
    {"&", 2, "Missing AND operand in expression:\r\n"},
    {"|", 2, "Missing OR operand in expression:\r\n"},
    {"#", 2, "Missing XOR operand in expression:\r\n"},
    {"SIN", 1, "Missing argument for SIN() in expression:\r\n"},
    {"COS", 1, "Missing argument for COS() in expression:\r\n"},
    {"TAN", 1, "Missing argument for TAN() in expression:\r\n"},
    {"ASIN", 1, "Missing argument for ASIN() in expression:\r\n"},
    {"ACOS", 1, "Missing argument for ACOS() in expression:\r\n"},
    {"ATAN", 1, "Missing argument for ATAN() in expression:\r\n"},
    {"ABS", 1, "Missing argument for ABS() in expression:\r\n"},
    {"ANGLE", 1, "Missing argument for ANGLE() in expression:\r\n"},
    {"REAL", 1, "Missing argument for REAL() in expression:\r\n"},
    {"IMAG", 1, "Missing argument for IMAG() in expression:\r\n"},
    {"SQRT", 1, "Missing argument for SQRT() in expression:\r\n"},
    {"LOG", 1, "Missing argument for LOG() in expression:\r\n"},
    {"LOG10", 1, "Missing argument for LOG10() in expression:\r\n"},
    {"EXP", 1, "Missing argument for EXP() in expression:\r\n"},
    {"CONJ", 1, "Missing argument for CONJ() in expression:\r\n"},
    {"CMPLX", 2, "Missing arguments for CMPLX() in expression:\r\n"},
    {"POS", 3, "Missing arguments for POS() in expression:\r\n"},
    {"NEG", 3, "Missing argument for NEG() in expression:\r\n"},
    {"ZERO", 3, "Missing argument for ZERO() in expression:\r\n"},
    {"", 0, ""},
    {"", 1, "Missing sign change operand in expression:\r\n"},
}};

// Copies the text column of the first kMeterKeywordCount rows at compile time.
constexpr std::array<const char*, kMeterKeywordCount> TableTexts()
{
    std::array<const char*, kMeterKeywordCount> texts{};
    for (int i = 0; i < kMeterKeywordCount; ++i)
        texts[i] = kRows[i].text;
    return texts;
}

}  // namespace

// Built from kRows, so the texts and the rows cannot disagree.
const std::array<const char*, kMeterKeywordCount> MeterKeywordTable = TableTexts();

const MeterKeywordRow& MeterKeyword(int type)
{
    // A type outside the table gets the unused row instead of reading past the array.
    if (type < 0 || type >= kMeterTypeCount)
        return kRows[MeterUnused];
    return kRows[type];
}
