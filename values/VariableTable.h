// The variables of the running script, addressed by position. Emptied by the
// compile pass of every run and filled in compile order; values change in
// place while the run executes. Worker thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "values/Variable.h"

// A deque, so that appending a variable never moves the others: pointers to
// entries (the result of a left-side equation) stay valid while later
// expressions are compiled.
extern std::deque<CVariable> VariableTable;

// Index of the variable with the given name and adds it when there is none.
// The name is trimmed of trailing blanks and upper-cased first. A keyword's
// name is refused: the message goes to the output pane and the result is
// false.
bool FindOrAddVariable(const std::string& name, int32_t& index);
// Index of the variable with exactly this name, or -1.
int32_t FindVariable(std::string_view name);
// Name of the variable at index ("" for an index outside the table).
const std::string& VariableName(int32_t index);
