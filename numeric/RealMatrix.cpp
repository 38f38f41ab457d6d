#include "numeric/RealMatrix.h"

#include <cmath>
#include <cstring>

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

RealMatrix MultiplyRealReal(RealMatrix left, RealMatrix right, int32_t rows, int32_t inner,
                            int32_t cols)
{
    RealMatrix c = NewRealMatrix(rows, cols);
    for (int32_t i = 0; i < rows; i++) {
        double* ci = c[i];
        double* li = left[i];
        for (int32_t j = 0; j < cols; j++) {
            double s = 0.0;
            for (int32_t k = 0; k < inner; k++)
                s += li[k] * right[k][j];
            ci[j] = s;
        }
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

double MaxColumnNorm(RealMatrix a, int32_t rows, int32_t cols)
{
    double largest = 0.0;
    for (int32_t j = 0; j < cols; j++) {
        double sum = 0.0;
        for (int32_t i = 0; i < rows; i++)
            sum += a[i][j] * a[i][j];
        double norm = std::sqrt(sum);
        if (norm > largest)
            largest = norm;
    }
    return largest;
}

double IntPow(double x, int32_t n)
{
    return std::pow(x, static_cast<double>(n));
}
