// panel-run: the instrument panel from the console.
//
//   panel-run eval [--complex|--real|--logical] EXPR [NAME=VALUE ...]
//       Compiles EXPR over the named variables (VALUE is RE or RE,IM) and
//       evaluates it in the given kind (complex by default). Prints "RE IM"
//       (complex), the real, or 0/1 (logical), each real with %.17g; or the
//       evaluator's message exactly, with exit status 1.
//   panel-run estimate T F K
//       One phasor estimator for sample period T s, frequency F Hz, K
//       cycles. Reads lines "x c s" from standard input and prints
//       "RE IM MEAN" after each.
//   panel-run run [options] FORM.DFE SAMPLES
//       Loads the panel form without a window, binds, starts, feeds the
//       recorded samples step by step and prints what the gauges show (see
//       --help).
//
// Exit status: 0 done, 1 refused (evaluation, binding or starting), 2 usage
// or file errors.
#include "panel/MeterEquation.h"
#include "panel/PanelNumbers.h"
#include "panel/PhasorEstimator.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: panel-run eval [--complex|--real|--logical] EXPR [NAME=VALUE ...]\n"
    "       panel-run estimate T F K < lines of \"x c s\"\n"
    "       panel-run run [options] FORM.DFE SAMPLES   (panel-run run --help)\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

struct NamedValue {
    std::string name;
    double re = 0.0;
    double im = 0.0;
};

bool ParseNamedValue(const std::string& argument, NamedValue& out)
{
    const std::size_t eq = argument.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    out.name = argument.substr(0, eq);
    const std::string value = argument.substr(eq + 1);
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) {
        out.im = 0.0;
        return ParsePanelNumber(value, out.re);
    }
    return ParsePanelNumber(value.substr(0, comma), out.re) && ParsePanelNumber(value.substr(comma + 1), out.im);
}

int Eval(int argc, char** argv)
{
    int next = 2;
    MeterKind kind = MeterKind::Complex;
    if (next < argc) {
        const std::string flag = argv[next];
        if (flag == "--complex" || flag == "--real" || flag == "--logical") {
            kind = flag == "--real" ? MeterKind::Real : flag == "--logical" ? MeterKind::Logical : MeterKind::Complex;
            ++next;
        }
    }
    if (next >= argc)
        return Usage();
    const std::string expression = argv[next++];
    std::vector<NamedValue> values;
    for (; next < argc; ++next) {
        NamedValue v;
        if (!ParseNamedValue(argv[next], v)) {
            std::fprintf(stderr, "panel-run: not NAME=RE or NAME=RE,IM: %s\n", argv[next]);
            return 2;
        }
        values.push_back(v);
    }

    CMeterEquation equation;
    std::vector<std::string> names;
    for (const NamedValue& v : values)
        names.push_back(v.name);
    equation.BindVariables(names);
    for (std::size_t i = 0; i < values.size(); ++i) {
        equation.complexValues[i] = {values[i].re, values[i].im};
        equation.realValues[i] = values[i].re;
        equation.logicalValues[i] = static_cast<int32_t>(values[i].re);
    }
    bool ok = equation.Compile(expression);
    if (ok) {
        switch (kind) {
        case MeterKind::Complex: {
            MeterComplex z;
            if ((ok = equation.EvaluateComplex(z)))
                std::printf("%.17g %.17g\n", z.real(), z.imag());
            break;
        }
        case MeterKind::Real: {
            double x = 0.0;
            if ((ok = equation.EvaluateReal(x)))
                std::printf("%.17g\n", x);
            break;
        }
        case MeterKind::Logical: {
            int b = 0;
            if ((ok = equation.EvaluateLogical(b)))
                std::printf("%d\n", b != 0 ? 1 : 0);
            break;
        }
        }
    }
    if (!ok) {
        std::fwrite(equation.errorText.data(), 1, equation.errorText.size(), stdout);
        return 1;
    }
    return 0;
}

int Estimate(int argc, char** argv)
{
    if (argc != 5)
        return Usage();
    double period = 0.0, frequency = 0.0, cycles = 0.0;
    if (!ParsePanelNumber(argv[2], period) || !ParsePanelNumber(argv[3], frequency) ||
        !ParsePanelNumber(argv[4], cycles) || cycles != static_cast<int>(cycles)) {
        std::fputs("panel-run: T and F must be numbers, K a whole number\n", stderr);
        return 2;
    }
    PhasorEstimator estimator;
    if (!estimator.Init(period, frequency, static_cast<int>(cycles))) {
        std::fputs("panel-run: the estimator refuses this window (needs 14 to 2^20 samples)\n", stderr);
        return 1;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const std::vector<std::string> fields = SplitPanelFields(line);
        if (fields.empty())
            continue;
        double x = 0.0, c = 0.0, s = 0.0;
        if (fields.size() != 3 || !ParsePanelNumber(fields[0], x) || !ParsePanelNumber(fields[1], c) ||
            !ParsePanelNumber(fields[2], s)) {
            std::fprintf(stderr, "panel-run: line %d is not \"x c s\"\n", lineNumber);
            return 2;
        }
        estimator.Update(x, c, s);
        const std::complex<double> phasor = estimator.GetPhasor();
        std::printf("%.17g %.17g %.17g\n", phasor.real(), phasor.imag(), estimator.GetMean());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string mode = argv[1];
    if (mode == "eval")
        return Eval(argc, argv);
    if (mode == "estimate")
        return Estimate(argc, argv);
    if (mode == "--help" || mode == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return Usage();
}
