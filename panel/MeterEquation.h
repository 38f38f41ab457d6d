// One equation of an instrument-panel gauge: compiled once into a postfix
// token list, then evaluated whenever new measurements arrive, on a stack of
// complex numbers, of reals or of truth values. A small engine of its own,
// apart from the script language's: its own keyword table, variables bound
// by name per equation, the 120-degree rotation operator and the symmetrical
// components of a three-phase set (POS, NEG, ZERO).
//
// It shares nothing with the script interpreter, so a gauge can be
// evaluated on the window's thread while a script runs on the worker. The
// only words shared between records are the number scanner's counters
// (MeterScanCounters): compilations run one at a time, on the thread that
// owns the panel's form window.
#pragma once

#include <atomic>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "panel/MeterKeywords.h"

using MeterComplex = std::complex<double>;

struct MeterToken {
    int type = 0;            // MeterTokenType
    int variableIndex = -1;  // position in the variable names for type 2
    MeterComplex complexValue{};
    double realValue = 0.0;
    int logicalValue = 0;
};

struct MeterConstant {
    std::string name;
    double value = 0.0;
    MeterComplex complexValue{};
};

// Counters of the number being scanned, shared by every record.
struct MeterScanCountersType {
    int decimalPoints = 0;
    int mantissaDigits = 0;
    int exponentDigits = 0;
};
extern MeterScanCountersType MeterScanCounters;

// The three kinds of evaluation.
enum class MeterKind { Complex, Real, Logical };

// An evaluation counter that copies as a plain value (records are kept in
// lists by value).
struct MeterEntryCounter {
    std::atomic<int> value{0};
    MeterEntryCounter() = default;
    MeterEntryCounter(const MeterEntryCounter& other) : value(other.value.load()) {}
    MeterEntryCounter& operator=(const MeterEntryCounter& other)
    {
        value.store(other.value.load());
        return *this;
    }
};

class CMeterEquation {
public:
    CMeterEquation();

    // Replaces the variable names by the upper-cased list; every value is
    // reset (complex 1 + 0j, real 1.0, logical 0).
    void BindVariables(const std::vector<std::string>& names);
    // Append one variable; the other two value lists get the defaults, so
    // the three lists stay as long as the names list.
    void AddComplexVariable(const std::string& name, MeterComplex value);
    void AddRealVariable(const std::string& name, double value);
    void AddLogicalVariable(const std::string& name, int32_t value);
    void ClearVariables();

    // Stores the text (upper-cased), tokenises it, checks the brackets and
    // builds the postfix list. False with the message in errorText.
    bool Compile(const std::string& source);

    // Run the postfix list on the current values. False with the message in
    // errorText; the out value is then not written.
    bool EvaluateComplex(MeterComplex& out);
    bool EvaluateReal(double& out);
    bool EvaluateLogical(int& out);

    // Evaluates a compiled equation once in the given kind on the values it
    // holds. False only when it fails for its form (an operand or operator
    // missing, a function the kind does not know, an unbound variable),
    // with the message in errorText; failures that depend on the values (a
    // negative real SQRT, a LOG of zero) pass. Catches at compile time what
    // would otherwise fail at every evaluation.
    bool CheckStructure(MeterKind kind);
    // True when the last failed evaluation failed because of its values.
    bool lastFailureIsValue = false;

    static MeterComplex PositiveSequence(MeterComplex va, MeterComplex vb, MeterComplex vc);
    static MeterComplex NegativeSequence(MeterComplex va, MeterComplex vb, MeterComplex vc);
    static MeterComplex ZeroSequence(MeterComplex va, MeterComplex vb, MeterComplex vc);
    static int GetPrecedence(const MeterToken& token);
    static bool IsOperatorChar(char c);
    static std::string GetHelpText();

    bool DumpInfix(std::string& out) const;
    bool DumpPostfix(std::string& out) const;
    bool DumpInfixLogical(std::string& out) const;
    bool DumpPostfixLogical(std::string& out) const;

    // The steps of Compile.
    bool Tokenize();
    bool ScanNumberChar(char c);
    bool ClassifyWord(std::string word);
    bool CheckParentheses();

    std::string text;
    std::string errorText;
    std::string scannedText;
    int scannerState = 0;
    std::vector<MeterToken> infix;
    std::vector<MeterToken> postfix;
    std::vector<std::string> variableNames;
    std::vector<int> variablesUsed;
    std::vector<MeterComplex> complexValues;
    std::vector<double> realValues;
    std::vector<int32_t> logicalValues;
    std::vector<MeterConstant> constants;
    MeterComplex a{-0.5, 0.8660254037844386};
    MeterComplex a2{-0.5, -0.8660254037844386};
    MeterEntryCounter realEntries;
    MeterEntryCounter complexEntries;
    MeterEntryCounter reentered;

private:
    void AdvanceScanner(char c);
    bool JudgeScanner();
    bool FinishNumberAtEnd();
    bool MarkSignChanges();
    bool BuildPostfix();
    void Fail(const std::string& message, bool valueDependent = false);
    template <class Kind, class Value>
    bool Walk(Kind kind, Value& out);
};
