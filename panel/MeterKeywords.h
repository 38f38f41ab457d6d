// The token types of the meter equations and what each one is: its text in
// the keyword table, how many operands it takes and the message an
// evaluation gives when the stack holds fewer. One row per type, so that a
// function is added in one place.
#pragma once

#include <array>

// Token type: an index into MeterKeywordTable, or SignChange.
enum MeterTokenType : int {
    MeterNumber = 0,    // number or named constant
    MeterLogical = 1,   // TRUE or FALSE
    MeterVariable = 2,
    MeterOpen = 3,
    MeterClose = 4,
    MeterAdd = 5,
    MeterSubtract = 6,
    MeterMultiply = 7,
    MeterDivide = 8,
    MeterPower = 9,
    MeterNot = 10,
    MeterAnd = 11,
    MeterOr = 12,
    MeterXor = 13,
    MeterSin = 14,
    MeterCos,
    MeterTan,
    MeterAsin,
    MeterAcos,
    MeterAtan,
    MeterAbs = 20,
    MeterAngle,
    MeterReal,
    MeterImag,
    MeterSqrt,
    MeterLog,
    MeterLog10,
    MeterExp,
    MeterConj,
    MeterCmplx,
    MeterPos = 30,
    MeterNeg,
    MeterZero,
    MeterUnused = 33,   // no token has this type
    MeterSignChange = 34,
};

constexpr int kMeterKeywordCount = 33;
constexpr int kMeterTypeCount = 35;

struct MeterKeywordRow {
    const char* text;      // keyword table text ("" for 33 and 34)
    int operands;          // 0 for operands and brackets
    const char* missing;   // message when the stack holds too few values
};

// Row of a token type; types outside 0..34 give the row of type 33.
const MeterKeywordRow& MeterKeyword(int type);

// The 33 texts indexed by token type.
extern const std::array<const char*, kMeterKeywordCount> MeterKeywordTable;
