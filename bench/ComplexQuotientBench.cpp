// The complex quotient of the eigensolver as it is (the plain quotient with
// its range checks, the scaled one only where those fail) beside the scaled
// quotient alone, over 4096 ordinary operands (parts +-m 2^e, e in
// [-30, 30]), where both give the same bits: what the plain path saves.
#include "numeric/ComplexQuotient.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Operands {
    std::vector<double> ar, ai, br, bi;
};

const Operands& OrdinaryOperands()
{
    static const Operands operands = [] {
        Operands o;
        std::mt19937_64 gen(7);
        std::uniform_real_distribution<double> mantissa(1.0, 2.0);
        std::uniform_int_distribution<int> exponent(-30, 30), sign(0, 1);
        auto part = [&] { return std::ldexp(sign(gen) ? -mantissa(gen) : mantissa(gen), exponent(gen)); };
        for (int i = 0; i < 4096; ++i) {
            o.ar.push_back(part());
            o.ai.push_back(part());
            o.br.push_back(part());
            o.bi.push_back(part());
        }
        return o;
    }();
    return operands;
}

template <void (*Quotient)(double, double, double, double, double*, double*)>
void Quotients(benchmark::State& state)
{
    const Operands& o = OrdinaryOperands();
    const size_t n = o.ar.size();
    std::vector<double> cr(n), ci(n);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) Quotient(o.ar[i], o.ai[i], o.br[i], o.bi[i], &cr[i], &ci[i]);
        benchmark::DoNotOptimize(cr.data());
        benchmark::DoNotOptimize(ci.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_quotient"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ComplexQuotient(benchmark::State& state)
{
    Quotients<ComplexQuotient>(state);
}
BENCHMARK(BM_ComplexQuotient);

void BM_ComplexQuotientScaledOnly(benchmark::State& state)
{
    Quotients<complexquotient::Scaled>(state);
}
BENCHMARK(BM_ComplexQuotientScaledOnly);

}  // namespace

BENCHMARK_MAIN();
