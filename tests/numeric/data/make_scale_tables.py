#!/usr/bin/env python3
"""Writes extreme_scales.txt: eigenvalues, singular values and generalized
eigenvalues of small matrices multiplied by scales from 1e-300 to 1e300,
computed with NumPy and SciPy (Debian's python3-numpy, python3-scipy) on the
scaled matrices themselves. Each is checked against the values of the
unscaled matrix times the scale before it is written.
Run from this folder: /usr/bin/python3 make_scale_tables.py

Line formats (entries are the scaled doubles, written so that they read back
exactly; row by row):
  eig n s A values       the n eigenvalues as pairs (re, im), sorted by re, then im
  svd m n s A values     the min(m, n) singular values, descending
  qz n sA sB A B values  the n eigenvalues alpha / beta of (A, B) as pairs
"""
import numpy as np
import scipy
import scipy.linalg

HEADER = "# Source: NumPy {} and SciPy {}, written by make_scale_tables.py\n"

HALF = [[1, 0.5], [0.25, 1]]
THREE = [[1, 2, 3], [4, 5, 6], [7, 8, 10]]
PAIRS = [[4, -2, 1, 3], [1, 5, -1, 2], [2, 0, 3, -4], [-1, 1, 2, 6]]
TWO = [[1, 2], [3, 4]]
TALL = [[1, 2], [3, 4], [5, 6]]
SCALES = [1e-300, 1e-250, 1e-200, 1e-170, 1e-160, 1e-140, 1e-100, 1.0, 1e100, 1e140, 1e155,
          1e160, 1e200, 1e250, 1e300]
# (scale of A, scale of B): each outside the safe range, and both inside
# with a ratio outside it.
PENCIL_SCALES = [(1e153, 1.0), (1e160, 1.0), (1e300, 1.0), (1e-300, 1.0), (1.0, 1e-300),
                 (1e-160, 1e-160), (1e78, 1e-78), (1e-78, 1e78), (1e150, 1e-150)]


def sorted_pairs(values):
    """Sorted by the real part (to 10 digits relative to the largest
    modulus, so that the two of a conjugate pair count as equal), then by
    the imaginary part."""
    values = [complex(v) for v in values]
    size = max(abs(z) for z in values)
    return sorted(values, key=lambda z: (round(z.real / size, 10), z.imag))


def close(got, want, scale):
    return all(abs(g - w) <= 1e-13 * scale for g, w in zip(got, want))


def entries(m):
    return [repr(float(x)) for row in m for x in row]


def pairs(values):
    return [repr(float(x)) for z in values for x in (z.real, z.imag)]


def eig_line(base, s):
    a = np.array(base, dtype=float) * s
    values = sorted_pairs(np.linalg.eigvals(a))
    expected = sorted_pairs(np.linalg.eigvals(np.array(base, dtype=float)) * s)
    assert close(values, expected, np.abs(a).max()), (base, s)
    return ["eig", str(len(base)), repr(s)] + entries(a) + pairs(values)


def svd_line(base, s):
    a = np.array(base, dtype=float) * s
    values = np.linalg.svd(a, compute_uv=False)
    expected = np.linalg.svd(np.array(base, dtype=float), compute_uv=False) * s
    assert close(values, expected, values[0]), (base, s)
    return ["svd", str(a.shape[0]), str(a.shape[1]), repr(s)] + entries(a) + [repr(float(x)) for x in values]


def qz_line(base, sa, sb):
    a = np.array(base, dtype=float) * sa
    b = np.eye(len(base)) * sb
    values = sorted_pairs(scipy.linalg.eigvals(a, b))
    expected = sorted_pairs(np.linalg.eigvals(np.array(base, dtype=float)) * (sa / sb))
    assert close(values, expected, max(abs(z) for z in expected)), (base, sa, sb)
    return ["qz", str(len(base)), repr(sa), repr(sb)] + entries(a) + entries(b) + pairs(values)


lines = []
for base in (HALF, THREE, PAIRS):
    lines += [eig_line(base, s) for s in SCALES]
for base in (TWO, TALL):
    lines += [svd_line(base, s) for s in SCALES]
for base in (THREE, PAIRS):
    lines += [qz_line(base, sa, sb) for sa, sb in PENCIL_SCALES]

with open("extreme_scales.txt", "w") as f:
    f.write(HEADER.format(np.__version__, scipy.__version__))
    f.write("# eig n s A values(re im) | svd m n s A values | qz n sA sB A B values(re im)\n")
    for fields in lines:
        f.write(" ".join(fields) + "\n")
