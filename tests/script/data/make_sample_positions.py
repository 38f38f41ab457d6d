#!/usr/bin/python3
"""Prints the reference rows of tests/script/SamplePositionsTest.cpp.

Even sweeps: start + i (end - start) / (n - 1), computed exactly with Python
fractions and rounded once to a double. Ordinary sweeps: the same formula
evaluated in IEEE double arithmetic, operation by operation, as written
(Python floats are IEEE doubles), beside its exactly rounded value; the
first and last samples are the limits themselves, and the formula's own last
sample is named where it differs.
Logarithmic sweeps: |start|^(1 - t) |end|^t with t = i / (n - 1), with
mpmath at 40 digits. Run: /usr/bin/python3 make_sample_positions.py
"""
import sys
from fractions import Fraction

import mpmath

LARGEST = sys.float_info.max
mpmath.mp.dps = 40


def text(x):
    """A C++ literal of the double x (shortest text that reads back)."""
    if x == LARGEST:
        return "DBL_MAX"
    if x == -LARGEST:
        return "-DBL_MAX"
    return repr(x)


def exact_even(start, end, i, n):
    return float(Fraction(start) + i * (Fraction(end) - Fraction(start)) / (n - 1))


def even_rows():
    sweeps = [
        ("-8e307 .. 8e307: i (e - s) overflows from the third sample", -8e307, 8e307, 5),
        ("-1.7e308 .. 1.7e308: e - s overflows, 0 (e - s) is not a number", -1.7e308, 1.7e308, 5),
        ("0 .. 1.5e308: i (e - s) overflows from the third sample", 0.0, 1.5e308, 5),
        ("-DBL_MAX .. DBL_MAX in 4", -LARGEST, LARGEST, 4),
        ("0 .. DBL_MAX in 7, the last sample on the limit", 0.0, LARGEST, 7),
        ("DBL_MAX .. -DBL_MAX, falling", LARGEST, -LARGEST, 5),
        ("-1e308 .. DBL_MAX in 9", -1e308, LARGEST, 9),
        ("-1.7e308 .. 1e100: the last sample is the limit, not 0", -1.7e308, 1e100, 3),
    ]
    print("// Even sweeps near the ends of the number range: exact, rounded once.")
    for name, s, e, n in sweeps:
        xs = ", ".join(text(exact_even(s, e, i, n)) for i in range(n))
        print('{"%s", %s, %s, %d, {%s}},' % (name, text(s), text(e), n, xs))


def ordinary_rows():
    sweeps = [(0.0, 1.0, 11), (0.1, 0.3, 3), (-3.0, 7.0, 7), (2.5, -2.5, 9), (1e-300, 3e-300, 4),
              (0.0, 1e308, 2), (-8e307, 8e307, 2), (-4e307, 4e307, 3), (1e300, 1e307, 6),
              (-10.0, 3.3, 21), (1e17, 1.0, 3), (1e17, 1.0, 2)]
    print("// Ordinary sweeps: the formula in double arithmetic between the limits; (exact) where that differs.")
    for s, e, n in sweeps:
        formula = [s + i * (e - s) / (n - 1) for i in range(n)]
        samples = [s] + formula[1:-1] + [e]
        exact = [exact_even(s, e, i, n) for i in range(n)]
        notes = ["%d: %s" % (i, text(x)) for i, (f, x) in enumerate(zip(samples, exact)) if f != x]
        last = "" if formula[-1] == e else "; the formula's last: %s" % text(formula[-1])
        print('{%s, %s, %d, {%s}},  // exact: %s%s' % (text(s), text(e), n, ", ".join(text(x) for x in samples),
                                                        "; ".join(notes) or "the same", last))


def last_samples_past_the_end():
    """How many sweeps of the grid of ordinary ranges in the tests the
    formula ended beyond their end limit, or short of it."""
    limits = [-5.0, 5.4, 0.3, 6.28, -10.0, 3.3]
    past = short = total = 0
    for s in limits:
        for e in limits:
            if s == e:
                continue
            for n in range(2, 402):
                last = s + (n - 1) * (e - s) / (n - 1)
                total += 1
                past += not (min(s, e) <= last <= max(s, e))
                short += min(s, e) < last < max(s, e)
    print("// Grid: %d sweeps, the formula's last sample past the end in %d, short of it in %d." % (total, past, short))


def close_logarithmic_rows():
    """Logarithmic sweeps whose rounding passes a limit: the exact samples
    (mpmath) lie between the limits, the computed ones did not."""
    sweeps = [(float.fromhex("0x1.fffffffffff88p+1023"), LARGEST, 336, 334),
              (3.0956614841731712e-91, 3.0956614841731723e-91, 40, 30)]
    print("// Logarithmic samples near a limit: sample i rounded to the nearest double (mpmath).")
    for s, e, n, i in sweeps:
        a, b = mpmath.mpf(s), mpmath.mpf(e)
        x = float(a * (b / a) ** (mpmath.mpf(i) / (n - 1)))
        start = s.hex() if s > 1e308 else text(s)
        print('{%s, %s, %d, %d, %s},' % (start, text(e), n, i, text(x)))


def logarithmic_rows():
    sweeps = [(1e-300, LARGEST, 7), (LARGEST, 1e-300, 7), (-1e-300, -LARGEST, 7), (1e308, LARGEST, 5),
              (5e-324, LARGEST, 9)]
    print("// Logarithmic sweeps to the largest double (mpmath, 40 digits).")
    for s, e, n in sweeps:
        sign = -1 if s < 0 else 1
        a, b = mpmath.mpf(abs(s)), mpmath.mpf(abs(e))
        xs = [sign * float(a ** (1 - mpmath.mpf(i) / (n - 1)) * b ** (mpmath.mpf(i) / (n - 1))) for i in range(n)]
        print('{%s, %s, %d, {%s}},' % (text(s), text(e), n, ", ".join(text(x) for x in xs)))


def simpson_rows():
    sweeps = [(-8e307, 8e307, 5), (-1.7e308, 1.7e308, 5), (0.0, LARGEST, 7), (LARGEST, -LARGEST, 3),
              (-1e308, LARGEST, 9)]
    print("// Simpson steps and nodes: step (b - a) / (n - 1) and nodes exact, rounded once.")
    for a, b, n in sweeps:
        h = float((Fraction(b) - Fraction(a)) / (n - 1))
        xs = ", ".join(text(exact_even(a, b, i, n)) for i in range(n))
        print('{%s, %s, %d, %s, {%s}},' % (text(a), text(b), n, text(h), xs))


if __name__ == "__main__":
    print("// mpmath", mpmath.__version__)
    even_rows()
    ordinary_rows()
    last_samples_past_the_end()
    logarithmic_rows()
    close_logarithmic_rows()
    simpson_rows()
