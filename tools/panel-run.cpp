// panel-run: the instrument panel from the console.
//
//   panel-run eval [--complex|--real|--logical] EXPR [NAME=VALUE ...]
//       Compiles EXPR over the named variables (VALUE is RE or RE,IM; a
//       logical variable is RE truncated toward zero, which an int must
//       hold) and evaluates it in the given kind (complex by default).
//       Prints "RE IM" (complex), the real, or 0/1 (logical), each real
//       with %.17g; or the evaluator's message exactly, with exit status 1.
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
// or file errors and refused recordings.
#include "panel/MeterEquation.h"
#include "panel/PanelNumbers.h"
#include "panel/InstrumentPanel.h"
#include "panel/MeterDisplay.h"
#include "panel/Multimeter.h"
#include "panel/PanelStartOptions.h"
#include "panel/PhasorEstimator.h"
#include "panel/RecordedSamples.h"
#include "forms/CxPlot.h"
#include "forms/DrawBox.h"
#include "forms/TextBox.h"
#include "platform/Services.h"
#include "script/WholeFile.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The short usage of all three subcommands; Usage prints it to standard error, while "--help" or
// "-h" as the first argument prints it to standard output with status 0.
const char kUsage[] =
    "usage: panel-run eval [--complex|--real|--logical] EXPR [NAME=VALUE ...]\n"
    "       panel-run estimate T F K < lines of \"x c s\"\n"
    "       panel-run run [options] FORM.DFE SAMPLES   (panel-run run --help)\n";

// The first part of the run help; RunHelp puts the options shared with other panel tools
// (kPanelStartOptionsHelp) between it and kRunHelpTail, so the shared options are described in one
// place.
const char kRunHelpHead[] =
    "usage: panel-run run [options] FORM.DFE SAMPLES\n"
    "Loads the panel form without a window, binds its variables, starts the\n"
    "estimators and feeds the recorded samples two at a time.\n"
    "SAMPLES, a text file: blank lines and lines starting with '#' (after\n"
    "blanks, tabs or commas, if any) are skipped; a line with any other byte\n"
    "before its '#' is no comment. The first other line names the columns,\n"
    "the following lines hold one sample of every column each, one sample\n"
    "period apart. Fields are separated by blanks, tabs or commas; numbers\n"
    "are written with a point. A UTF-8 byte-order mark that starts the file\n"
    "is skipped.\n"
    "  - Every column names a variable that the form's variable list declares\n"
    "    (letter case aside), no two columns the same one, and every variable\n"
    "    the gauges use has a column.\n"
    "    The names are UTF-8 text, read whole; the line naming them holds no\n"
    "    character that shows nothing (a control or format character, a line\n"
    "    or paragraph separator) but tabs (and the CR of a CR LF line end).\n"
    "  - Every sample line has as many values as there are columns and holds\n"
    "    nothing but numbers, blanks, tabs and commas (and the CR of a CR LF\n"
    "    line end).\n"
    "  - Every value is a finite number at most 1e301 in size (larger ones\n"
    "    would overflow the phasor estimator).\n"
    "  - At least two samples follow: each step takes two; an odd last one is\n"
    "    left over.\n"
    "  - No line is longer than 64 MiB, and the samples fit in memory.\n"
    "A recording that breaks any of these is refused before the run starts,\n"
    "with a message naming the column, the variable or the line.\n"
    "Frequency: once every B + 1 steps, B = 80 * the form's sample cycles (a\n"
    "form whose sample cycles are 0 or less counts as 1: B = 80), each\n"
    "variable's frequency becomes f0 + d / (2 pi t): d is the drift of its\n"
    "phasor's angle since the last estimate (taken within -pi..pi), t the\n"
    "time between the two estimates, B + 1 steps of two samples: 2 (B + 1)\n"
    "sample periods. With sample cycles 2 (B = 160) and samples 1/4800 s\n"
    "apart, a steady drift of 0.1 rad between two estimates reads\n"
    "f0 + 0.1 / (2 pi * 322/4800) = f0 + 0.23725 Hz; taking t as 2 B sample\n"
    "periods (320/4800 s) would read f0 + 0.23873 Hz, 161/160 of the true\n"
    "deviation. Until a variable's first estimate its frequency is f0.\n"
    "Options:\n";

// After the options that say how the recording is read (kPanelStartOptionsHelp).
const char kRunHelpTail[] =
    "  --evaluate-every N      evaluate the gauges every N steps (1)\n"
    "  --print-every N         print the state every N steps (0: at the end only)\n"
    "A start refused for an option out of range prints 'start refused: ' and\n"
    "which option and why.\n"
    "Output, per print: 'step N time T', then per gauge\n"
    "  gauge I \"TYPE\" value V shown \"TEXT\"         (numeric display, status)\n"
    "  gauge I \"TYPE\" value V indicator P          (meters)\n"
    "  gauge I \"TYPE\" phasors RE,IM ...             (phasor plot)\n"
    "  gauge I \"TYPE\" curves C points N last Y ... (trace plot; 'no data')\n"
    "and per bound variable\n"
    "  variable NAME phasor RE IM frequency F\n"
    "Message boxes are printed as 'message: TEXT' lines.\n"
    "Exit status: 0 done, 1 binding or starting refused, 2 usage or file\n"
    "errors or a recording refused.\n";

// Printed to standard output for "run --help" and to standard error when the run options cannot be
// parsed.
std::string RunHelp()
{
    return std::string(kRunHelpHead) + kPanelStartOptionsHelp + kRunHelpTail;
}

// Returns the usage exit status 2, so callers can end with "return Usage();".
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// One NAME=VALUE argument of eval, held in every form the three evaluation kinds read.
struct NamedValue {
    std::string name;
    double re = 0.0;
    double im = 0.0;
    int32_t logical = 0;  // re truncated toward zero, when an int holds that
};

// Whether an int holds v truncated toward zero (false for NaN). Converting a
// double outside that range is undefined, so every conversion to int here is
// checked with this first.
bool TruncatesToInt(double v)
{
    // INT_MIN - 1.0 and INT_MAX + 1.0 are exact doubles, and the strict comparisons keep just the
    // values whose truncation lands in INT_MIN..INT_MAX: -2147483648.9 passes (it truncates to
    // INT_MIN), 2147483648.0 does not. NaN fails both comparisons.
    return v > INT_MIN - 1.0 && v < INT_MAX + 1.0;
}

// A whole number an int holds.
bool IsWholeInt(double v)
{
    // For example 3.0 passes, while 3.5 (not whole) and 1e10 (beyond the int range) fail.
    return TruncatesToInt(v) && v == std::trunc(v);
}

// Splits at the first '=' (an empty name is refused), then splits the value at its first comma:
// "a=1,2" gives re 1 and im 2, while "a=1" gives re 1 and resets im to 0.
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

// argv[1] is "eval". A kind flag is recognised only directly after it, so a later "--real" is
// taken as EXPR or as a NAME=VALUE argument.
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
    // Without an EXPR there is nothing to compile.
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
        // Only the logical kind reads the logical values.
        if (TruncatesToInt(v.re)) {
            // The cast is defined because TruncatesToInt has just held; for the complex and real
            // kinds an out-of-range value keeps logical at 0, which they do not read.
            v.logical = static_cast<int32_t>(v.re);
        } else if (kind == MeterKind::Logical) {
            std::fprintf(stderr, "panel-run: a logical value beyond the int range: %s\n", argv[next]);
            return 2;
        }
        values.push_back(v);
    }

    CMeterEquation equation;
    std::vector<std::string> names;
    for (const NamedValue& v : values)
        names.push_back(v.name);
    // Names are bound before the values are stored and before compiling, and the value arrays are
    // filled by the same index i, so the variable at position i of the arguments gets the values
    // of argument i.
    equation.BindVariables(names);
    for (std::size_t i = 0; i < values.size(); ++i) {
        equation.complexValues[i] = {values[i].re, values[i].im};
        // Every value goes into all three arrays, so the expression sees it whichever kind is
        // evaluated.
        equation.realValues[i] = values[i].re;
        equation.logicalValues[i] = values[i].logical;
    }
    // A failed compile and a failed evaluation both reach the !ok branch, which prints the
    // evaluator's error text.
    bool ok = equation.Compile(expression);
    if (ok) {
        switch (kind) {
        case MeterKind::Complex: {
            MeterComplex z;
            // The assignment inside the condition makes ok false when the evaluation fails, so
            // nothing is printed and the error text follows.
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
        // fwrite sends errorText byte for byte with no newline added, so the message reaches
        // standard output exactly, '%' signs included.
        std::fwrite(equation.errorText.data(), 1, equation.errorText.size(), stdout);
        return 1;
    }
    return 0;
}

int Estimate(int argc, char** argv)
{
    // Five arguments: the program, "estimate", T, F and K.
    if (argc != 5)
        return Usage();
    double period = 0.0, frequency = 0.0, cycles = 0.0;
    // K must be whole and within the int range before the static_cast below, which would otherwise
    // be undefined.
    if (!ParsePanelNumber(argv[2], period) || !ParsePanelNumber(argv[3], frequency) ||
        !ParsePanelNumber(argv[4], cycles) || !IsWholeInt(cycles)) {
        std::fputs("panel-run: T and F must be numbers, K a whole number\n", stderr);
        return 2;
    }
    PhasorEstimator estimator;
    // Init refuses the combination of period, frequency and cycles; the message gives the window
    // sizes it accepts.
    if (!estimator.Init(period, frequency, static_cast<int>(cycles))) {
        std::fputs("panel-run: the estimator refuses this window (needs 14 to 2^20 samples)\n", stderr);
        return 1;
    }
    // Three numbers take far less than a line may hold: a longer line (a
    // file without line ends) is refused before it fills the memory.
    constexpr std::size_t longestLine = std::size_t{1} << 20;
    std::string line;
    int lineNumber = 0;
    // lineNumber counts every line read, blank ones too, so each message names the line of the
    // input as it stands.
    for (LineRead read; (read = ReadLineWithin(std::cin, line, longestLine)) != LineRead::End;) {
        ++lineNumber;
        if (read == LineRead::TooLong) {
            std::fprintf(stderr, "panel-run: line %d is not \"x c s\"\n", lineNumber);
            return 2;
        }
        // ByteOutsideNumbers returns a message naming the offending byte, or an empty string when
        // the line holds only number text and separators.
        const std::string damage = ByteOutsideNumbers(line);
        if (!damage.empty()) {
            std::fprintf(stderr, "panel-run: line %d: %s\n", lineNumber, damage.c_str());
            return 2;
        }
        const std::vector<std::string> fields = SplitPanelFields(line);
        // A line without fields, such as a blank one, is skipped and prints nothing.
        if (fields.empty())
            continue;
        double x = 0.0, c = 0.0, s = 0.0;
        // A line must hold exactly three numbers: the sample x and the c and s values passed with
        // it.
        if (fields.size() != 3 || !ParsePanelNumber(fields[0], x) || !ParsePanelNumber(fields[1], c) ||
            !ParsePanelNumber(fields[2], s)) {
            std::fprintf(stderr, "panel-run: line %d is not \"x c s\"\n", lineNumber);
            return 2;
        }
        estimator.Update(x, c, s);
        const std::complex<double> phasor = estimator.GetPhasor();
        // One output line follows each input line, with the phasor and mean as they stand after
        // that update.
        std::printf("%.17g %.17g %.17g\n", phasor.real(), phasor.imag(), estimator.GetMean());
    }
    return 0;
}

// By default the gauges are evaluated after every step and the state is printed only at the end.
struct RunOptions {
    PanelStartOptions start;
    int evaluateEvery = 1;
    int printEvery = 0;
    std::string formPath;
    std::string samplesPath;
};

// Messages with their CR LF line ends made plain.
std::string PlainText(std::string text)
{
    // For example "a\r\nb" becomes "a b", so a message takes one output line.
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c == '\n' ? ' ' : c;
    return out;
}

void PrintGauge(const CxMultimeter& g)
{
    // Prints one line per gauge; which fields follow depends on the display type, and each part
    // the gauge may lack (text box, plot, draw box) is checked before it is read.
    std::printf("gauge %d \"%s\"", g.index, g.GetDisplayTypeName().c_str());
    switch (static_cast<MeterDisplayType>(g.displayType)) {
    case MeterDisplayType::Numeric:
    case MeterDisplayType::Status:
        // A gauge without a text box shows an empty text.
        std::printf(" value %.17g shown \"%s\"", g.GetValue(), g.textBox ? g.textBox->text.c_str() : "");
        // Only the status display adds its text box's background colour, as six hex digits.
        if (g.displayType == static_cast<int>(MeterDisplayType::Status) && g.textBox)
            std::printf(" colour 0x%06X", static_cast<unsigned>(g.textBox->backgroundColour));
        break;
    case MeterDisplayType::PhasorPlot:
        std::printf(" phasors");
        for (const auto& z : g.complexResults)
            std::printf(" %.17g,%.17g", z.real(), z.imag());
        break;
    case MeterDisplayType::TimePlot:
        // No plot, or a plot without curves, prints "no data" in place of counts.
        if (!g.plot || g.plot->curveCount == 0) {
            std::printf(" no data");
            break;
        }
        // The point count is taken from the first curve only.
        std::printf(" curves %d points %d last", g.plot->curveCount, g.plot->curves[0].pointCount);
        for (int i = 0; i < g.plot->curveCount; ++i)
            std::printf(" %.17g", g.plot->curves[i].y.empty() ? 0.0 : g.plot->curves[i].y.back());
        break;
    // Every other display type counts as a meter; without a draw box only the gauge's index and
    // type name are printed.
    default:
        if (g.drawBox)
            std::printf(" value %.17g indicator %.17g", g.GetValue(), g.drawBox->value);
        break;
    }
    std::printf("\n");
}

void PrintState(const InstrumentPanel& panel, const SampleFeeder& feeder)
{
    // One "step" line, then every gauge, then every bound variable; the variable's value field is
    // what is printed as its frequency.
    std::printf("step %d time %.17g\n", feeder.StepsDone(), feeder.Time());
    for (const CxMultimeter* gauge : panel.Gauges())
        PrintGauge(*gauge);
    for (const RelayVariable& v : panel.variables.variables)
        std::printf("variable %s phasor %.17g %.17g frequency %.17g\n", v.name.c_str(), v.phasor.real(),
                    v.phasor.imag(), v.value);
}

// Reads argv[2] onward. Shared start options are tried first; --evaluate-every and --print-every
// each take a count; any other argument beginning with "--" is refused. The rest are files, the
// form first and the recording second, so a lone "-" counts as a file.
bool ParseRunOptions(int argc, char** argv, RunOptions& o)
{
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const OptionRead read = ReadPanelStartOption(argc, argv, i, o.start);
        if (read == OptionRead::Refused)
            return false;
        if (read == OptionRead::Read)
            continue;
        if (a == "--evaluate-every" || a == "--print-every") {
            // A missing count, or one ParseCount refuses, fails the whole parse.
            if (++i == argc || !ParseCount(argv[i], a == "--evaluate-every" ? o.evaluateEvery : o.printEvery))
                return false;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return false;
        } else {
            files.push_back(a);
        }
    }
    // Exactly two file arguments are needed, no more and no fewer.
    if (files.size() != 2)
        return false;
    o.formPath = files[0];
    o.samplesPath = files[1];
    return true;
}

int Run(int argc, char** argv)
{
    // "--help" anywhere after "run" wins over every other argument, even malformed ones, and exits
    // with 0.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(RunHelp().c_str(), stdout);
            return 0;
        }
    }
    RunOptions o;
    if (!ParseRunOptions(argc, argv, o)) {
        std::fputs(RunHelp().c_str(), stderr);
        return 2;
    }
    // Every message box is printed as a "message:" line and answered OK at once, so messages
    // become part of the output a test compares.
    Services().messageBox = [](const std::string& text, const std::string&, MessageBoxKind) {
        std::printf("message: %s\n", PlainText(text).c_str());
        return IDOK;
    };
    InstrumentPanel panel;
    RecordedSamples samples;
    // Binding and start refusals go to standard output, as part of the run's printed result; an
    // unreadable form and a refused recording go to standard error. ExitStatus gives the status
    // that matches the step.
    const PanelStart start = StartRecordedPanel(panel, samples, o.start, o.formPath, o.samplesPath);
    switch (start.step) {
    case PanelStartStep::Started:
        break;
    case PanelStartStep::FormUnreadable:
        std::fprintf(stderr, "panel-run: cannot load the form %s\n", o.formPath.c_str());
        break;
    case PanelStartStep::BindingRefused:
        std::printf("binding refused\n");
        break;
    case PanelStartStep::RecordingRefused:
        std::fprintf(stderr, "panel-run: %s\n", start.why.c_str());
        break;
    case PanelStartStep::StartRefused:
        std::printf("start refused: %s\n", start.why.c_str());
        break;
    }
    if (start.step != PanelStartStep::Started)
        return start.ExitStatus();
    SampleFeeder feeder(panel, samples);
    while (feeder.Step()) {
        // With evaluateEvery 3 the gauges are evaluated after steps 3, 6, 9, and so on; a count of
        // 0 or less never evaluates inside the loop.
        if (o.evaluateEvery > 0 && feeder.StepsDone() % o.evaluateEvery == 0)
            panel.EvaluateMeters();
        if (o.printEvery > 0 && feeder.StepsDone() % o.printEvery == 0)
            PrintState(panel, feeder);
    }
    // The final evaluation and print happen unless the last step has just printed: with printEvery
    // 5 and 12 steps the prints come at 5, 10 and 12, while with 10 steps there is none after step
    // 10. With printEvery 0 only this one print is made.
    if (o.printEvery == 0 || feeder.StepsDone() % o.printEvery != 0) {
        panel.EvaluateMeters();
        PrintState(panel, feeder);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // argv[1] picks the subcommand; each one reads its own arguments from argv[2] on.
    if (argc < 2)
        return Usage();
    const std::string mode = argv[1];
    if (mode == "eval")
        return Eval(argc, argv);
    if (mode == "estimate")
        return Estimate(argc, argv);
    if (mode == "run")
        return Run(argc, argv);
    if (mode == "--help" || mode == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An unknown subcommand prints the usage and exits with status 2.
    return Usage();
}
