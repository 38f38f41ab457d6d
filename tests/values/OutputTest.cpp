/*
 * Checks the output and speech services in two states. With no sink attached, each call does
 * nothing and Speak returns false. With a recording sink attached, the calls reach it in a fixed
 * order. A last test pins the starting values of the settings globals. The sink is a local, so the
 * test detaches it before returning.
 */
#include "values/Output.h"
#include "values/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Implements both sink interfaces and logs every call as a tagged string, so one vector shows the
// order across output, speech and busy calls.
struct RecordingSink : OutputSink, SpeechSink {
    std::vector<std::string> events;
    void AppendOutput(const std::string& t) override { events.push_back("out:" + t); }
    void SelectErrorLine(int line) override { events.push_back("line:" + std::to_string(line)); }
    void ShowBusy(int running) override { events.push_back("busy:" + std::to_string(running)); }
    bool Speak(const std::string& t, bool purge) override
    {
        // A trailing "!" marks a purging call.
        events.push_back("speak:" + t + (purge ? "!" : ""));
        return true;
    }
};

TEST(OutputServices, DoNothingWithoutWindowOrSpeech)
{
    AttachOutputSink(nullptr);
    AttachSpeechSink(nullptr);
    PrintOutput("x");
    ReportError("y", 1);
    SetBusy(1);
    EXPECT_FALSE(Speak("Eureka", 0));
}

TEST(OutputServices, ErrorAppendsSpeaksThenSelects)
{
    RecordingSink sink;
    AttachOutputSink(&sink);
    AttachSpeechSink(&sink);
    PrintOutput("a\r\n");
    ReportError("Line 2: oops\r\n", 2);
    SetBusy(0);
    AttachOutputSink(nullptr);
    AttachSpeechSink(nullptr);
    // An error report appends its text first, then speaks "Error?" with purge, then selects the
    // line; the busy call comes after it.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"out:a\r\n", "out:Line 2: oops\r\n",
                                                     "speak:Error?!", "line:2", "busy:0"}));
}

TEST(Settings, InitialValues)
{
    EXPECT_EQ(AngleMode, 1);
    EXPECT_EQ(NumberFormat, 1);
    EXPECT_EQ(CoordinateMode, 1);
    EXPECT_EQ(NumDecimals, 4);
    EXPECT_EQ(NumSubdivisions[0], 6);
    EXPECT_EQ(NumSubdivisions[1], 6);
    EXPECT_EQ(LogAxes[0], 0);
    EXPECT_TRUE(BackgroundImagePath.empty());
    EXPECT_EQ(DebugMode, 0);
}

}  // namespace
