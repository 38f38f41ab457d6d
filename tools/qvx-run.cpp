// Console test driver: runs one program through the same CProgram path that
// the main window uses and prints exactly what the output pane would receive.
//
//   qvx-run [--angle-mode N] [--number-format N] [--coordinate-mode N]
//           [--decimals N] [--debug] [--plot-data] [--stop-after SECONDS] FILE
//
// FILE is a script file as the main window saves it (settings lines, then
// "PROGRAM" and the program), whose settings apply before the options, or a
// plain program text ("-" reads standard input). Standard output gets
// every text of PrintOutput and ReportError unchanged; spoken texts go to
// standard error as "speak: TEXT". Exit status: 0 the run ended without an
// error report, 1 it ended on an error, 3 it was stopped, 2 usage or file
// errors.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "script/ScriptFileReader.h"
#include "script/WholeFile.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Output.h"
#include "values/Settings.h"

namespace {

class ConsoleOutput : public OutputSink {
public:
    bool errorLineSelected = false;
    void AppendOutput(const std::string& text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
    void SelectErrorLine(int) override { errorLineSelected = true; }
    void ShowBusy(int) override {}
};

class ConsoleSpeech : public SpeechSink {
public:
    bool Speak(const std::string& text, bool) override
    {
        std::fprintf(stderr, "speak: %s\n", text.c_str());
        return true;
    }
};

// Prints the plot results in the form of the plot window's copy.
class PlotDataPrinter : public CPlotViewer {
public:
    void Show(CProgram& owner) override { program = &owner; }
    void Update() override
    {
        const std::vector<CPlotSeries>& curves = program->Curves();
        for (size_t i = 0; i < curves.size(); ++i) {
            const CPlotSeries& series = curves[i];
            std::printf("#SERIES %zu %s\t%s %zu\n", i, series.xName.c_str(), series.yName.c_str(),
                        series.xValues.size());
            for (size_t k = 0; k < series.xValues.size(); ++k) {
                std::printf("%.17g\t%.17g\n", series.xValues[k], series.yValues[k]);
            }
        }
        if (!program->HasContourGrid()) return;
        const CContourResult& c = program->Contour();
        std::printf("#CONTOUR %d %d %d %d %.17g %.17g %.17g %.17g %.17g %.17g\t%s\t%s\t%s\n", c.nx, c.ny, c.nz,
                    c.logZ, c.z0, c.dz, c.x0, c.x1, c.y0, c.y1, c.xName.c_str(), c.yName.c_str(),
                    c.functionText.c_str());
        for (int32_t i = 0; i < c.nx; ++i) {
            for (int32_t j = 0; j < c.ny; ++j) std::printf(j == 0 ? "%.17g" : "\t%.17g", c.grid[i][j]);
            std::printf("\n");
        }
    }

private:
    CProgram* program = nullptr;
};

int Usage(const char* message)
{
    std::fprintf(stderr,
                 "qvx-run: %s\nusage: qvx-run [--angle-mode N] [--number-format N] [--coordinate-mode N] "
                 "[--decimals N] [--debug] [--plot-data] [--stop-after SECONDS] FILE\n",
                 message);
    return 2;
}

bool ParseInteger(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < -2147483647L - 1 || parsed > 2147483647L) return false;
    value = static_cast<int>(parsed);
    return true;
}

// A script file gives its settings and its program, as the main window
// opens it; any other text is the program itself and changes no setting.
// Either is read as the main window reads files (UTF-8, UTF-16 with its
// byte-order mark, stray bytes as Windows-1252).
// A file larger than the program reads whole is refused (reason says so)
// before it is read into memory.
bool ReadProgram(const std::string& path, std::string& text, std::string& reason)
{
    std::string bytes;
    if (!(path == "-" ? ReadWholeStream(std::cin, bytes, &reason) : ReadWholeFile(path, bytes, &reason))) return false;
    text = ProgramFromFileBytes(bytes);
    return true;
}

// Waits for the run to end; with a positive delay, requests a stop that long
// after the run started.
void WaitForRun(CProgram& program, double stopAfter)
{
    if (stopAfter >= 0.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(stopAfter);
        while (RunningFlag != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (RunningFlag != 0) RequestStop();
    }
    program.WaitForRunEnd();
}

}  // namespace

int main(int argc, char** argv)
{
    bool plotData = false;
    double stopAfter = -1.0;
    std::string path;
    // The settings options, applied after the file's own settings.
    std::vector<std::pair<std::atomic<int>*, int>> settingOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        std::atomic<int>* setting = nullptr;
        if (option == "--angle-mode") setting = &AngleMode;
        if (option == "--number-format") setting = &NumberFormat;
        if (option == "--coordinate-mode") setting = &CoordinateMode;
        if (option == "--decimals") setting = &NumDecimals;
        if (setting) {
            int value = 0;
            if (i + 1 >= argc || !ParseInteger(argv[i + 1], value)) return Usage(("bad value for " + option).c_str());
            settingOptions.emplace_back(setting, value);
            ++i;
        } else if (option == "--debug") {
            DebugMode = 1;
        } else if (option == "--plot-data") {
            plotData = true;
        } else if (option == "--stop-after") {
            char* end = nullptr;
            if (i + 1 >= argc) return Usage("missing value for --stop-after");
            stopAfter = std::strtod(argv[i + 1], &end);
            if (end == argv[i + 1] || *end != '\0' || !(stopAfter >= 0.0)) return Usage("bad value for --stop-after");
            ++i;
        } else if (option.size() > 1 && option[0] == '-' && option != "-") {
            return Usage(("unknown option " + option).c_str());
        } else if (path.empty()) {
            path = option;
        } else {
            return Usage("more than one FILE");
        }
    }
    if (path.empty()) return Usage("missing FILE");

    CProgram program;
    std::string reason;
    if (!ReadProgram(path, program.programText, reason)) {
        std::fprintf(stderr, "qvx-run: cannot read %s%s\n", path.c_str(), reason.empty() ? "" : (": " + reason).c_str());
        return 2;
    }
    for (const auto& [setting, value] : settingOptions) *setting = value;

    InitReservedConstants();
    InitKeywordTable();
    ConsoleOutput output;
    ConsoleSpeech speech;
    PlotDataPrinter printer;
    AttachOutputSink(&output);
    AttachSpeechSink(&speech);
    if (plotData) program.AttachPlotViewer(&printer);

    if (!program.Run()) {
        std::fprintf(stderr, "qvx-run: the run could not be started\n");
        return 1;
    }
    WaitForRun(program, stopAfter);
    std::fflush(stdout);
    // The run has ended: this thread now stands for the user interface
    // thread's timer tick that takes the plot results.
    program.ShowPlotIfReady();
    std::fflush(stdout);
    AttachOutputSink(nullptr);
    AttachSpeechSink(nullptr);

    switch (program.LastOutcome()) {
    case RunOutcome::Stopped: return 3;
    case RunOutcome::Failed: return 1;
    default: return output.errorLineSelected ? 1 : 0;
    }
}
