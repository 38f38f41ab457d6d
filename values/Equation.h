// One compiled expression of the script language. Compile turns the text
// into tokens in infix order and then, by a shunting-yard pass, into postfix
// order; Evaluate runs the postfix list on a value stack kept inside the
// equation, so an equation compiled once can be evaluated many times without
// parsing, name look-up or per-token allocation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CVariable;

// Text of the last compile or evaluation failure (also filled by every
// failing CVariable operation). A failure that sets no text keeps the old one.
extern std::string ErrorMessage;

// Counters of the number being scanned by CEquation::CheckNumberChar.
struct NumberScanCountersType {
    int32_t points = 0;
    int32_t mantissaDigits = 0;
    int32_t exponentDigits = 0;
};
extern NumberScanCountersType NumberScanCounters;

// True when the text is nothing but a number, with or without a leading
// minus ("12", "-2.5E-3", ".5"), giving the value that compiling and
// evaluating it would give (an integer as its double). Any other text,
// blanks included, is false: it needs the compiler.
bool PlainNumberValue(std::string_view text, double& value);

struct EquationToken {
    int32_t code = 0;           // KeywordCode
    int32_t variableIndex = 0;  // VariableTable position (codes 2 and 3)
    double realValue = 0.0;     // code 1
    int32_t integerValue = 0;   // code 0
};

class CEquation {
public:
    CEquation();
    CEquation(const CEquation& other);
    CEquation& operator=(const CEquation& other);
    // Moving keeps the stack's storage where it is, so a result pointing
    // into it stays valid.
    CEquation(CEquation&& other) noexcept = default;
    CEquation& operator=(CEquation&& other) noexcept = default;
    ~CEquation();

    // Compile side. Every bool is true for success; failures leave their
    // text in ErrorMessage (an empty text fails without one).
    bool Compile(const std::string& text);
    // The same, taking the text over instead of copying it.
    bool Compile(std::string&& text);
    bool Tokenize();
    bool CheckNumberChar(char c);
    bool ParseLeftSide(const std::string& tokenText);
    bool AddToken(const std::string& tokenText);
    bool CheckFunctionArguments(int32_t& position);
    bool SkipToBracket(int32_t& position);
    bool DumpInfix(std::string& text) const;
    bool DumpPostfix(std::string& text) const;

    // Evaluation side. Evaluate sets Result, TargetRow and TargetColumn.
    // An evaluation during which the stop request was raised fails with an
    // empty ErrorMessage: its value may be the partial work of a stopped
    // numerical routine.
    bool Evaluate();
    bool EvaluateInteger(int32_t& value);
    bool EvaluateReal(double& value);
    // Evaluates, then makes the result (for a left-side equation: the named
    // variable) the real x.
    bool AssignReal(double x);

    // Set by the caller before compiling: 1 when the argument ended with ";"
    // (read only by MATRIX).
    int32_t RowEndFlag = 0;
    // Set by the caller before compiling: 1 when the text names an assignment
    // target or the variable argument of a command.
    int32_t LeftSideFlag = 0;
    // Subscript of a subscripted target after Evaluate, else -1.
    int32_t TargetRow = -1;
    int32_t TargetColumn = -1;
    // After Evaluate: the value of an ordinary expression (owned by this
    // equation until its next Evaluate; it carries the index of its leftmost
    // variable but no name) or, for a left-side equation, the VariableTable
    // entry it names. Null before.
    CVariable* Result = nullptr;
    // The source text, upper-cased by Tokenize.
    std::string Text;
    int32_t NumberScanState = -1;
    std::vector<std::string> TokenTexts;
    std::vector<EquationToken> Infix;
    std::vector<EquationToken> Postfix;

    // Values left on the evaluation stack by the last Evaluate.
    int32_t EvaluationStackDepth() const { return StackDepth; }

private:
    bool ConvertToPostfix();
    bool RunPostfix();
    void SettleStack();
    bool ApplyOperation(int32_t code);
    bool CallOperation(int32_t code, CVariable* operands);
    void NameSlot(int32_t position);
    void UnnameSlot(int32_t position);

    // The evaluation stack: slots 0 .. StackDepth-1 are live. Slots are
    // reused between evaluations, so their storage stays allocated; a
    // variable is pushed as a borrowed view of its table entry, and only an
    // operation that changes a matrix in place makes its own copy.
    std::vector<CVariable> Stack;
    // Per slot: the VariableTable position of the variable whose name the
    // value carries (its leftmost variable), or -1 for none.
    std::vector<int32_t> NameSource;
    int32_t StackDepth = 0;
    // Set when a matrix view was pushed since the stack was last settled.
    bool viewsPushed = false;
};
