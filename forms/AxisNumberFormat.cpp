#include "forms/AxisNumberFormat.h"

#include <cmath>

#include "values/NumberText.h"

namespace {

// One row of a format table: magnitudes below `below` are printed with
// `format` after multiplying by `factor`. The last row's bound is infinite.
struct FormatRow {
    double below;
    const char* format;
    double factor;
};

constexpr double Beyond = HUGE_VAL;

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string Printed(const char* format, double value)
{
    return Trimmed(FormatNumber(format, value));
}

template <size_t N>
std::string FormatByTable(double x, const FormatRow (&rows)[N])
{
    const double a = std::fabs(x);
    for (const FormatRow& row : rows)
        if (a < row.below)
            return Printed(row.format, x * row.factor);
    // Not a number: no row applies; the last one prints it.
    return Printed(rows[N - 1].format, x * rows[N - 1].factor);
}

// The bounds below 0.1 are the single-precision values nearest the powers of
// ten, compared in double precision, so a value just at such a power falls
// on the side the single-precision bound puts it.
constexpr double F1e5 = static_cast<double>(1e-5f);
constexpr double F1e4 = static_cast<double>(1e-4f);
constexpr double F1e3 = static_cast<double>(1e-3f);
constexpr double F1e2 = static_cast<double>(1e-2f);
constexpr double F1e1 = static_cast<double>(1e-1f);

} // namespace

std::string FormatFixedNumber(double x)
{
    static const FormatRow rows[] = {
        {F1e5, "0.00", 1},       {F1e4, "%9.6f", 1}, {F1e3, "%9.5f", 1},  {F1e2, "%9.4f", 1},
        {F1e1, "%9.3f", 1},      {10, "%9.2f", 1},   {100, "%9.1f", 1},   {FixedLabelLimit, "%9.0f", 1},
        {Beyond, "%9.3e", 1},  // as on the x axis; a fixed form would not fit
    };
    return FormatByTable(x, rows);
}

std::string FormatAxisNumber(double x)
{
    if (x == 0)
        return "0.00";
    static const FormatRow rows[] = {
        {1e-4, "%.3e", 1}, {0.001, "%.7f", 1}, {0.01, "%.6f", 1},   {0.1, "%.5f", 1},      {1, "%.4f", 1},
        {10, "%.3f", 1},   {100, "%.2f", 1},   {1000, "%.1f", 1},   {100000, "%.0f", 1},   {Beyond, "%9.3e", 1},
    };
    return FormatByTable(x, rows);
}

std::string FormatReadoutNumber(double x)
{
    if (x == 0)
        return "0.00";
    static const FormatRow rows[] = {
        {1e-4, "%.4e", 1}, {0.001, "%.8f", 1}, {0.01, "%.7f", 1}, {0.1, "%.6f", 1},
        {1, "%.5f", 1},    {10, "%.4f", 1},    {100, "%.3f", 1},  {1000, "%.2f", 1},
        {10000, "%.1f", 1}, {1000000, "%.0f", 1}, {Beyond, "%.4e", 1},
    };
    return FormatByTable(x, rows);
}

std::string FormatEngineering(double x)
{
    if (x == 0)
        return "0";
    static const FormatRow rows[] = {
        {1e-12, "%.3fp", 1e12}, {1e-9, "%.0fp", 1e12}, {1e-6, "%.3fn", 1e9}, {0.001, "%.0fu", 1e6},
        {1, "%.0fm", 1000},     {1000, "%.0f", 1},     {1000000, "%.0fk", 0.001}, {1e9, "%.0fM", 1e-6},
        {Beyond, "%.0fG", 1e-9},
    };
    return FormatByTable(x, rows);
}

std::string FormatEngineeringFixed(double x)
{
    if (x == 0)
        return "0.00";
    static const FormatRow rows[] = {
        {1e-9, "%9.1fp", 1e12}, {1e-6, "%9.1fn", 1e9},  {0.001, "%9.1fu", 1e6}, {1, "%9.1fm", 1000},
        {1000, "%9.1f", 1},     {1000000, "%9.1fk", 0.001}, {1e9, "%9.1fM", 1e-6}, {1e12, "%9.1fG", 1e-9},
        {1e15, "%9.1fT", 1e-12}, {Beyond, "%9.2fP", 1e-15},
    };
    return FormatByTable(x, rows);
}
