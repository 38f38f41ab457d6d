// One statement of a program: one program line, or a whole MATRIX block
// joined into one. The compile pass classifies it and compiles its arguments
// once; the run evaluates and performs it as often as control flow demands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/MatrixEntries.h"
#include "script/StatementType.h"
#include "values/Equation.h"

class CProgram;

class CStatement {
public:
    // The upper-cased line without trailing blanks, or the joined MATRIX block.
    std::string text;
    StatementType type = StatementType::Unclassified;
    // Current pass through a REPEAT block; -1 once a BREAK has left it.
    int32_t repeatCounter = 0;
    // The MATRIX target's position in VariableTable.
    int32_t variableIndex = 0;
    // 1-based program line (for a MATRIX block, the line of its END).
    int32_t lineNumber = 0;
    CProgram* owner = nullptr;
    // The compiled arguments; for MATRIX only the entries that are
    // expressions, in order.
    std::vector<CEquation> arguments;
    // MATRIX: every entry in order (see MatrixEntries).
    MatrixEntries matrixEntries;
    // Set by the compile pass: the statement itself for the sampling
    // commands, the closing ELSE/END for REPEAT and IF, and the block
    // statement for END, ELSE and BREAK. Valid until the next parse.
    CStatement* jumpTarget = nullptr;

    // Reports ErrorMessage with this statement's line number (nothing while
    // reports are suppressed or when there is no message).
    void ReportEvaluationError() const;
    // Reports a "Line %d: ..." text already formatted, with this line number.
    void ReportLineError(const std::string& message) const;

    // Compile pass: each recogniser returns false only after a reported
    // error; recognised tells whether the statement was of its kind.
    bool Classify();
    bool ParseRepeat(bool& recognised);
    bool ParseEnd(bool& recognised);
    bool ParseIf(bool& recognised);
    bool ParseElse(bool& recognised);
    bool ParseBreak(bool& recognised);
    bool ParseWrite(bool& recognised);
    bool ParseMatrix(bool& recognised);
    bool ParsePlot(bool& recognised);
    bool ParseCplot(bool& recognised);
    bool ParseInteg(bool& recognised);
    bool ParseSolve(bool& recognised);
    bool ParseAssignment(bool& recognised);
    // Splits an argument text at top-level commas and semicolons and
    // compiles each piece; the positions in variableSlots are compiled as
    // variable names (assignment targets).
    bool ParseArguments(const std::string& argumentText, const std::vector<int>& variableSlots);
    // The same split for a MATRIX block's entries, filling matrixEntries and
    // compiling only the entries that are not plain numbers.
    bool ParseMatrixEntries(std::string_view entryText);

    // Run: evaluates every argument, performs the statement and moves the
    // statement pointer (advance by one, or jump).
    bool Execute(CStatement*& pointer);
    bool EvaluateArguments();

    bool ExecuteAssignment();
    bool ExecuteMatrix();
    bool ExecuteWrite();
    bool ExecuteRepeat(CStatement*& pointer);
    // One step of a REPEAT with the given count: the next pass, or past the
    // END when the passes are done or a BREAK has left the block.
    void CountRepeat(int32_t count, CStatement*& pointer);
    // A REPEAT whose count is a number: takes its step (pointer on this
    // statement) and returns true; false, doing nothing, for any other.
    bool RepeatByNumber(CStatement*& pointer);
    bool ExecuteIf(CStatement*& pointer);

    bool ExecutePlot();
    bool ExecuteCplot();
    bool ExecuteInteg();
    bool ExecuteSolve();

private:
    bool ParseBlockOpening(const char* name, StatementType blockType, bool& recognised);
    bool ParseSampling(const char* name, StatementType commandType,
                       const std::vector<int>& variableSlots, bool& recognised);
    bool ReportArgumentCount() const;
    // SOLVE: the function is not a number at this value of its variable.
    bool ReportNotANumberAt(double position) const;
    bool RunUpToHere() const;
    bool EvaluateRealArgument(size_t index, double& value);
    bool EvaluateIntegerArgument(size_t index, int32_t& value);
    bool StoreSample(size_t index, double value);
};

// A real REPEAT count that rounds to a 32-bit integer (not a NaN).
bool IsRepeatCount(double count);
// Cuts a command line into its name (before the first "(", trailing blanks
// removed) and its argument text (up to the last ")"). False when the text
// has no such brackets.
bool SplitCommand(const std::string& text, std::string& name, std::string& argumentText);
// SplitCommand for one command name: false unless the text is that command.
bool SplitNamedCommand(const std::string& text, std::string_view name, std::string& argumentText);
