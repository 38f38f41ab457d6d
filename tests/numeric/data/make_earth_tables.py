#!/usr/bin/env python3
"""Writes the reference tables of the two-layer earth potential, the
fall-of-potential probe distance and the error of the 61.8 % rule. The image
series is summed to convergence with mpmath (no truncation at 500 images) at
30 digits; the probe distance is the root of true minus measured resistance
found with mpmath.findroot. Run from this folder: python3 make_earth_tables.py
"""
import mpmath
from mpmath import mp, mpf

mp.dps = 30
HEADER = ("# Source: untruncated image series summed with mpmath {} (python3-mpmath) at {} digits,"
          " written by make_earth_tables.py\n")


def potential(K, h, x):
    K, h, x = mpf(K), mpf(h), mpf(x)
    s = 0
    if K != 0:
        s = mpmath.nsum(lambda n: K**n / mpmath.sqrt(4 * n * n * h * h + x * x), [1, mpmath.inf]) / mpmath.pi
    return 1 / (2 * mpmath.pi * x) + s


def fmt(v):
    return mpmath.nstr(mpf(v), 22, min_fixed=-5, max_fixed=5, strip_zeros=False) if v != 0 else "0"


def write(name, columns, rows):
    with open(name, "w") as f:
        f.write(HEADER.format(mpmath.__version__, mp.dps))
        f.write("# " + " ".join(columns) + "\n")
        for row in rows:
            f.write(" ".join(fmt(v) for v in row) + "\n")


# K over its whole accepted range -0.95 .. 0.95, H/D from 0.001 to 1000.
potential_cases = [
    ("0", "0.1", "1"), ("0.5", "0.1", "1"), ("-0.5", "0.1", "1"), ("0.95", "0.001", "1"),
    ("-0.95", "0.001", "1"), ("0.95", "0.001", "0.001"), ("0.95", "1000", "0.5"), ("-0.95", "1000", "2"),
    ("0.3", "0.25", "0.01"), ("-0.7", "2", "0.618034"), ("0.8", "0.05", "10"),
]
write("two_layer_potential.txt", ["K", "h", "x", "V"],
      [(K, h, x, potential(K, h, x)) for K, h, x in potential_cases])


def probe_root(K, h):
    f = lambda r: potential(K, h, 1) + potential(K, h, r) - potential(K, h, 1 - r)
    return mpmath.findroot(f, (mpf("0.05"), mpf("0.95")), solver="anderson")


probe_cases = [("0", "1"), ("0.5", "0.1"), ("-0.5", "0.1"), ("0.95", "0.5"), ("-0.95", "0.5"),
               ("0.9", "0.02"), ("0.7", "1000"), ("-0.3", "3")]
write("fop_probe_distance.txt", ["K", "h", "probe"], [(K, h, probe_root(K, h)) for K, h in probe_cases])


def rule_error(r, K, h):
    d = potential(K, h, r)
    measured = d - potential(K, h, 1) - potential(K, h, "0.618034") + potential(K, h, "0.381966")
    return (measured - d) / d


rule_cases = [("0.01", "0", "1"), ("0.01", "0.5", "0.1"), ("0.01", "-0.5", "0.1"), ("0.001", "0.95", "0.001"),
              ("0.999", "-0.95", "1000"), ("0.05", "0.8", "0.3"), ("0.2", "-0.6", "0.05")]
write("fop_rule_error.txt", ["r", "K", "h", "error"], [(r, K, h, rule_error(r, K, h)) for r, K, h in rule_cases])
