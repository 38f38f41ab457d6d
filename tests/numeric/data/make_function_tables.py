#!/usr/bin/env python3
"""Writes the reference tables of the gamma family, the error function, the
chi-square distribution and the Kelvin functions, computed with mpmath at 40
significant digits (independent of the polynomial and series approximations
that the library uses). Run from this folder: python3 make_function_tables.py
"""
import mpmath
from mpmath import mp, mpf

mp.dps = 40
HEADER = "# Source: mpmath {} (python3-mpmath) at {} digits, written by make_function_tables.py\n"


def fmt(v):
    return mpmath.nstr(v, 25, min_fixed=-5, max_fixed=5, strip_zeros=False) if v != 0 else "0"


def write(name, columns, rows):
    with open(name, "w") as f:
        f.write(HEADER.format(mpmath.__version__, mp.dps))
        f.write("# " + " ".join(columns) + "\n")
        for row in rows:
            f.write(" ".join(fmt(mpf(v)) for v in row) + "\n")


def lower_p(a, x):
    # Upper function for large a: mpmath's lower series gives up there.
    a, x = mpf(a), mpf(x)
    if a > 1000:
        return 1 - mpmath.gammainc(a, x, mpmath.inf, regularized=True)
    return mpmath.gammainc(a, 0, x, regularized=True)


log_gamma_x = ["1e-8", "0.001", "0.1", "0.5", "1", "1.5", "2", "2.5", "3", "7.25", "10",
               "33.3", "100", "1000", "123456.7", "1e8"]
write("log_gamma.txt", ["x", "ln_gamma(x)"],
      [(x, mpmath.loggamma(mpf(x))) for x in log_gamma_x])

# (a, x): both sides of the switch x = a + 1, small and large shapes, x = 0,
# and shapes from a few hundred on where the series needs more than 100 terms.
incomplete = [
    ("0.001", "0.5"), ("0.5", "1e-12"), ("0.5", "0.25"), ("0.5", "1.4999999"), ("0.5", "1.5"),
    ("0.5", "30"), ("1", "0"), ("1", "1"), ("1", "1.9999999"), ("1", "2"), ("1", "20"),
    ("2", "2.9999999"), ("2", "3"), ("3.7", "0.2"), ("3.7", "10"), ("10", "5"), ("10", "10.9999999"),
    ("10", "11"), ("10", "25"), ("50", "40"), ("50", "60"), ("100", "100"), ("100", "101"),
    ("387.5", "388"), ("388", "388"), ("500", "500"), ("500", "501"), ("500", "520"),
    ("800", "800"), ("1e4", "1e4"), ("1e4", "10001"), ("1e4", "9800"), ("1e4", "10200"),
    ("1e6", "1e6"), ("1e6", "1000001"), ("1e8", "1e8"), ("1e8", "100000001"), ("1e8", "100010000"),
    ("1e8", "99990000"),
]
write("incomplete_gamma.txt", ["a", "x", "P(a,x)"],
      [(a, x, lower_p(a, x)) for a, x in incomplete])

# erf: the series serves x^2 < 1.5, the continued fraction the rest; below
# 2^-511 (about 1.49e-154) x^2 is no longer a normal double, down to
# subnormal x.
erf_x = ["0", "1e-10", "0.1", "0.5", "1", "1.2247448", "1.2247449", "1.5", "2", "3", "4.5", "6",
         "-0.3", "-1", "-2.5", "1.5e-154", "1.4e-154", "1e-160", "-1e-170", "1e-200", "1e-300",
         "1e-310", "-3e-320"]
write("erf.txt", ["x", "erf(x)"], [(x, mpmath.erf(mpf(x))) for x in erf_x])

# chi-square: P(nu/2, x/2).
chi = [(1, "3.84"), (1, "0.5"), (2, "2.9"), (2, "10"), (3, "7.81"), (5, "1"), (10, "18.307"),
       (30, "20"), (100, "124.342"), (777, "777"), (1000, "1000"), (1000, "1100"), (100000, "100000")]
write("chi_square.txt", ["nu", "x", "P"],
      [(nu, x, lower_p(mpf(nu) / 2, mpf(x) / 2)) for nu, x in chi])


# Complex sinh, cosh and tanh at x + jy, for the doubles nearest the texts
# given: ordinary arguments, arguments near zero (where the exponential
# formulas cancel) and far from it (where they overflow).
def hyperbolic_row(x, y):
    z = mpmath.mpc(float(x), float(y))
    values = [f(z) for f in (mpmath.sinh, mpmath.cosh, mpmath.tanh)]
    return (float(x), float(y)) + tuple(part for v in values for part in (v.real, v.imag))


hyperbolic_z = [("0.5", "0.3"), ("1", "1"), ("-2", "0.7"), ("3", "-2"), ("0.1", "2.5"), ("0", "1"),
                ("-5", "3.141592653589793"), ("20", "1"), ("30", "1"), ("1e-10", "1e-10"),
                ("-3e-12", "2e-12"), ("1e-8", "-1e-9"), ("1e-300", "1e-300"), ("400", "1.5"),
                ("710.5", "0.5"), ("800", "1"), ("-800", "2")]
write("complex_hyperbolic.txt",
      ["x", "y", "sinh_re", "sinh_im", "cosh_re", "cosh_im", "tanh_re", "tanh_im"],
      [hyperbolic_row(x, y) for x, y in hyperbolic_z])


def kelvin_row(x):
    x = mpf(x)
    ber0, bei0 = mpmath.ber(0, x), mpmath.bei(0, x)
    ker0, kei0 = mpmath.ker(0, x), mpmath.kei(0, x)
    ber1, bei1 = mpmath.ber(1, x), mpmath.bei(1, x)
    ker1, kei1 = mpmath.ker(1, x), mpmath.kei(1, x)
    d = [mpmath.diff(lambda t, f=f: f(0, t), x) for f in (mpmath.ber, mpmath.bei, mpmath.ker, mpmath.kei)]
    return (x, ber0, bei0, ker0, kei0, ber1, bei1, ker1, kei1, *d)


# Both sides of the switch at 10, the small and large ends, up to 1000.
kelvin_x = ["0.001", "0.1", "0.5", "1", "2", "3.3", "5", "7", "8.5", "9.999", "10", "10.001",
            "12", "15", "20", "35", "50", "100", "250", "500", "999", "1000"]
write("kelvin.txt",
      ["x", "ber", "bei", "ker", "kei", "ber1", "bei1", "ker1", "kei1", "ber'", "bei'", "ker'", "kei'"],
      [kelvin_row(x) for x in kelvin_x])

# Chi-square quantiles: x with P(nu/2, x/2) = p, inside [0, 2 nu].
def quantile(nu, p):
    nu, p = mpf(nu), mpf(p)
    return mpmath.findroot(lambda x: lower_p(nu / 2, x / 2) - p, (mpf("1e-6"), 2 * nu), solver="illinois")


quantiles = [(1, "0.5"), (2, "0.5"), (10, "0.95"), (10, "0.05"), (50, "0.75"), (400, "0.999")]
write("chi_square_quantile.txt", ["nu", "p", "x"], [(nu, p, quantile(nu, p)) for nu, p in quantiles])
