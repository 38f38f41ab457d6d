// libFuzzer entry that compiles and runs a script: the input is the program
// text, run on the calling thread as the worker would run it, with the
// display settings taken from the input's length so that every format is
// reached. Every run is bounded: a step bound stops it as the Stop button
// would, and a storage limit of 64 KB per matrix, plot or grid keeps every
// single statement short. The plot results are then taken as the plot
// window takes them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/RunFlags.h"
#include "numeric/StorageLimit.h"
#include "script/Program.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Output.h"
#include "values/Settings.h"

namespace {

class DiscardedOutput : public OutputSink, public SpeechSink {
public:
    void AppendOutput(const std::string& text) override { characters += text.size(); }
    void SelectErrorLine(int) override {}
    void ShowBusy(int) override {}
    bool Speak(const std::string& text, bool) override { return !text.empty(); }
    std::size_t characters = 0;
};

// Reads every value the plot window would copy.
class CopyingViewer : public CPlotViewer {
public:
    void Show(CProgram& program) override { owner = &program; }
    void Update() override
    {
        double sum = 0;
        for (const CPlotSeries& series : owner->Curves())
            for (std::size_t k = 0; k < series.xValues.size(); ++k)
                sum += series.xValues[k] + series.yValues[k];
        if (owner->HasContourGrid()) {
            const CContourResult& c = owner->Contour();
            for (int32_t i = 0; i < c.nx; ++i)
                for (int32_t j = 0; j < c.ny; ++j)
                    sum += c.grid[i][j];
        }
        total = sum;
    }
    CProgram* owner = nullptr;
    double total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitReservedConstants();
    InitKeywordTable();
    SetStorageLimitBytes(64 << 10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static DiscardedOutput output;
    static CopyingViewer viewer;
    AttachOutputSink(&output);
    AttachSpeechSink(&output);
    AngleMode = size & 1;
    NumberFormat = (size >> 1) & 1;
    CoordinateMode = (size >> 2) & 1;
    DebugMode = (size >> 3) & 1;
    NumDecimals = static_cast<int>(size % 37);

    CProgram program;
    program.AttachPlotViewer(&viewer);
    program.stepLimit = 500;
    program.programText.assign(reinterpret_cast<const char*>(data), size);
    StopFlag = 0;
    program.Execute();
    program.ShowPlotIfReady();
    return 0;
}
