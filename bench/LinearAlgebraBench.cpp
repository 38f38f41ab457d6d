// Speed of the eigensolvers, the singular value decomposition and the
// inverse at n = 50 and n = 200, each beside the reference LAPACK routine
// that does the same work (dgeev, zgeev, dgesvd, dgetrf + dgetri). The
// complex eigenvectors are timed twice: the solver's stages alone and the
// solver with its check and repair of the vectors. Every
// iteration starts from a fresh copy of the same random matrix, for both
// sides, because every routine overwrites its input. The real matrix product
// at n = 100, 300 and 1000 runs beside the reference BLAS dgemm.
#include "numeric/ComplexEigen.h"
#include "numeric/LuInverse.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"
#include "numeric/RealMatrix.h"
#include "numeric/Svd.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

extern "C" {
// Fortran LAPACK and BLAS entry points take every argument by pointer, the sizes and the
// one-letter job flags included, and their symbols carry a trailing underscore. dgeev_ returns
// eigenvalues as separate real and imaginary arrays, wr and wi, and writes the right vectors to
// vr.
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info);
// The Complex arrays go to Fortran as double complex, so Complex must be two doubles with the real
// part first. rwork is the real workspace zgeev_ needs beside the complex one.
void zgeev_(const char* jobvl, const char* jobvr, const int* n, Complex* a, const int* lda,
            Complex* w, Complex* vl, const int* ldvl, Complex* vr, const int* ldvr, Complex* work,
            const int* lwork, double* rwork, int* info);
// jobu and jobvt select how much of U and V^T dgesvd_ forms; s receives the singular values.
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
             const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
             double* work, const int* lwork, int* info);
// dgetrf_ factors a in place into L and U and records the row swaps in ipiv; dgetri_ needs that
// same a and ipiv afterwards, so the two calls must run in this order on shared buffers.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
// dgemm_ computes C = alpha*A*B + beta*C; with beta zero the earlier contents of C do not enter
// the result.
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
             const int* lwork, int* info);
}

namespace {

// The fixed seed gives every run, and both sides of each comparison, the same values, drawn
// uniformly between -1 and 1.
std::vector<double> RandomValues(size_t count, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> v(count);
    for (double& x : v)
        x = u(gen);
    return v;
}

// The same random matrix in both layouts (column-major for LAPACK; the
// values are random, so the transpose does not matter for timing).
struct RealInput {
    int n;
    std::vector<double> flat;
    RealMatrix matrix;
    // Row i of matrix copies flat[i*n .. i*n+n-1]. Because the seed is always 11, two RealInputs
    // of one size hold equal values, so Product multiplies a matrix by itself.
    explicit RealInput(int size) : n(size), flat(RandomValues(size_t(size) * size, 11))
    {
        matrix = NewRealMatrix(n, n);
        for (int i = 0; i < n; i++)
            std::memcpy(matrix[i], &flat[size_t(i) * n], sizeof(double) * n);
    }
    // The matrix is released here; flat is a vector and frees itself.
    ~RealInput() { DeleteRealMatrix(matrix); }
};

struct ComplexInput {
    int n;
    std::vector<Complex> flat;
    ComplexMatrix matrix;
    explicit ComplexInput(int size) : n(size), flat(size_t(size) * size)
    {
        // Two doubles per element, real then imaginary: at n = 50 that is 5000 values for 2500
        // entries. Seed 12 keeps the complex input apart from the real one.
        std::vector<double> v = RandomValues(2 * flat.size(), 12);
        for (size_t k = 0; k < flat.size(); k++)
            flat[k] = Complex(v[2 * k], v[2 * k + 1]);
        matrix = NewComplexMatrix(n, n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                matrix[i][j] = flat[size_t(i) * n + j];
    }
    ~ComplexInput() { DeleteComplexMatrix(matrix); }
};

// Copies row by row, because the matrix rows are reached through separate pointers rather than one
// block.
void CopyInto(RealMatrix target, RealMatrix source, int n)
{
    for (int i = 0; i < n; i++)
        std::memcpy(target[i], source[i], sizeof(double) * n);
}

void RealEigenVectors(benchmark::State& state)
{
    RealInput in(int(state.range(0)));
    const int n = in.n;
    RealMatrix a = NewRealMatrix(n, n);
    // a and vectors are allocated once, outside the timed loop, so only the copy and the analysis
    // are measured.
    ComplexMatrix vectors = NewComplexMatrix(n, n);
    std::vector<Complex> values(n);
    for (auto _ : state) {
        CopyInto(a, in.matrix, n);
        // A nonzero result means no convergence; the other routines here signal failure with zero
        // instead.
        int32_t result = RealEigenanalysis({a, values.data(), vectors, n});
        if (result != 0)
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(values.data());
    }
    DeleteRealMatrix(a);
    DeleteComplexMatrix(vectors);
}

void LapackRealEigenVectors(benchmark::State& state)
{
    RealInput in(int(state.range(0)));
    // Workspace of 8n doubles, 1600 at n = 200, allocated once and reused on every pass.
    const int n = in.n, lwork = 8 * n;
    std::vector<double> a(in.flat.size()), wr(n), wi(n), vr(size_t(n) * n), work(lwork);
    int info = 0;
    for (auto _ : state) {
        a = in.flat;
        // jobvl "N" asks for no left vectors, so the null vl is not read, while "V" fills vr with
        // the right vectors.
        dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), nullptr, &n, vr.data(), &n,
               work.data(), &lwork, &info);
        benchmark::DoNotOptimize(wr.data());
    }
}

void ComplexEigenValues(benchmark::State& state)
{
    ComplexInput in(int(state.range(0)));
    const int n = in.n;
    std::vector<Complex> values(n);
    for (auto _ : state) {
        // The solver keeps its input, so no copy is needed on this side.
        int32_t result = ComplexEigenanalysis({in.matrix, values.data(), nullptr, n});
        if (result != 0)
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(values.data());
    }
}

void LapackComplexEigenValues(benchmark::State& state)
{
    ComplexInput in(int(state.range(0)));
    // 4n complex workspace and 2n doubles of rwork, both reused across passes.
    const int n = in.n, lwork = 4 * n;
    std::vector<Complex> a(in.flat.size()), w(n), work(lwork);
    std::vector<double> rwork(2 * n);
    int info = 0;
    for (auto _ : state) {
        a = in.flat;
        zgeev_("N", "N", &n, a.data(), &n, w.data(), nullptr, &n, nullptr, &n, work.data(),
               &lwork, rwork.data(), &info);
        benchmark::DoNotOptimize(w.data());
    }
}

// The complex solver's stages as the driver runs them, without the check
// and repair of the eigenvectors: the time the repair is measured against.
void ComplexEigenVectorsUnchecked(benchmark::State& state)
{
    ComplexInput in(int(state.range(0)));
    const int n = in.n;
    std::vector<Complex> values(n);
    ComplexMatrix vectors = NewComplexMatrix(n, n);
    for (auto _ : state) {
        // Same input, value and vector arguments as the driver below, so the difference between
        // the two timings is the check and repair alone.
        if (ComplexEigenStages({in.matrix, values.data(), vectors, n}, nullptr) != 0)
            state.SkipWithError("no convergence");
        // Passing the first row of the vectors keeps the computed columns from being dropped as
        // unused.
        benchmark::DoNotOptimize(vectors[0]);
    }
    DeleteComplexMatrix(vectors);
}

// The driver: the same stages, then every column checked against the matrix
// and the inaccurate ones recomputed.
void ComplexEigenVectors(benchmark::State& state)
{
    ComplexInput in(int(state.range(0)));
    const int n = in.n;
    std::vector<Complex> values(n);
    ComplexMatrix vectors = NewComplexMatrix(n, n);
    for (auto _ : state) {
        if (ComplexEigenanalysis({in.matrix, values.data(), vectors, n}) != 0)
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(vectors[0]);
    }
    DeleteComplexMatrix(vectors);
}

void LapackComplexEigenVectors(benchmark::State& state)
{
    ComplexInput in(int(state.range(0)));
    const int n = in.n, lwork = 4 * n;
    std::vector<Complex> a(in.flat.size()), w(n), vr(in.flat.size()), work(lwork);
    std::vector<double> rwork(2 * n);
    int info = 0;
    for (auto _ : state) {
        a = in.flat;
        zgeev_("N", "V", &n, a.data(), &n, w.data(), nullptr, &n, vr.data(), &n, work.data(),
               &lwork, rwork.data(), &info);
        benchmark::DoNotOptimize(vr.data());
    }
}

void SvdWithVectors(benchmark::State& state)
{
    RealInput in(int(state.range(0)));
    const int n = in.n;
    RealMatrix a = NewRealMatrix(n, n), v = NewRealMatrix(n, n);
    std::vector<double> w(n);
    for (auto _ : state) {
        CopyInto(a, in.matrix, n);
        // SvdDecompose returns zero on failure, the reverse of the eigensolvers' convention.
        if (SvdDecompose(a, w.data(), v, n, n) == 0)
            state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(w.data());
    }
    DeleteRealMatrix(a);
    DeleteRealMatrix(v);
}

void LapackSvdWithVectors(benchmark::State& state)
{
    RealInput in(int(state.range(0)));
    // 10n doubles of workspace for dgesvd_, 2000 at n = 200.
    const int n = in.n, lwork = 10 * n;
    std::vector<double> a(in.flat.size()), s(n), u(a.size()), vt(a.size()), work(lwork);
    int info = 0;
    for (auto _ : state) {
        a = in.flat;
        // "A" for both jobs forms full n x n U and V^T, so the reference does at least the vector
        // work the solver above does.
        dgesvd_("A", "A", &n, &n, a.data(), &n, s.data(), u.data(), &n, vt.data(), &n,
                work.data(), &lwork, &info);
        benchmark::DoNotOptimize(s.data());
    }
}

void Inverse(benchmark::State& state)
{
    RealInput in(int(state.range(0)));
    const int n = in.n;
    RealMatrix a = NewRealMatrix(n, n);
    for (auto _ : state) {
        CopyInto(a, in.matrix, n);
        // InvertRealMatrix replaces a with its inverse and returns zero when the matrix is
        // singular.
        if (InvertRealMatrix(a, n) == 0)
            state.SkipWithError("singular");
        benchmark::DoNotOptimize(a[0]);
    }
    DeleteRealMatrix(a);
}

void LapackInverse(benchmark::State& state)
{
    RealInput in(int(state.range(0)));
    // The dgetri_ workspace is sized at 64 doubles per column and reused on every pass.
    const int n = in.n, lwork = 64 * n;
    std::vector<double> a(in.flat.size()), work(lwork);
    std::vector<int> ipiv(n);
    int info = 0;
    for (auto _ : state) {
        a = in.flat;
        dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
        // info from dgetrf_ is not consulted before dgetri_ runs.
        dgetri_(&n, a.data(), &n, ipiv.data(), work.data(), &lwork, &info);
        benchmark::DoNotOptimize(a.data());
    }
}

// C = A*B as the interpreter computes it, the new matrix included.
void Product(benchmark::State& state)
{
    RealInput a(int(state.range(0)));
    RealInput b(a.n);
    for (auto _ : state) {
        // MultiplyRealReal allocates the result, so the allocation is part of the timed work; the
        // arguments give rows, inner and column sizes, all n here.
        RealMatrix c = MultiplyRealReal(a.matrix, b.matrix, a.n, a.n, a.n);
        benchmark::DoNotOptimize(c[0]);
        // The result is freed inside the loop, so each pass starts with no leftover matrix.
        DeleteRealMatrix(c);
    }
}

void ReferenceProduct(benchmark::State& state)
{
    RealInput a(int(state.range(0)));
    RealInput b(a.n);
    const int n = a.n;
    const double one = 1.0, zero = 0.0;
    for (auto _ : state) {
        // Allocating c inside the loop puts an allocation into this side as well, matching
        // Product.
        std::vector<double> c(a.flat.size());
        dgemm_("N", "N", &n, &n, &n, &one, a.flat.data(), &n, b.flat.data(), &n, &zero, c.data(),
               &n);
        benchmark::DoNotOptimize(c.data());
    }
}

}  // namespace

// Products run at 100, 300 and 1000 and report milliseconds; the decompositions below run at 50
// and 200 in microseconds.
BENCHMARK(Product)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceProduct)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RealEigenVectors)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LapackRealEigenVectors)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComplexEigenValues)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LapackComplexEigenValues)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComplexEigenVectorsUnchecked)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComplexEigenVectors)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LapackComplexEigenVectors)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SvdWithVectors)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LapackSvdWithVectors)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Inverse)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LapackInverse)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Supplies main, which parses the benchmark command-line flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
