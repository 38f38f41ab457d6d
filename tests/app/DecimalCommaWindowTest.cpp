// The golden programs run through the real main window while the C library's
// locale has a decimal comma (as the window system leaves it on a German
// desktop): the pane must show what qvx-run gives under "C".
#include "MainWindowFixture.h"

#include <sstream>

#include "tests/DecimalCommaLocale.h"
#include "tests/script/GoldenCases.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text)) << path;
    return text;
}

// qvx-run prints the plot data after the pane text; the pane holds only the
// part before them.
std::string PaneTextOf(const std::string& driverOutput)
{
    for (const char* mark : {"#SERIES ", "#CONTOUR "}) {
        const size_t at = driverOutput.find(mark);
        if (at == 0 || (at != std::string::npos && driverOutput[at - 1] == '\n'))
            return driverOutput.substr(0, at);
    }
    return driverOutput;
}

// qvx-run's options as the settings globals it sets, from the values the
// process starts with; returns the stop delay in milliseconds (-1: none).
int ApplyDriverOptions(const std::string& options)
{
    ResetSettings();
    std::istringstream words(options);
    std::string option;
    int stopAfter = -1;
    while (words >> option) {
        if (option == "--debug") {
            DebugMode = 1;
        } else if (option == "--stop-after") {
            double seconds = 0;
            words >> seconds;
            stopAfter = static_cast<int>(seconds * 1000);
        } else if (option != "--plot-data") {
            int value = 0;
            words >> value;
            if (option == "--angle-mode") AngleMode = value;
            if (option == "--number-format") NumberFormat = value;
            if (option == "--coordinate-mode") CoordinateMode = value;
            if (option == "--decimals") NumDecimals = value;
        }
    }
    return stopAfter;
}

} // namespace

TEST_F(MainWindowTest, GoldenProgramsShowTheirPaneTextUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active());
    const std::vector<GoldenCase> cases = LoadGoldenCases();
    ASSERT_FALSE(cases.empty());
    RunWindow([&](CxDialog& form) {
        for (const GoldenCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The options go to the globals as in qvx-run, the window shows
            // them, and Run reads them back from the form.
            const int stopAfter = ApplyDriverOptions(c.options);
            app->programText = ReadText(GoldenScriptDir() + c.name + ".qvx");
            app->WriteSettingsToForm();
            Click(form, MainRole::ClearButton);
            Click(form, MainRole::RunButton);
            if (stopAfter >= 0) {
                ProcessEventsFor(stopAfter);
                Click(form, MainRole::StopButton);
            }
            WaitForRunEnd();
            ASSERT_EQ(RunningFlag, 0);
            EXPECT_EQ(PaneText(form), PaneTextOf(ReadText(GoldenScriptDir() + c.name + ".out")));
        }
    });
}
