// Redrawing plots into an 800 x 600 picture: one curve of 10^5 and of 10^6
// points, and the contour lines of a 200 x 200 grid with 20 levels. The plot
// composes its picture off-screen and copies it, as on screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "forms/CxPlot.h"
#include "forms/FormRecord.h"
#include "platform/Image.h"
#include "script/ContourCrossings.h"

namespace {

std::unique_ptr<CxPlot> MakePlot()
{
    std::vector<FormWord> r;
    for (int w : {0, TypeCode(FormObjectType::Plot), 0, 0, 2, 0, 0, 800, 600})
        WriteRecordWord(w, r);
    for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x000000u, 0xC0C0C0u})
        WriteRecordInt(c, r);
    for (int w : {3, 0, 0, 1, 0, 1, 0, 1, 1, 0, -1, -1, -1, -1, -1})
        WriteRecordWord(w, r);
    for (const char* t : {"t (s)", "U (V)", "", "Bench"})
        WriteRecordString(t, r);
    for (int w : {1, 0})
        WriteRecordWord(w, r);
    for (int i = 0; i < 3; ++i)
        WriteRecordFloat(0.02, r);
    r[0] = static_cast<FormWord>(r.size());
    auto plot = std::make_unique<CxPlot>();
    plot->Load(r.data());
    return plot;
}

// A noisy signal: at these densities every pixel column holds a tall band
// of strokes, the hardest case for a line drawing.
double NoisySignal(double t) { return std::sin(2 * M_PI * 50 * t) + 0.3 * std::sin(2 * M_PI * 1234 * t); }
// A smooth one: a few periods over the width.
double SmoothSignal(double t) { return std::sin(2 * M_PI * 0.3 * t) * std::exp(-0.1 * t); }

void CurveRedraw(benchmark::State& state, double (*signal)(double))
{
    const int n = static_cast<int>(state.range(0));
    auto plot = MakePlot();
    plot->curveCount = 1;
    plot->curves[0].pointCount = n;
    plot->AllocateCurves();
    for (int i = 0; i < n; ++i) {
        const double t = 10.0 * i / n;
        plot->curves[0].x[i] = t;
        plot->curves[0].y[i] = signal(t);
    }
    Image image(800, 600);
    auto dc = image.CreateDC();
    FormTransform transform;
    for (auto _ : state)
        benchmark::DoNotOptimize(plot->Draw(dc.get(), &transform));
}
BENCHMARK_CAPTURE(CurveRedraw, noisy, NoisySignal)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CurveRedraw, smooth, SmoothSignal)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// An n x n grid of f over [lo, hi]^2, with the row pointers a plot reads.
struct Grid {
    std::vector<std::vector<double>> rows;
    std::vector<const double*> pointers;
    Grid(int n, double lo, double hi, double (*f)(double, double)) : rows(n, std::vector<double>(n)), pointers(n)
    {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                rows[i][j] = f(lo + (hi - lo) * i / (n - 1), lo + (hi - lo) * j / (n - 1));
            pointers[i] = rows[i].data();
        }
    }
};

// The map of the grid over [lo, hi]^2 with even levels, redrawn into an 800
// x 600 picture as often as the benchmark asks.
void RedrawMap(benchmark::State& state, const Grid& grid, double lo, double hi, const ContourLevels& levels,
               const ContourCrossings* crossings)
{
    auto plot = MakePlot();
    plot->contourGrid = grid.pointers.data();
    plot->contourNx = plot->contourNy = static_cast<int>(grid.pointers.size());
    plot->levelCount = levels.count;
    plot->firstLevel = levels.first;
    plot->levelStep = levels.step;
    plot->contourCrossings = crossings;
    plot->xAxis.min = plot->y1Axis.min = lo;
    plot->xAxis.max = plot->y1Axis.max = hi;
    plot->zoomAllowed = 0;
    Image image(800, 600);
    auto dc = image.CreateDC();
    FormTransform transform;
    for (auto _ : state)
        benchmark::DoNotOptimize(plot->Draw(dc.get(), &transform));
}

// With saddles.
double Saddles(double x, double y) { return std::sin(3 * x) * std::cos(2 * y) + 0.2 * x * y; }

void ContourRedraw(benchmark::State& state)
{
    const Grid grid(200, -2, 2, Saddles);
    const ContourLevels levels{20, false, -1.5, 3.0 / 19, 0};
    ContourCrossings crossings;
    double pieces = 0;
    FindContourCrossings(grid.pointers.data(), 200, 200, levels, MostContourPieces, pieces, crossings);
    RedrawMap(state, grid, -2, 2, levels, &crossings);
}
BENCHMARK(ContourRedraw)->Unit(benchmark::kMillisecond);

double FastSine(double x, double y) { return std::sin(300 * x * y); }

// A map drawn from the crossings its run found, near the largest a CPLOT may
// have: SIN(X*Y*300) over [0, 1]^2 on a fine grid (short pieces) and on a
// coarse one (pieces across large cells), with as many levels as make about
// the most pieces a map may have. The counter is the pieces drawn per
// second, which set that limit.
void ContourPiecesRedraw(benchmark::State& state)
{
    const Grid grid(static_cast<int>(state.range(0)), 0, 1, FastSine);
    const int levelCount = static_cast<int>(state.range(1));
    const ContourLevels levels{levelCount, false, -1, 2.0 / (levelCount - 1), 1};
    ContourCrossings crossings;
    const int n = static_cast<int>(grid.pointers.size());
    double pieces = 0;
    FindContourCrossings(grid.pointers.data(), n, n, levels, std::numeric_limits<double>::infinity(), pieces,
                         crossings);
    RedrawMap(state, grid, 0, 1, levels, &crossings);
    pieces = static_cast<double>(crossings.cells.size());
    state.counters["pieces"] = pieces;
    state.counters["pieces/s"] = benchmark::Counter(pieces * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ContourPiecesRedraw)->Args({50, 118})->Args({200, 12})->Args({11, 2800})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
