// The complex quotient of the complex eigensolver: the plain quotient to the
// last bit wherever that one stays in the normal range, and a quotient in
// range wherever its value is, where the plain one's |b|^2 or products leave
// the range of doubles.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>

#include "numeric/ComplexQuotient.h"
#include "tests/numeric/ReferenceTable.h"

namespace {

// The plain formula, written out here as the solver's stages used it.
void PlainQuotient(double ar, double ai, double br, double bi, double* cr, double* ci)
{
    const double d = br * br + bi * bi;
    *cr = (ar * br + ai * bi) / d;
    *ci = (ai * br - ar * bi) / d;
}

bool SameBits(double x, double y) { return x == y && std::signbit(x) == std::signbit(y); }

// Parts of the form +-m 2^e with e in [-150, 150], and now and then exactly
// 0: every product of two parts, |b|^2 and the quotient lie in the normal
// range (or are exactly 0), so every result must be the plain one, to the
// bit and to the sign of a zero.
TEST(ComplexQuotient, KeepsThePlainQuotientToTheLastBitInTheNormalRange)
{
    std::mt19937_64 gen(45);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-150, 150), pick(0, 15);
    auto part = [&] {
        const int p = pick(gen);
        if (p == 0) return 0.0;
        const double x = std::ldexp(mantissa(gen), exponent(gen));
        return p % 2 == 0 ? -x : x;
    };
    int differing = 0;
    std::string first;
    for (int i = 0; i < 1000000; ++i) {
        const double ar = part(), ai = part(), br = part(), bi = part();
        if (br == 0.0 && bi == 0.0) continue;
        double pr, pi, qr, qi;
        PlainQuotient(ar, ai, br, bi, &pr, &pi);
        ComplexQuotient(ar, ai, br, bi, &qr, &qi);
        if (SameBits(pr, qr) && SameBits(pi, qi)) continue;
        if (differing++ == 0) {
            std::ostringstream text;
            text << std::setprecision(17) << "(" << ar << ", " << ai << ") / (" << br << ", " << bi
                 << ")";
            first = text.str();
        }
    }
    EXPECT_EQ(differing, 0) << "first: " << first;
}

// Parts more than 2^1022 apart, where every intermediate of the plain
// quotient is still normal: scaling the larger part to [1, 2) would take the
// smaller below the normal range and cut its digits (1.000000000000009e-10
// for 1e-10). The quotients by 1 and by j are exact.
TEST(ComplexQuotient, KeepsEveryDigitOfAPartFarBelowTheOther)
{
    const struct {
        const char* name;
        double ar, ai, br, bi, cr, ci;
    } rows[] = {
        {"small imaginary part over j", 1e300, 1e-10, 0.0, 1.0, 1e-10, -1e300},
        {"small real part over 1", 3e-10, -1e300, 1.0, 0.0, 3e-10, -1e300},
        {"small imaginary part over 2", 1e300, 7e-11, 2.0, 0.0, 5e299, 3.5e-11},
    };
    for (const auto& row : rows) {
        double qr, qi;
        ComplexQuotient(row.ar, row.ai, row.br, row.bi, &qr, &qi);
        EXPECT_TRUE(SameBits(qr, row.cr) && SameBits(qi, row.ci)) << row.name << ": " << qr << ", " << qi;
    }
}

// Rows of data/complex_quotients.txt (make_tiny_entry_tables.py): operands
// whose |b|^2 or products of parts leave the range of doubles while the
// quotient does not, against the exact quotient rounded once. The scaled
// quotient rounds its products, their sums, |b|^2 and the division once
// each: within 4 eps of |q|.
TEST(ComplexQuotient, StaysInRangeWhereverTheQuotientDoes)
{
    const auto rows = ReadReferenceTable("complex_quotients.txt");
    ASSERT_EQ(rows.size(), 10u);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.text);
        double qr, qi;
        ComplexQuotient(row[1], row[2], row[3], row[4], &qr, &qi);
        const Complex want(row[5], row[6]);
        EXPECT_LE(std::abs(Complex(qr, qi) - want), 4 * DBL_EPSILON * std::abs(want))
            << qr << ", " << qi;
        const Complex q = ComplexQuotient(Complex(row[1], row[2]), Complex(row[3], row[4]));
        EXPECT_LE(std::abs(q - want), 4 * DBL_EPSILON * std::abs(want)) << q;
    }
}

}  // namespace
