// Interpreter speed, side by side with Lua 5.4 in the same run:
// - the counted loop S = S + SIN(I)*I / I = I + 1 for 10^6 REPEAT passes,
//   and the same loop run by the lua5.4 binary as a subprocess (its own
//   clock, so process start-up is not counted);
// - reading one element A[I,J] of a 50x50 and a 200x200 matrix, which must
//   cost the same (pushing a variable must not copy the matrix);
// - compiling (parse and compile pass) a program of 10,000 and 100,000
//   lines with a new variable on each, and of 10,000 lines that reuse three
//   names, beside Lua's load() of the same text;
// - a whole qvx-run process on a 1000 x 1000 MATRIX block of typed numbers,
//   beside lua5.4 building the same table: wall time and peak resident size
//   (through GNU time).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Settings.h"
#include "values/VariableTable.h"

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

// Runs lua5.4 on a script that prints the seconds it measured itself; a
// negative result when Lua is not there.
double LuaSeconds(const std::string& script)
{
    char path[] = "/tmp/quor-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return -1.0;
    close(fd);
    std::ofstream(path) << script;
    FILE* pipe = popen((std::string("lua5.4 ") + path + " 2>/dev/null").c_str(), "r");
    double seconds = -1.0;
    if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
    if (pipe) pclose(pipe);
    std::remove(path);
    return seconds;
}

// The compiled programs: line i of the first kind creates Xi from X(i-1);
// the second kind repeats one line over three names. The same text is valid
// Lua.
std::string CompileLine(bool newNames, int i)
{
    if (!newNames) return "A = A * 2 + B - C / 3";
    return "X" + std::to_string(i) + " = X" + std::to_string(i - 1) + " * 2 + " + std::to_string(i);
}

void BM_ScriptCompile(benchmark::State& state)
{
    InitTables();
    const int lines = static_cast<int>(state.range(0));
    CProgram program;
    for (int i = 1; i <= lines; ++i) program.programText += CompileLine(state.range(1) != 0, i) + "\n";
    for (auto _ : state) {
        // The previous program's statements go outside the clock, as Lua
        // keeps the chunks it has loaded.
        state.PauseTiming();
        program.statements.clear();
        VariableTable.clear();
        state.ResumeTiming();
        if (!program.Parse() || !program.Compile()) state.SkipWithError("the program did not compile");
    }
}
BENCHMARK(BM_ScriptCompile)
    ->Args({10000, 1})->Args({100000, 1})->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_LuaCompile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string line = state.range(1) != 0
        ? "'X' .. i .. ' = X' .. (i - 1) .. ' * 2 + ' .. i"
        : "'A = A * 2 + B - C / 3'";
    const std::string script =
        "local parts = {} for i = 1, " + std::to_string(lines) + " do parts[i] = " + line +
        " end local text = table.concat(parts, '\\n') .. '\\n' "
        "local t0 = os.clock() local f = load(text) "
        "io.write(string.format('%.9f', f and os.clock() - t0 or -1))";
    for (auto _ : state) {
        const double seconds = LuaSeconds(script);
        if (seconds < 0.0) {
            state.SkipWithError("lua5.4 is not available");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LuaCompile)
    ->Args({10000, 1})->Args({100000, 1})->Args({10000, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// Element (i, j) of the typed matrix, as text with a few digits.
std::string TypedNumber(int i, int j)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ((i * 7919 + j * 104729) % 100000) / 97.0 - 500.0);
    return text;
}

constexpr int TypedMatrixSize = 1000;

// The block as a program file and the same numbers as a Lua table.
std::string WriteTypedMatrix(bool lua)
{
    std::string text = lua ? "local M = {\n" : "MATRIX M\n";
    for (int i = 0; i < TypedMatrixSize; ++i) {
        if (lua) text += "{";
        for (int j = 0; j < TypedMatrixSize; ++j) {
            if (j) text += ", ";
            text += TypedNumber(i, j);
        }
        text += lua ? "},\n" : "\n";
    }
    text += lua ? "}\n" : "END\n";
    const std::string path = lua ? "/tmp/quor-bench-matrix.lua" : "/tmp/quor-bench-matrix.qvx";
    std::ofstream(path) << text;
    return path;
}

struct ProcessCost {
    double seconds = -1.0;
    double peakMegabytes = 0.0;
};

// Wall time and peak resident size of one run of a command. The size is
// taken by GNU time, which starts the command from its own small image: a
// child forked from this (large) process would count this process's pages
// in its peak.
ProcessCost RunProcess(const char* program, const std::string& argument)
{
    ProcessCost cost;
    const char* const peakFile = "/tmp/quor-bench-peak.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return cost;
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execl("/usr/bin/time", "time", "-f", "%M", "-o", peakFile, program, argument.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double kilobytes = 0.0;
    FILE* file = std::fopen(peakFile, "r");
    if (!file || std::fscanf(file, "%lf", &kilobytes) != 1) kilobytes = -1024.0;
    if (file) std::fclose(file);
    cost.peakMegabytes = kilobytes / 1024.0;
    return cost;
}

void MatrixBlockProcess(benchmark::State& state, const char* program, bool lua)
{
    const std::string path = WriteTypedMatrix(lua);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const double textMegabytes = static_cast<double>(file.tellg()) / (1024.0 * 1024.0);
    double peak = 0.0;
    for (auto _ : state) {
        const ProcessCost cost = RunProcess(program, path);
        if (cost.seconds < 0.0 || cost.peakMegabytes < 0.0) {
            state.SkipWithError("the process failed");
            break;
        }
        state.SetIterationTime(cost.seconds);
        if (cost.peakMegabytes > peak) peak = cost.peakMegabytes;
    }
    state.counters["peak_MB"] = peak;
    state.counters["text_MB"] = textMegabytes;
    state.counters["above_text_MB"] = peak - textMegabytes;
}

void BM_MatrixBlockQvxRun(benchmark::State& state)
{
    MatrixBlockProcess(state, QVX_RUN_PATH, false);
}
BENCHMARK(BM_MatrixBlockQvxRun)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MatrixBlockLua(benchmark::State& state)
{
    MatrixBlockProcess(state, "lua5.4", true);
}
BENCHMARK(BM_MatrixBlockLua)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
