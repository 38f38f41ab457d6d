// The help document's examples, copied from docs/quor.md exactly as they
// stand and run through qvx-run: each runs as shown (an error only where its
// text says the run stops) and prints the values the text states. Each value
// below is checked against NumPy, SciPy, mpmath or exact arithmetic, as its
// comment says, not taken from the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/CommandOutput.h"
#include "tests/HelpCodeBlocks.h"

namespace {

const std::string driver = std::string(QUOR_BINARY_DIR) + "/tools/qvx-run";

// Runs a program as a user would type it into the editor, with the given
// qvx-run options, and returns the exit status; out receives the pane text.
int RunProgram(const std::string& program, const std::string& options, std::string& out)
{
    // Named after the process: ctest runs the tests of this file side by side.
    const std::string path = ::testing::TempDir() + "qvx-help-example-" + std::to_string(getpid()) + ".qvx";
    std::ofstream(path, std::ios::binary) << program;
    const int status = RunCommand(driver + " " + options + " " + path + " 2>/dev/null", out);
    std::remove(path.c_str());
    return status;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

struct Example {
    const char* firstLine;  // the example's first line, which names it
    const char* options;    // the settings the text names (or any, where none matters)
    int exitStatus;         // 1 where the text says the run stops with an error
    std::vector<const char*> shows;  // what the pane must show
};

const Example examples[] = {
    // Z = (0.12 + j0.38)*10, |Z| = 3.98497, arg 72.4744 degrees, R = 0.12*2^3
    // (NumPy); INV and DET of [4 1; 1 3] are [3 -1; -1 4]/11 and 11 (exact).
    {"// impedance of a line section", "--angle-mode 1 --number-format 0 --coordinate-mode 0 --decimals 4", 0,
     {"Z =  1.2000+j3.8000, ABS(Z) =  3.9850, ARG(Z) =  72.4744, G =  0.1000\r\n",
      "Matrix INV(A)\r\n 0.2727 -0.0909 \r\n-0.0909  0.3636 \r\n", "DET(A) =  11.0000\r\n", "R =  0.9600\r\n"}},
    // Samples every 5 degrees: SIN(90) = 1, SIN(180) = 0 exactly in degrees.
    {"PLOT(X, SIN(X), 0, 360, 73)", "--angle-mode 1 --plot-data", 0,
     {"#SERIES 0 X\tSIN(X) 73\n", "\n90\t1\n", "\n180\t0\n", "\n360\t0\n"}},
    // The norm of the column (3e200, 4e200) is 5e200 (exact: 3-4-5).
    {"MATRIX A", "--number-format 1 --decimals 4", 0, {"ABS(A) =  5.0000e+200\r\n"}},
    // DET(S) is 1e-50 (exact), INV(S) is 1e25 times the unit matrix.
    {"MATRIX S", "--number-format 1 --decimals 4", 1,
     {"DET(S) =   0.0000e+00\r\n", "Matrix INV(S*1E25)*1E25\r\n  1.0000e+25   0.0000e+00 \r\n  0.0000e+00   1.0000e+25 \r\n",
      "DET(S*1E25)*1E-50 =   1.0000e-50\r\n", "Line 6: INV Argument is Singular in command WRITE(INV(S))\r\n"}},
    // Eigenvalues (NumPy): G 1 and 3 (to 1e-25), B 1 +- 1e-120j, C +-1e-120j.
    {"MATRIX G", "--number-format 1 --coordinate-mode 0 --decimals 4", 0,
     {"Matrix EVAL(G)\r\n  1.0000e+00 \r\n  3.0000e+00 \r\n", "Matrix EVAL(B)\r\n  1.0000e+00 \r\n  1.0000e+00 \r\n",
      "Matrix EVAL(C)\r\n  0.0000e+00+j1.0000e-120 \r\n  0.0000e+00-j1.0000e-120 \r\n"}},
    // ((1 + j)1e-60)^2 = 2e-120j; the square root of (1 + j)1e-120 is
    // 1.0987e-60 + j4.5509e-61 (mpmath), and R*R made real leaves -A2.
    {"MATRIX M", "--number-format 1 --coordinate-mode 0 --decimals 4", 0,
     {"Matrix A*A\r\n  0.0000e+00   0.0000e+00 \r\n  0.0000e+00   0.0000e+00 \r\n",
      "Matrix R\r\n  1.0987e-60+j 4.5509e-61   0.0000e+00+j 0.0000e+00 \r\n",
      "-j1.0000e-120   0.0000e+00+j 0.0000e+00 \r\n", "Matrix S*S - A2*1E120\r\n"}},
    {"MATRIX N", "", 1, {"Line 9: Matrix SQRT failed in command R = SQRT(N)\r\n"}},
    // mpmath, the image series of the two-layer earth summed to convergence:
    // R = 34.03521 ohms, P = 63.38263 m, E = -0.00178900.
    {"D = 100.0", "--number-format 1 --decimals 4", 0,
     {"K =   5.0000e-01, R =   3.4035e+01, P =   6.3383e+01, E =  -1.7890e-03\r\n"}},
};

const Example* ExampleNamed(const std::string& firstLine)
{
    for (const Example& e : examples)
        if (firstLine == e.firstLine) return &e;
    return nullptr;
}

// A script file's layout, with "... program lines ..." in place of a
// program, is the one code block that is not a program.
bool IsFileLayout(const HelpCodeBlock& block)
{
    return block.text.find("\nPROGRAM\n") != std::string::npos;
}

TEST(HelpExamples, EveryExampleRunsAsShown)
{
    const auto blocks = HelpCodeBlocks(HelpSource());
    ASSERT_FALSE(blocks.empty());
    for (const HelpCodeBlock& block : blocks) {
        if (IsFileLayout(block)) continue;
        const Example* example = ExampleNamed(FirstLine(block.text));
        if (example == nullptr) {
            ADD_FAILURE() << "the example at line " << block.line << " of docs/quor.md has no row here";
            continue;
        }
        std::string out;
        EXPECT_EQ(RunProgram(block.text, example->options, out), example->exitStatus) << example->firstLine << "\n" << out;
        for (const char* shown : example->shows)
            EXPECT_NE(out.find(shown), std::string::npos) << example->firstLine << ": " << shown << "\nin\n" << out;
    }
}

// Statements the text quotes with what they print: the text must say it in
// these words, and the program must print it.
struct Quoted {
    const char* says;     // the words of docs/quor.md, line ends as blanks
    const char* program;  // the quoted statement, run as the only line, or a program showing it
    const char* options;
    const char* prints;
    int exitStatus = 0;  // 1 where the text says the run stops with an error
};

const Quoted quoted[] = {
    // A byte that is not UTF-8 opens as its Windows-1252 character (0x80 is
    // the euro sign, 0xE9 e acute; 0x81 is unassigned there and opens as
    // the control character U+0081) and is named as that character.
    {"the byte 0x80 gives `Invalid Character \"€\" (U+20AC)`", "X = 1\x80", "",
     "Line 1: Invalid Character \"€\" (U+20AC) in command X = 1€\r\n", 1},
    {"0xE9 `Invalid Character \"é\" (U+00E9)`", "X = 1\xE9", "",
     "Line 1: Invalid Character \"é\" (U+00E9) in command X = 1é\r\n", 1},
    {"the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) open as the control "
     "characters of the same codes, which show nothing: `Invalid Character (U+0081)`",
     "X = 1\x81", "", "Line 1: Invalid Character (U+0081) in command X = 1<U+0081>\r\n", 1},
    // LOG(0) is -inf, and 0 times -inf is not a number.
    {"`INTEG(X, LOG(X), 0, 1, 101)` prints -inf", "INTEG(X, LOG(X), 0, 1, 101)", "",
     "Integral of LOG(X) is -inf\r\n"},
    {"`INTEG(X, X*LOG(X), 0, 1, 101)` -nan", "INTEG(X, X*LOG(X), 0, 1, 101)", "",
     "Integral of X*LOG(X) is -nan\r\n"},
    // Simpson's rule on 101 points, in mpmath at 40 digits: -0.24999230,
    // -1.06831609 and -0.99996919.
    {"`INTEG(X, X*LOG(X), 1E-300, 1, 101)` prints -0.249992", "INTEG(X, X*LOG(X), 1E-300, 1, 101)", "",
     "Integral of X*LOG(X) is -0.249992\r\n"},
    {"(`INTEG(X, LOG(X), 1E-12, 1, 101)` prints -1.068316)", "INTEG(X, LOG(X), 1E-12, 1, 101)", "",
     "Integral of LOG(X) is -1.068316\r\n"},
    {"`INTEG(T, 4*T*LOG(T), 1E-300, 1, 101)` prints -0.999969", "INTEG(T, 4*T*LOG(T), 1E-300, 1, 101)", "",
     "Integral of 4*T*LOG(T) is -0.999969\r\n"},
    // -LOG(0) is +inf, which the sum of Simpson's rule keeps.
    {"where f is infinite or not a number at one of them, the integral is infinite or not a number too",
     "INTEG(X, -LOG(X), 0, 1, 3)", "", "Integral of -LOG(X) is inf\r\n"},
    // A divisor below 1e-100 in size is a division by zero: SQRT(0) is 0 and
    // SQRT(1E-300) is 1e-150. The integral of 2 from 0 to 1 is 2 (exact).
    {"`INTEG(X, 1/SQRT(X), 0, 1, 101)` does", "INTEG(X, 1/SQRT(X), 0, 1, 101)", "",
     "Line 1: Real divide by zero in command INTEG(X, 1/SQRT(X), 0, 1, 101)\r\n", 1},
    {"and so does a start at 1E-300, where `SQRT(X)` is 1e-150", "INTEG(X, 1/SQRT(X), 1E-300, 1, 101)", "",
     "Line 1: Real divide by zero in command INTEG(X, 1/SQRT(X), 1E-300, 1, 101)\r\n", 1},
    {"`INTEG(T, 2, 0, 1, 101)` prints 2.000000", "INTEG(T, 2, 0, 1, 101)", "", "Integral of 2 is 2.000000\r\n"},
    // NumPy: every level tried on every cell of np.sin of the same grid.
    {"in radians, `CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 100000)` has 169,816,074 pieces",
     "CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 100000)", "--angle-mode 0",
     "Line 1: Too many contour line pieces (169816074) in CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, "
     "100000)\r\n",
     1},
    {"and with 100 levels 167,833, which are drawn", "CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 100)",
     "--angle-mode 0", ""},
    // SciPy: chdtr(3, 7.8) = 0.949669, 1 - that = 0.050331.
    {"`CHISQUARE(7.8, 3)` is 0.9497; the p-value of a test statistic x is 1 minus that, 0.0503",
     "WRITE(CHISQUARE(7.8, 3), 1 - CHISQUARE(7.8, 3))", "--number-format 0 --decimals 4",
     "CHISQUARE(7.8, 3) =  0.9497, 1 - CHISQUARE(7.8, 3) =  0.0503\r\n"},
    {"`CMPLX(1E-200, 1E-101)` is the real 1.0e-200", "WRITE(CMPLX(1E-200, 1E-101))",
     "--number-format 1 --decimals 1", "CMPLX(1E-200, 1E-101) =  1.0e-200\r\n"},
    // sqrt(2e-210 j) = 1e-105 + j1e-105 (exact), its imaginary part dropped.
    {"`SQRT(CMPLX(0, 1)*2E-210)` the real 1.0e-105", "WRITE(SQRT(CMPLX(0, 1)*2E-210))",
     "--number-format 1 --decimals 1", "SQRT(CMPLX(0, 1)*2E-210) =  1.0e-105\r\n"},
    {"`SQRT(-1E-220)` is the complex 1e-110j", "WRITE(SQRT(-1E-220))",
     "--number-format 1 --coordinate-mode 0 --decimals 1", "SQRT(-1E-220) =   0.0e+00+j1.0e-110\r\n"},
    // A point current I at the surface of uniform soil raises the potential
    // rho1*I/(2*pi*r) at the distance r: divided by rho1*I/D, with r = 0.005 D,
    // 1/(2*pi*0.005) = 31.830989 (exact formula).
    {"from a current I entering a two-layer soil, divided by ρ1·I/D (see below)",
     "WRITE(EARTHRES(0.005, 0, 0.05))", "--number-format 0 --decimals 6", "EARTHRES(0.005, 0, 0.05) =  31.830989\r\n"},
    // C is the 1 x 1 complex matrix 1 + j1e-101 and Z the number 1 + j1e-101:
    // C + C, C*C and Z*C have imaginary parts 2e-101 and C - C 0, all at
    // most 1e-100 (exact), so they are real; CMPLX of B*1E101 and B is C.
    {"it is the sum, difference or product of two complex matrices, a complex number times a complex "
     "matrix (the number on the left), or `CMPLX` of two matrices: when every imaginary part of it is "
     "at most 1e-100 in size, whatever its real parts, it becomes a real matrix of its real parts.",
     "MATRIX C\nCMPLX(1E101, 1)\nEND\nC = C*1E-101\nZ = CMPLX(1E101, 1)*1E-101\n"
     "MATRIX B\n1E-101\nEND\nWRITE(C + C, C - C, C*C, Z*C, CMPLX(B*1E101, B))",
     "--number-format 1 --decimals 1 --coordinate-mode 0",
     "Matrix C + C\r\n  2.0e+00 \r\n\r\nMatrix C - C\r\n  0.0e+00 \r\n\r\nMatrix C*C\r\n  1.0e+00 \r\n\r\n"
     "Matrix Z*C\r\n  1.0e+00 \r\n\r\nMatrix CMPLX(B*1E101, B)\r\n  1.0e+00 \r\n\r\n"},
    {"Every other sum, difference or product stays complex: a complex matrix times a number on its "
     "right or times a real matrix, a real number times a complex matrix, a complex number times a real "
     "matrix, and a complex matrix plus or minus a real matrix.",
     "MATRIX C\nCMPLX(1E101, 1)\nEND\nC = C*1E-101\nZ = CMPLX(1E101, 1)*1E-101\n"
     "MATRIX R\n1\nEND\nWRITE(C*Z, C*R, R*C, 2*C, Z*R, C + R, R - C)",
     "--number-format 1 --decimals 1 --coordinate-mode 0",
     "Matrix C*Z\r\n  1.0e+00+j2.0e-101 \r\n\r\nMatrix C*R\r\n  1.0e+00+j1.0e-101 \r\n\r\n"
     "Matrix R*C\r\n  1.0e+00+j1.0e-101 \r\n\r\nMatrix 2*C\r\n  2.0e+00+j2.0e-101 \r\n\r\n"
     "Matrix Z*R\r\n  1.0e+00+j1.0e-101 \r\n\r\nMatrix C + R\r\n  2.0e+00+j1.0e-101 \r\n\r\n"
     "Matrix R - C\r\n  0.0e+00-j1.0e-101 \r\n\r\n"},
};

TEST(HelpExamples, QuotedStatementsPrintWhatTheTextSays)
{
    const std::string text = CollapsedBlanks(HelpSource());
    for (const Quoted& q : quoted) {
        EXPECT_NE(text.find(q.says), std::string::npos) << "docs/quor.md no longer says: " << q.says;
        std::string out;
        EXPECT_EQ(RunProgram(std::string(q.program) + "\n", q.options, out), q.exitStatus) << q.program;
        EXPECT_EQ(out, q.prints) << q.program;
    }
}

}  // namespace
