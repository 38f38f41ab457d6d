// WRITE output in the main window, side by side with qvx-run in the same
// run: a program that writes 10,000 lines, once through the real main window
// (its form, controller, output pane and worker, offscreen) and once through
// the qvx-run binary as a subprocess (process start included). The window
// may cost at most 40 times what qvx-run needs: appending to the pane must
// cost the length of the new text, not the length of the pane.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/MainOutput.h"
#include "app/MainWindow.h"
#include "app/QuorvantisApp.h"
#include "app/Speech.h"
#include "forms/Button.h"
#include "forms/CxDialog.h"
#include "forms/EditBox.h"
#include "numeric/RunFlags.h"
#include "platform/Application.h"
#include "platform/PlatformWindow.h"
#include "platform/UiTestDriver.h"
#include "platform/UiThread.h"
#include "values/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int Lines = 10000;

std::string Program()
{
    return "I = 0\r\nREPEAT(" + std::to_string(Lines) + ")\r\nI = I + 1\r\nX = I / 7.0\r\nWRITE(I, X)\r\nEND\r\n";
}

// A folder with the program's form files, so the configuration written when
// the window closes lands beside them and not in the build.
fs::path ProgramFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("quor-output-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* name : {"Quorvantis.DFE", "Quorvantis_Plot.DFE"})
        fs::copy_file(fs::path(QUOR_BINARY_DIR) / name, folder / name, fs::copy_options::overwrite_existing);
    return folder;
}

void BM_MainWindowWrite(benchmark::State& state)
{
    EnsurePlatformApplication();
    // Speech stays out of the measurement (and off the sound device).
    theSpeech.SetBackEndFactory(
        [] { return std::make_unique<RecordingSpeechBackEnd>(std::make_shared<RecordingSpeechBackEnd::Log>()); });
    const fs::path folder = ProgramFolder();
    auto app = std::make_unique<CQuorvantisApp>();
    app->programFolder = folder.string() + "/";
    size_t paneLength = 0;
    // The window runs modally on this thread, with its own event loop, as for
    // a user; a driver thread presses Run through it and times each run from
    // the press to the end of the run.
    std::thread driver([&] {
        CxDialog* form = nullptr;
        while (!form) {
            RunOnUiThread([&] {
                if (MainForm && MainForm->Window() && MainForm->Window()->IsModalRunning())
                    form = MainForm;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        CxEditBox* pane = EditBoxAt(*form, MainRole::OutputPane);
        RunOnUiThread([&] { EditBoxAt(*form, MainRole::Editor)->SetText(Program()); });
        Control* run = static_cast<CxButton*>(form->Objects(FormListKind::Buttons)[MainRole::RunButton])->GetControl();
        for (auto _ : state) {
            RunOnUiThread([&] { pane->SetText(""); });
            const auto start = std::chrono::steady_clock::now();
            RunOnUiThread([&] { ClickControl(*run); });
            while (RunningFlag != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            RunOnUiThread([] {});  // the last requests of the run are carried out
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        RunOnUiThread([&] {
            paneLength = pane->GetText().size();
            app->modified = 0;
            PressCloseBox(*form->Window());
        });
    });
    app->RunMainWindow();
    driver.join();
    app.reset();
    theSpeech.Shutdown();
    fs::remove_all(folder);
    state.counters["pane_bytes"] = static_cast<double>(paneLength);
}
BENCHMARK(BM_MainWindowWrite)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_QvxRunWrite(benchmark::State& state)
{
    const fs::path file = fs::temp_directory_path() / ("quor-output-bench-" + std::to_string(::getpid()) + ".qvx");
    std::ofstream(file, std::ios::binary) << Program();
    const std::string command = std::string(QUOR_BINARY_DIR) + "/tools/qvx-run " + file.string() + " 2>/dev/null";
    size_t outputLength = 0;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("qvx-run could not be started");
            break;
        }
        char buffer[65536];
        outputLength = 0;
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            outputLength += got;
        if (pclose(pipe) != 0) {
            state.SkipWithError("qvx-run failed");
            break;
        }
    }
    fs::remove(file);
    state.counters["pane_bytes"] = static_cast<double>(outputLength);
}
BENCHMARK(BM_QvxRunWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
