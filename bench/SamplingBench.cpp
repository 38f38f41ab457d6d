// INTEG beside PLOT over the same samples, X*X over 0 .. 4 at 10^6 + 1
// points: each sample costs one run-up and one evaluation in both, so their
// cost per sample shows what INTEG's sum adds (INTEG costs about three
// quarters of PLOT, which also keeps every sample in its curve).
#include <benchmark/benchmark.h>

#include <string>

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Settings.h"

namespace {

constexpr int Samples = 1000001;

void RunSampling(benchmark::State& state, const char* command)
{
    if (ConstantTable.empty()) InitReservedConstants();
    if (KeywordTable.empty()) InitKeywordTable();
    AngleMode = 0;
    StopFlag = 0;
    CProgram program;
    program.programText = std::string(command) + "(X, X*X, 0, 4, " + std::to_string(Samples) + ")\n";
    for (auto _ : state) {
        if (!program.Execute()) state.SkipWithError("the script failed");
    }
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(Samples) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Integ(benchmark::State& state)
{
    RunSampling(state, "INTEG");
}
BENCHMARK(BM_Integ)->Unit(benchmark::kMillisecond);

void BM_PlotSameSamples(benchmark::State& state)
{
    RunSampling(state, "PLOT");
}
BENCHMARK(BM_PlotSameSamples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
