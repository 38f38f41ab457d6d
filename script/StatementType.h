// What a statement of a program is, decided by the compile pass.
#pragma once

#include <cstdint>

enum class StatementType : int32_t {
    Unclassified = -1,
    Assignment = 1,   // target = expression
    Matrix = 2,       // a MATRIX block joined into one statement
    Plot = 3,
    Cplot = 4,
    Integ = 5,
    Solve = 6,
    Write = 7,
    Repeat = 8,
    Jump = 9,         // the END of a REPEAT block (back to the REPEAT), or ELSE
    If = 10,
    Break = 11,
    EndIf = 12,       // the END of an IF or ELSE block: does nothing
};
