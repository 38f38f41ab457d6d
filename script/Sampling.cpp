// The sampling commands PLOT, CPLOT, INTEG and SOLVE. For every sample the
// command stores the sample into its variable, re-runs the program from its
// first statement up to the command (the run-up), so that every quantity
// defined before it follows the new value, and then evaluates its function.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "numeric/RunFlags.h"
#include "numeric/StorageLimit.h"
#include "script/ContourCrossings.h"
#include "script/Program.h"
#include "script/SamplePositions.h"
#include "script/SimpsonSum.h"
#include "script/TextFormat.h"
#include "values/NumberText.h"
#include "values/Output.h"
#include "values/Variable.h"

namespace {

// A negative count selects logarithmic spacing; the count is made positive
// (the lowest integer stays as it is, and is refused as a count).
int32_t TakeSpacing(int32_t count, bool& logarithmic)
{
    logarithmic = count < 0;
    if (count < 0 && count != INT32_MIN) return -count;
    return count;
}

// Six decimals, or six significant digits for a value that is not 0 and
// below 0.001 in magnitude: a charge in coulombs or a capacitance in farads
// would otherwise print as 0.000000.
const char* IntegralFormat(double value)
{
    return value != 0.0 && std::fabs(value) < 0.001 ? "%.6e" : "%.6f";
}

// The shortest text that reads back as the same double, with a point
// whatever the locale.
std::string ShortestText(double value)
{
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// Halfway between lo and hi. The sum of two ends near the largest double
// overflows, and the midpoint would be infinite; halving each end first
// cannot overflow. The sum is kept wherever it is finite, so that every
// other bisection takes the same steps to the last bit.
double Midpoint(double lo, double hi)
{
    const double middle = (lo + hi) * 0.5;
    if (std::isinf(middle) && std::isfinite(lo) && std::isfinite(hi)) return lo * 0.5 + hi * 0.5;
    return middle;
}

// SOLVE halves its bracket this many times at least. Where the bracket then
// holds the root to 12 significant digits, the root is the last midpoint,
// as it has always been.
constexpr int PlainHalvings = 50;

// Halving -1.8e308 .. 1.8e308 (2^1025 wide) to neighbouring doubles near a
// root at 0, 2^-1074 apart, takes 2,099 halvings; no bracket is wider and
// no doubles lie closer. The bound leaves a hundred to spare for midpoints
// that round, and ends every bisection.
constexpr int MostHalvings = 2200;

// The bracket lo .. hi, whose last midpoint was middle, is no wider than
// 1e-12 times that midpoint: the root is known to 12 significant digits.
bool KnownToTwelveDigits(double lo, double hi, double middle)
{
    return std::fabs(hi - lo) <= 1e-12 * std::fabs(middle);
}

// x lies between the ends, neither on one nor outside: a midpoint that does
// not is the rounding of neighbouring doubles' midpoint, and the bracket can
// be halved no further.
bool StrictlyBetween(double x, double lo, double hi)
{
    return x > std::fmin(lo, hi) && x < std::fmax(lo, hi);
}

}  // namespace

bool CStatement::ReportNotANumberAt(double position) const
{
    ReportLineError(ScriptFormat("Line %d: Function is not a number at %s = %s in %s\r\n", lineNumber,
                                 arguments[0].Text.c_str(), ShortestText(position).c_str(), text.c_str()));
    return false;
}

bool CStatement::RunUpToHere() const
{
    return owner->RunUpTo(const_cast<CStatement*>(this));
}

bool CStatement::ReportArgumentCount() const
{
    ReportLineError(ScriptFormat("Line %d: Command does not take %d arguments in %s\r\n", lineNumber,
                                 static_cast<int>(arguments.size()), text.c_str()));
    return false;
}

bool CStatement::EvaluateRealArgument(size_t index, double& value)
{
    if (arguments[index].EvaluateReal(value)) return true;
    ReportEvaluationError();
    return false;
}

bool CStatement::EvaluateIntegerArgument(size_t index, int32_t& value)
{
    if (arguments[index].EvaluateInteger(value)) return true;
    ReportEvaluationError();
    return false;
}

bool CStatement::StoreSample(size_t index, double value)
{
    if (arguments[index].AssignReal(value)) return true;
    ReportEvaluationError();
    return false;
}

bool CStatement::ExecutePlot()
{
    owner->FreeContourGrid();
    const size_t count = arguments.size();
    if (count != 5 && count != 6) return ReportArgumentCount();
    const bool parametric = count == 6;

    // The first run-up only brings the bounds up to date; its errors are
    // silent and its result is not examined.
    SuppressErrorReports = 1;
    RunUpToHere();
    SuppressErrorReports = 0;

    const size_t first = parametric ? 3 : 2;
    double x0 = 0.0;
    double x1 = 0.0;
    int32_t n = 0;
    if (!EvaluateRealArgument(first, x0) || !EvaluateRealArgument(first + 1, x1) ||
        !EvaluateIntegerArgument(first + 2, n)) {
        return false;
    }
    bool logarithmic = false;
    n = TakeSpacing(n, logarithmic);
    if (n < 2) {
        ReportLineError(ScriptFormat("Line %d: Inadmissible number of steps (%d) in %s\r\n", lineNumber, n,
                                     text.c_str()));
        return false;
    }

    // A series that would not fit in the machine is refused before anything
    // is sampled. Its x and y values are held three times: here, in the plot
    // window's copy and in the plot's own arrays, which also keep a marker
    // flag for every point.
    RequireStorage(n, 3 * 2 * sizeof(double) + sizeof(int));
    std::vector<CPlotSeries>& curves = owner->CurvesForPlotPass();
    curves.emplace_back();
    if (!StoreSample(0, x0) || !RunUpToHere()) return false;
    // The series is reached by position: nothing appends to the curves
    // while this command samples.
    const size_t seriesIndex = curves.size() - 1;
    curves[seriesIndex].xName = parametric ? arguments[1].Text : arguments[0].Text;
    curves[seriesIndex].yName = parametric ? arguments[2].Text : arguments[1].Text;
    curves[seriesIndex].xValues.reserve(static_cast<size_t>(n));
    curves[seriesIndex].yValues.reserve(static_cast<size_t>(n));

    for (int32_t i = 0; i < n; ++i) {
        const double sample = SamplePosition(x0, x1, i, n, logarithmic);
        if (!StoreSample(0, sample) || !RunUpToHere()) return false;
        double x = sample;
        double y = 0.0;
        if (parametric) {
            if (!EvaluateRealArgument(1, x) || !EvaluateRealArgument(2, y)) return false;
        } else if (!EvaluateRealArgument(1, y)) {
            return false;
        }
        curves[seriesIndex].xValues.push_back(x);
        curves[seriesIndex].yValues.push_back(y);
    }
    return true;
}

bool CStatement::ExecuteCplot()
{
    owner->FreeContourGrid();
    if (arguments.size() != 12) return ReportArgumentCount();

    SuppressErrorReports = 1;
    RunUpToHere();
    SuppressErrorReports = 0;

    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0, z0 = 0.0, z1 = 0.0;
    int32_t nx = 0, ny = 0, nz = 0;
    if (!EvaluateRealArgument(1, x0) || !EvaluateRealArgument(2, x1) || !EvaluateIntegerArgument(3, nx) ||
        !EvaluateRealArgument(5, y0) || !EvaluateRealArgument(6, y1) || !EvaluateIntegerArgument(7, ny) ||
        !EvaluateRealArgument(9, z0) || !EvaluateRealArgument(10, z1) || !EvaluateIntegerArgument(11, nz)) {
        return false;
    }
    bool logX = false, logY = false, logZ = false;
    nx = TakeSpacing(nx, logX);
    ny = TakeSpacing(ny, logY);
    nz = TakeSpacing(nz, logZ);
    if (nx < 2 || ny < 2 || nz < 1) {
        ReportLineError(ScriptFormat("Line %d: Inadmissible number of steps (%d,%d,%d) in %s\r\n", lineNumber, nx,
                                     ny, nz, text.c_str()));
        return false;
    }

    // The grid is held twice, here and in the plot window's copy, each with
    // a pointer per row; the window keeps where a logarithmic sweep put the
    // samples of each row and column, and its plot works out their places
    // at every draw.
    RequireStorage(static_cast<double>(nx) * ny + nx + (static_cast<double>(nx) + ny), 2 * sizeof(double));
    std::unique_ptr<double*, void (*)(RealMatrix)> grid(NewRealMatrix(nx, ny), DeleteRealMatrix);
    for (int32_t i = 0; i < nx; ++i) {
        if (!StoreSample(0, SamplePosition(x0, x1, i, nx, logX))) return false;
        for (int32_t j = 0; j < ny; ++j) {
            double z = 0.0;
            if (!StoreSample(4, SamplePosition(y0, y1, j, ny, logY)) || !RunUpToHere() ||
                !EvaluateRealArgument(8, z)) {
                return false;
            }
            grid.get()[i][j] = z;
        }
    }

    // The lines are found here, where a stop ends the work, and the plot
    // window draws only them at every repaint; a map of more lines than it
    // can draw at once is refused. One level is the level z0 alone: a step
    // of (z1 - z0) / 0 would make it z0 + 0 * infinity, which is not a
    // number, and nothing would be drawn.
    const ContourLevels levels{nz, logZ, z0, nz > 1 ? (z1 - z0) / (nz - 1) : 0.0, z1};
    double pieces = 0.0;
    ContourCrossings crossings;
    if (!FindContourCrossings(grid.get(), nx, ny, levels, MostContourPieces, pieces, crossings)) return false;
    if (pieces > MostContourPieces) {
        ReportLineError(ScriptFormat("Line %d: Too many contour line pieces (%.0f) in %s\r\n", lineNumber, pieces,
                                     text.c_str()));
        return false;
    }
    // The list, no longer than the limit above, counts like any other storage.
    RequireStorage(pieces, ContourPieceBytes);

    CContourResult& result = owner->ContourForPlotPass();
    result.nx = nx;
    result.ny = ny;
    result.logX = logX ? 1 : 0;
    result.logY = logY ? 1 : 0;
    result.logZ = logZ ? 1 : 0;
    result.nz = nz;
    result.z0 = z0;
    result.dz = levels.step;
    result.z1 = z1;
    result.x0 = x0;
    result.x1 = x1;
    result.y0 = y0;
    result.y1 = y1;
    result.grid = grid.release();
    result.crossings = std::move(crossings);
    result.xName = arguments[0].Text;
    result.yName = arguments[4].Text;
    result.functionText = arguments[8].Text;
    return true;
}

// INTEG and SOLVE end at once when their first run-up fails: the failing
// statement has reported itself (or a stop was requested), and going on
// would only report the same error again at the first sample.

bool CStatement::ExecuteInteg()
{
    const size_t count = arguments.size();
    if (count != 5 && count != 6) return ReportArgumentCount();
    if (!RunUpToHere()) return false;

    double a = 0.0;
    double b = 0.0;
    int32_t n = 0;
    if (!EvaluateRealArgument(2, a) || !EvaluateRealArgument(3, b) || !EvaluateIntegerArgument(4, n)) return false;
    if (n < 3) {
        ReportLineError(ScriptFormat("Line %d: Inadmissible number of steps (%d) in %s\r\n", lineNumber, n,
                                     text.c_str()));
        return false;
    }
    if (n % 2 == 0) ++n;  // Simpson's rule needs an odd number of points

    const double h = SimpsonStep(a, b, n);
    SimpsonSum sum(n, h);
    for (int32_t i = 0; i < n; ++i) {
        double f = 0.0;
        if (!StoreSample(0, SimpsonNode(a, b, h, i, n)) || !RunUpToHere() || !EvaluateRealArgument(1, f))
            return false;
        sum.Add(i, f);
    }
    const double integral = sum.Integral();

    if (count == 5) {
        PrintOutput(ScriptFormat("Integral of %s is %s\r\n", arguments[1].Text.c_str(),
                                 FormatNumber(IntegralFormat(integral), integral).c_str()));
        return true;
    }
    return StoreSample(5, integral);
}

bool CStatement::ExecuteSolve()
{
    if (arguments.size() != 5) return ReportArgumentCount();
    if (!RunUpToHere()) return false;

    double a = 0.0;
    double b = 0.0;
    if (!EvaluateRealArgument(2, a) || !EvaluateRealArgument(3, b)) return false;
    double fa = 0.0;
    double fb = 0.0;
    if (!StoreSample(0, a) || !RunUpToHere() || !EvaluateRealArgument(1, fa)) return false;
    if (!StoreSample(0, b) || !RunUpToHere() || !EvaluateRealArgument(1, fb)) return false;
    // An end where f is not a number brackets nothing: the sign test alone
    // would let it through, as no comparison with a NaN is true.
    if ((fa < 0.0 && fb < 0.0) || (fa > 0.0 && fb > 0.0) || std::isnan(fa) || std::isnan(fb)) {
        ReportLineError(ScriptFormat("Line %d: Inappropriate Solution Interval in %s\r\n", lineNumber, text.c_str()));
        return false;
    }

    // Bisection with f not greater at lo than at hi; fLo and fHi are f at
    // the ends, and zeroMidpoint tells that lo is a midpoint where f is
    // exactly 0.
    double lo = a, hi = b, fLo = fa, fHi = fb;
    if (fa > fb) {
        std::swap(lo, hi);
        std::swap(fLo, fHi);
    }
    bool zeroMidpoint = false;
    double middle = 0.0;
    const auto halve = [&]() {
        middle = Midpoint(lo, hi);
        double f = 0.0;
        if (!StoreSample(0, middle) || !RunUpToHere() || !EvaluateRealArgument(1, f)) return false;
        // Taken as "not above 0", a NaN would steer the bisection away from
        // the root to wherever the function is defined.
        if (std::isnan(f)) return ReportNotANumberAt(middle);
        if (f > 0.0) {
            hi = middle;
            fHi = f;
        } else {
            lo = middle;
            fLo = f;
            zeroMidpoint = f == 0.0;
        }
        return true;
    };
    for (int step = 0; step < PlainHalvings; ++step)
        if (!halve()) return false;
    if (KnownToTwelveDigits(lo, hi, middle)) return StoreSample(4, middle);
    // A bracket still wider than the root's twelfth significant digit (0 ..
    // 1e20 after 50 halvings is 88817.8 wide) is halved on until its ends
    // are neighbouring doubles: the root to the precision of a double. A
    // midpoint where f is exactly 0 is the root itself, and ends the
    // halving: for X over -1 .. 1 the first midpoint is 0, from which
    // halving on walked down to the smallest double, 4.9e-324, in more than
    // a thousand run-ups.
    for (int step = PlainHalvings;
         !zeroMidpoint && step < MostHalvings && StrictlyBetween(Midpoint(lo, hi), lo, hi); ++step)
        if (!halve()) return false;
    // Of neighbouring ends, one where f is exactly 0 is the root, not the
    // last midpoint beside it (5 + 8.9e-16 for ATAN(X - 5)). The sample
    // variable ends on the root, as after 50 halvings.
    const double root = fLo == 0.0 ? lo : (fHi == 0.0 ? hi : middle);
    return StoreSample(0, root) && StoreSample(4, root);
}
