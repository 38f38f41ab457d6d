// Console driver of the generalized eigensolver: reads a pencil (A, B), runs
// GeneralizedEigenanalysis once and prints what it returned.
//
//   qz-run [--vectors] [--index] [--keep] FILE
//
// FILE ("-" for standard input) holds the order n, then the n * n entries of
// A and the n * n entries of B row by row, separated by blanks, commas or line
// ends. --index asks for the performance index and implies --vectors; --keep
// sets the keep-copies flag. Output, one item a line: "result R"; n lines
// "ALPHA_RE ALPHA_IM BETA"; with vectors n lines, line i holding row i of the
// eigenvector matrix as n pairs "RE IM"; with the index "index PI". Numbers
// are printed with %.17g (inf, -inf, nan). Exit status 0 when the routine
// ran, whatever its result; 2 for usage or file errors.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "numeric/GeneralizedEigen.h"
#include "numeric/Matrix.h"
#include "script/WholeFile.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "qz-run: %s\n", message.c_str());
    return 2;
}

int Usage(const std::string& message)
{
    std::fprintf(stderr, "qz-run: %s\nusage: qz-run [--vectors] [--index] [--keep] FILE\n",
                 message.c_str());
    return 2;
}

// The fields of the text: runs of characters other than blanks, commas and
// line ends.
std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of(" \t\r\n,", i);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(" \t\r\n,", start);
        if (end == std::string::npos) end = text.size();
        fields.push_back(text.substr(start, end - start));
        i = end;
    }
    return fields;
}

// A whole field as a double, read the same way whatever the locale.
bool ParseNumber(const std::string& field, double* value)
{
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, *value);
    return error == std::errc() && end == last;
}

std::string Format(double x)
{
    if (std::isnan(x)) return "nan";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

bool ReadInput(const std::string& path, std::string* text)
{
    return path == "-" ? ReadWholeStream(std::cin, *text) : ReadWholeFile(path, *text);
}

}  // namespace

int main(int argc, char** argv)
{
    bool vectors = false, index = false, keep = false;
    std::string path;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--vectors") vectors = true;
        else if (arg == "--index") index = vectors = true;
        else if (arg == "--keep") keep = true;
        else if (arg.size() > 1 && arg[0] == '-') return Usage("unknown option " + arg);
        else if (!path.empty()) return Usage("more than one file given");
        else path = arg;
    }
    if (path.empty()) return Usage("no file given");
    std::string text;
    if (!ReadInput(path, &text)) return Fail("cannot read " + path);
    const std::vector<std::string> fields = Fields(text);
    double order = 0.0;
    if (fields.empty() || !ParseNumber(fields[0], &order) || order < 0 ||
        order != std::floor(order))
        return Fail("the first number must be the order n (a whole number, 0 or more)");
    // Two n x n matrices must follow; the count bounds n before anything is
    // allocated (and n * n must stay a 32-bit count).
    const size_t expected = order <= 46340 ? 2 * static_cast<size_t>(order * order) : 0;
    if (order > 46340 || fields.size() != 1 + expected)
        return Fail("expected 2 * n * n = " + Format(2 * order * order) +
                    " entries after the order, found " + std::to_string(fields.size() - 1));
    const int32_t n = static_cast<int32_t>(order);
    RealMatrix a = nullptr, b = nullptr;
    ComplexMatrix v = nullptr;
    std::vector<Complex> alpha(static_cast<size_t>(n));
    std::vector<double> beta(static_cast<size_t>(n));
    double performance = 0.0;
    try {
        a = NewRealMatrix(n, n);
        b = NewRealMatrix(n, n);
        if (vectors) v = NewComplexMatrix(n, n);
    } catch (const std::bad_alloc&) {
        DeleteRealMatrix(a);
        DeleteRealMatrix(b);
        return Fail("not enough memory for order " + std::to_string(n));
    }
    size_t f = 1;
    for (RealMatrix m : {a, b})
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j, ++f)
                if (!ParseNumber(fields[f], &m[i][j])) {
                    DeleteRealMatrix(a);
                    DeleteRealMatrix(b);
                    DeleteComplexMatrix(v);
                    return Fail("not a number: " + fields[f]);
                }
    const int32_t result = GeneralizedEigenanalysis(GeneralizedEigenProblem{
        a, b, n, static_cast<uint8_t>(keep ? 1 : 0), alpha.data(), beta.data(), v,
        index ? &performance : nullptr});
    std::printf("result %d\n", result);
    for (int32_t j = 0; j < n; ++j)
        std::printf("%s %s %s\n", Format(alpha[j].real()).c_str(), Format(alpha[j].imag()).c_str(),
                    Format(beta[j]).c_str());
    if (vectors)
        for (int32_t i = 0; i < n; ++i) {
            std::string line;
            for (int32_t j = 0; j < n; ++j)
                line += (j ? " " : "") + Format(v[i][j].real()) + " " + Format(v[i][j].imag());
            std::printf("%s\n", line.c_str());
        }
    if (index) std::printf("index %s\n", Format(performance).c_str());
    DeleteRealMatrix(a);
    DeleteRealMatrix(b);
    DeleteComplexMatrix(v);
    return 0;
}
