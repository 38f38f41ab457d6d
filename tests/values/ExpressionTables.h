// Fixture of the symbol table, compiler and evaluator tests: the keyword and
// constant tables filled as at start-up, an empty variable table, and the
// output pane captured.
#pragma once

#include "values/ConstantTable.h"
#include "values/Equation.h"
#include "values/KeywordTable.h"
#include "values/Output.h"
#include "values/Settings.h"
#include "values/VariableTable.h"

#include <gtest/gtest.h>

#include <string>

namespace expression_tests {

struct CapturedOutput : OutputSink {
    std::string text;
    void AppendOutput(const std::string& t) override { text += t; }
    void SelectErrorLine(int) override {}
    void ShowBusy(int) override {}
};

class ExpressionTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitKeywordTable();
        if (ConstantTable.empty()) InitReservedConstants();
        VariableTable.clear();
        DebugMode = 0;
        AttachOutputSink(&output);
    }
    void TearDown() override
    {
        AttachOutputSink(nullptr);
        DebugMode = 0;
        VariableTable.clear();
    }
    CapturedOutput output;
};

}  // namespace expression_tests
