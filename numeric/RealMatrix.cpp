#include "numeric/RealMatrix.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"

RealMatrix CopyRealMatrix(int32_t rows, int32_t cols, RealMatrix a)
{
    RealMatrix c = NewRealMatrix(rows, cols);
    if (cols > 0)
        for (int32_t i = 0; i < rows; i++)
            std::memcpy(c[i], a[i], static_cast<size_t>(cols) * sizeof(double));
    return c;
}

RealMatrix TransposeRealCopy(int32_t rows, int32_t cols, RealMatrix a)
{
    RealMatrix t = NewRealMatrix(cols, rows);
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            t[j][i] = a[i][j];
    return t;
}

void TransposeRealMatrix(RealMatrix* handle, int32_t* rows, int32_t* cols)
{
    RealMatrix t = TransposeRealCopy(*rows, *cols, *handle);
    DeleteRealMatrix(*handle);
    *handle = t;
    int32_t r = *rows;
    *rows = *cols;
    *cols = r;
}

int AddRealMatrix(RealMatrix a, RealMatrix b, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            a[i][j] += b[i][j];
    return 1;
}

int SubtractRealMatrix(RealMatrix a, RealMatrix b, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            a[i][j] -= b[i][j];
    return 1;
}

namespace {

// Two doubles side by side: one SSE register. Arithmetic on it is element
// by element, each result rounded exactly as the scalar operation rounds.
typedef double Pair __attribute__((vector_size(16)));

constexpr int32_t TileRows = 4;
constexpr int32_t TileCols = 4;

Pair LoadPair(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StorePair(double* p, Pair v)
{
    std::memcpy(p, &v, sizeof v);
}

// Element (i, j) of the product summed the plain way.
double DotProduct(RealMatrix left, RealMatrix right, int32_t i, int32_t j, int32_t inner)
{
    const double* li = left[i];
    double s = 0.0;
    for (int32_t k = 0; k < inner; k++)
        s += li[k] * right[k][j];
    return s;
}

// Rows i..i+3, columns j..j+3 of the product, from columns j..j+3 of the
// right operand packed row after row (panel[4k + c] = right[k][j + c]). The
// sixteen sums stay in registers while k runs over the whole inner
// dimension, so each is formed exactly as DotProduct forms it: starting
// from 0.0 and adding the products in increasing k.
void MultiplyTile(RealMatrix left, int32_t i, const double* panel, int32_t inner, double** c,
                  int32_t j)
{
    const double* a0 = left[i];
    const double* a1 = left[i + 1];
    const double* a2 = left[i + 2];
    const double* a3 = left[i + 3];
    Pair s00 = {0.0, 0.0}, s01 = {0.0, 0.0}, s10 = {0.0, 0.0}, s11 = {0.0, 0.0};
    Pair s20 = {0.0, 0.0}, s21 = {0.0, 0.0}, s30 = {0.0, 0.0}, s31 = {0.0, 0.0};
    for (int32_t k = 0; k < inner; k++) {
        const Pair b0 = LoadPair(panel + TileCols * k);
        const Pair b1 = LoadPair(panel + TileCols * k + 2);
        const Pair x0 = {a0[k], a0[k]};
        const Pair x1 = {a1[k], a1[k]};
        const Pair x2 = {a2[k], a2[k]};
        const Pair x3 = {a3[k], a3[k]};
        s00 += x0 * b0;
        s01 += x0 * b1;
        s10 += x1 * b0;
        s11 += x1 * b1;
        s20 += x2 * b0;
        s21 += x2 * b1;
        s30 += x3 * b0;
        s31 += x3 * b1;
    }
    StorePair(c[i] + j, s00);
    StorePair(c[i] + j + 2, s01);
    StorePair(c[i + 1] + j, s10);
    StorePair(c[i + 1] + j + 2, s11);
    StorePair(c[i + 2] + j, s20);
    StorePair(c[i + 2] + j + 2, s21);
    StorePair(c[i + 3] + j, s30);
    StorePair(c[i + 3] + j + 2, s31);
}

}  // namespace

RealMatrix MultiplyRealReal(RealMatrix left, RealMatrix right, int32_t rows, int32_t inner,
                            int32_t cols)
{
    RealMatrix c = NewRealMatrix(rows, cols);
    const int32_t tiledRows = rows - rows % TileRows;
    const int32_t tiledCols = cols - cols % TileCols;
    // Four columns of the right operand at a time, packed so that the tiles
    // read them in order; the panel is reused by every block of rows.
    std::vector<double> panel(static_cast<size_t>(inner) * TileCols);
    for (int32_t j = 0; j < tiledCols && !StopRequested(); j += TileCols) {
        for (int32_t k = 0; k < inner; k++)
            std::memcpy(&panel[static_cast<size_t>(k) * TileCols], right[k] + j, sizeof(double) * TileCols);
        for (int32_t i = 0; i < tiledRows; i += TileRows)
            MultiplyTile(left, i, panel.data(), inner, c, j);
    }
    // The rows and columns left over by the tiles.
    for (int32_t i = 0; i < rows && !StopRequested(); i++) {
        const int32_t firstColumn = i < tiledRows ? tiledCols : 0;
        for (int32_t j = firstColumn; j < cols; j++)
            c[i][j] = DotProduct(left, right, i, j, inner);
    }
    return c;
}

void ScaleRealMatrix(RealMatrix a, double x, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            a[i][j] = x * a[i][j];
}

int NegateRealMatrix(RealMatrix a, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            a[i][j] = -a[i][j];
    return 1;
}

namespace {

// The squares of entries near 1e154 overflow and those of entries near
// 1e-154 vanish, so a column whose largest entry lies outside the safe range
// is summed scaled by a power of two, as hypot does for one pair, and its
// norm scaled back. Powers of two change no digit: a column inside the range
// gets exactly the sum it always had.
double ColumnNorm(RealMatrix a, int32_t rows, int32_t j)
{
    double largest = 0.0;
    for (int32_t i = 0; i < rows; i++)
        largest = std::fmax(largest, std::fabs(a[i][j]));
    const int e = SafeScaleExponent(largest);
    double sum = 0.0;
    for (int32_t i = 0; i < rows; i++) {
        const double x = std::ldexp(a[i][j], e);
        sum += x * x;
    }
    return std::ldexp(std::sqrt(sum), -e);
}

}  // namespace

double MaxColumnNorm(RealMatrix a, int32_t rows, int32_t cols)
{
    double largest = 0.0;
    for (int32_t j = 0; j < cols; j++) {
        double norm = ColumnNorm(a, rows, j);
        if (norm > largest)
            largest = norm;
    }
    return largest;
}

double IntPow(double x, int32_t n)
{
    return std::pow(x, static_cast<double>(n));
}
