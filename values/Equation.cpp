// Construction and copying of CEquation and the globals shared by the
// compiler and the evaluator.
#include "values/Equation.h"

#include "values/Variable.h"

std::string ErrorMessage;
NumberScanCountersType NumberScanCounters;

CEquation::CEquation() = default;

CEquation::CEquation(const CEquation& other)
    : RowEndFlag(other.RowEndFlag),
      LeftSideFlag(other.LeftSideFlag),
      TargetRow(other.TargetRow),
      TargetColumn(other.TargetColumn),
      Result(other.Result),
      Text(other.Text),
      NumberScanState(other.NumberScanState),
      TokenTexts(other.TokenTexts),
      Infix(other.Infix),
      Postfix(other.Postfix),
      Stack(other.Stack),
      NameSource(other.NameSource),
      StackDepth(other.StackDepth),
      viewsPushed(other.viewsPushed)
{
    // A result on the other equation's stack becomes the same slot of ours.
    if (!other.Stack.empty() && Result >= other.Stack.data() &&
        Result < other.Stack.data() + other.Stack.size())
        Result = Stack.data() + (Result - other.Stack.data());
}

CEquation& CEquation::operator=(const CEquation& other)
{
    if (this != &other) {
        CEquation copy(other);
        RowEndFlag = copy.RowEndFlag;
        LeftSideFlag = copy.LeftSideFlag;
        TargetRow = copy.TargetRow;
        TargetColumn = copy.TargetColumn;
        Text = std::move(copy.Text);
        NumberScanState = copy.NumberScanState;
        TokenTexts = std::move(copy.TokenTexts);
        Infix = std::move(copy.Infix);
        Postfix = std::move(copy.Postfix);
        // Moving the vector keeps its elements where they are, so the
        // copy's result pointer stays valid.
        Stack = std::move(copy.Stack);
        NameSource = std::move(copy.NameSource);
        StackDepth = copy.StackDepth;
        viewsPushed = copy.viewsPushed;
        Result = copy.Result;
    }
    return *this;
}

CEquation::~CEquation() = default;
