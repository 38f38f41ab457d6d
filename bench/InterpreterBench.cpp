// Interpreter speed, side by side with Lua 5.4 in the same run:
// - the counted loop S = S + SIN(I)*I / I = I + 1 for 10^6 REPEAT passes,
//   and the same loop run by the lua5.4 binary as a subprocess (its own
//   clock, so process start-up is not counted);
// - reading one element A[I,J] of a 50x50 and a 200x200 matrix, which must
//   cost the same (pushing a variable must not copy the matrix).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Settings.h"

namespace {

constexpr int LoopPasses = 1000000;

void InitTables()
{
    if (ConstantTable.empty()) InitReservedConstants();
    if (KeywordTable.empty()) InitKeywordTable();
    AngleMode = 0;
    StopFlag = 0;
}

void BM_ScriptCountedLoop(benchmark::State& state)
{
    InitTables();
    CProgram program;
    program.programText = "S = 0\nI = 0\nREPEAT(" + std::to_string(LoopPasses) +
                          ")\n  S = S + SIN(I)*I\n  I = I + 1\nEND\n";
    for (auto _ : state) {
        if (!program.Execute()) state.SkipWithError("the script failed");
    }
    state.counters["ns_per_pass"] =
        benchmark::Counter(static_cast<double>(LoopPasses) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScriptCountedLoop)->Unit(benchmark::kMillisecond);

// The same loop in Lua; the script reports its own CPU time.
const char* const luaLoop =
    "local t0 = os.clock() "
    "local S, I = 0, 0 "
    "for k = 1, %d do S = S + math.sin(I) * I; I = I + 1 end "
    "io.write(string.format('%%.9f %%.17g', os.clock() - t0, S))";

void BM_LuaCountedLoop(benchmark::State& state)
{
    char script[512];
    std::snprintf(script, sizeof script, luaLoop, LoopPasses);
    const std::string command = std::string("lua5.4 -e \"") + script + "\" 2>/dev/null";
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = -1.0;
        double sum = 0.0;
        if (!pipe || std::fscanf(pipe, "%lf %lf", &seconds, &sum) != 2) seconds = -1.0;
        if (pipe) pclose(pipe);
        if (seconds < 0.0) {
            state.SkipWithError("lua5.4 is not available");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["ns_per_pass"] =
        benchmark::Counter(static_cast<double>(LoopPasses) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuaCountedLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

// A program that builds an n x n matrix, then reads elements in a loop.
// Only the loop is timed: the matrix is built once by a first run.
void BM_ElementRead(benchmark::State& state)
{
    InitTables();
    const int n = static_cast<int>(state.range(0));
    constexpr int reads = 100000;
    std::string text = "MATRIX A\n";
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) text += j ? ", 1" : "1";
        text += "\n";
    }
    text += "END\nI = " + std::to_string(n / 2) + "\nJ = " + std::to_string(n / 3) + "\nREPEAT(" +
            std::to_string(reads) + ")\n  S = A[I,J]\nEND\n";
    CProgram program;
    program.programText = text;
    if (!program.Execute()) {
        state.SkipWithError("the script failed");
        return;
    }
    CStatement* loop = &program.statements[3];
    for (auto _ : state) {
        if (!program.RunFrom(loop)) state.SkipWithError("the loop failed");
    }
    state.counters["ns_per_read"] =
        benchmark::Counter(static_cast<double>(reads) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ElementRead)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
