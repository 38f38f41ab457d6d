// The instrument panel's per-sample costs, each beside its anchor in the
// same run:
// - PhasorEstimator::Update for a one-cycle window (82 entries) and for a
//   window of 2^20 samples: the sums are kept incrementally, so the ratio
//   should stay near 1.
// - A meter equation's complex evaluation (the symmetrical component of a
//   phase set) beside the same arithmetic written directly in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "panel/MeterEquation.h"
#include "panel/PhasorEstimator.h"

namespace {

void EstimatorUpdate(benchmark::State& state)
{
    const double samplesPerCycle = static_cast<double>(state.range(0));
    PhasorEstimator e;
    e.Init(1.0 / (samplesPerCycle * 60), 60, 1);
    double x = 0.3;
    for (auto _ : state) {
        x = x * 0.999 + 0.5;
        e.Update(x, 0.8, 0.6);
        benchmark::DoNotOptimize(e.R);
    }
}
BENCHMARK(EstimatorUpdate)->Arg(80)->Arg(1 << 20);

void MeterPositiveSequence(benchmark::State& state)
{
    CMeterEquation e;
    e.BindVariables({"M_V_A", "M_V_B", "M_V_C"});
    e.Compile("ABS(POS(M_V_A,M_V_B,M_V_C))/1000");
    e.complexValues = {{100, 0}, {-50, -86.6}, {-50, 86.6}};
    MeterComplex z;
    for (auto _ : state) {
        e.complexValues[0] += 1e-9;
        e.EvaluateComplex(z);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(MeterPositiveSequence);

// The anchor: the same formula in C++.
void DirectPositiveSequence(benchmark::State& state)
{
    std::complex<double> va(100, 0), vb(-50, -86.6), vc(-50, 86.6);
    double r = 0;
    for (auto _ : state) {
        va += 1e-9;
        r = std::abs(CMeterEquation::PositiveSequence(va, vb, vc)) / 1000;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(DirectPositiveSequence);

}  // namespace

BENCHMARK_MAIN();
