// The measured variables of an instrument panel, declared by the form's
// variable-list (TMS) file: one line per declaration, "MEASUREMENT V_A"
// declares M_V_A, "STATE TRIP" S_TRIP and "VARIABLE NCYCLES" NCYCLES.
#pragma once

#include <complex>
#include <string>
#include <vector>

struct RelayVariable {
    double newestSample = 0.0;    // at the current tick count (sample source)
    double previousSample = 0.0;  // one sample period earlier (sample source)
    int classIndex = 0;           // running number within measurements or states
    int variableClass = 0;        // 0 measurement, 1 state, 2 CONFIDENCE .. 6 NCYCLES
    int quantity = 0;             // 0 voltage, 1 current, 2 other
    int estimatorIndex = -1;
    std::string name;
    std::string suffix;           // lower-case text after the last '_'
    int used = 0;                 // an equation refers to it
    int active = 0;               // measurements and states get an estimator
    std::complex<double> phasor{};
    std::complex<double> referencePhasor{};  // at the last frequency estimate
    double value = 0.0;           // nominal frequency, then the estimate
};

// The variable names the gauges bind to, and their records, kept parallel.
struct PanelVariables {
    std::vector<std::string> names;
    std::vector<RelayVariable> variables;
};

// Reads the declared names in file order. False (list empty) when the name
// is empty or the file is no regular file that can be read. The file is
// text as scripts are (UTF-8, UTF-16 with its byte-order mark, stray bytes
// as Windows-1252); each line is split afresh into at most 8 fields (commas
// and control characters are blanks), and names keep every character.
bool ReadVariableList(const std::string& fileName, std::vector<std::string>& names);
// The same; a list in which two names are alike in capitals (the way the
// equations find them) is refused too: false, the list empty, and error
// names both with their lines.
bool ReadVariableList(const std::string& fileName, std::vector<std::string>& names, std::string& error);

// These trim blanks from both ends of the name, in place, first.
// The class: "M_..." 0, "S_..." 1 (prefix in any case), CONFIDENCE 2,
// TRIPSIGNAL 3, BREAKERSTATUS 4, TARGET 5, NCYCLES 6 (any case), else -1.
int ClassifyVariableName(std::string& name);
// Characters 2-3 of the name: "V_" 0 (voltage), "C_" 1 (current), else 2.
int ClassifyQuantity(std::string& name);
// The text after the last '_', lower-cased; empty without '_'.
std::string VariableSuffix(std::string& name);
