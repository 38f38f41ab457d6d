// Shared fixture of the interpreter tests: fills the keyword and constant
// tables once, captures the output pane, the selected error lines and the
// spoken texts, and runs program texts on the calling thread.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Output.h"
#include "values/Settings.h"

class CapturedOutput : public OutputSink, public SpeechSink {
public:
    std::string text;
    std::vector<int> errorLines;
    std::vector<std::string> spoken;
    // Read by a test while the worker prints; the texts only after the run.
    std::atomic<int> appendCount{0};
    void AppendOutput(const std::string& added) override
    {
        text += added;
        ++appendCount;
    }
    void SelectErrorLine(int line) override { errorLines.push_back(line); }
    void ShowBusy(int) override {}
    bool Speak(const std::string& said, bool) override
    {
        spoken.push_back(said);
        return true;
    }
};

class ScriptTest : public ::testing::Test {
protected:
    CapturedOutput output;
    CProgram program;
    int savedSettings[5] = {};

    void SetUp() override
    {
        if (ConstantTable.empty()) InitReservedConstants();
        if (KeywordTable.empty() || SortedKeywordTable.empty()) InitKeywordTable();
        savedSettings[0] = AngleMode;
        savedSettings[1] = NumberFormat;
        savedSettings[2] = CoordinateMode;
        savedSettings[3] = NumDecimals;
        savedSettings[4] = DebugMode;
        // Plain radians and fixed notation unless a test says otherwise.
        AngleMode = 0;
        NumberFormat = 0;
        CoordinateMode = 0;
        NumDecimals = 4;
        DebugMode = 0;
        StopFlag = 0;
        AttachOutputSink(&output);
        AttachSpeechSink(&output);
    }

    void TearDown() override
    {
        program.WaitForRunEnd();
        AttachOutputSink(nullptr);
        AttachSpeechSink(nullptr);
        AngleMode = savedSettings[0];
        NumberFormat = savedSettings[1];
        CoordinateMode = savedSettings[2];
        NumDecimals = savedSettings[3];
        DebugMode = savedSettings[4];
        StopFlag = 0;
        SuppressErrorReports = 0;
    }

    // Runs the text on this thread, as the worker would, and returns the
    // output pane's text.
    std::string RunText(const std::string& text)
    {
        program.programText = text;
        output.text.clear();
        program.Execute();
        return output.text;
    }
};
