#!/usr/bin/env python3
"""Writes complex_scales.txt: eigenvalues and principal square roots of
complex matrices (general, Hermitian, j times a real matrix; 2 x 2 to 6 x 6)
multiplied by scales from 1e-300 to 1e300. The eigenvalues are NumPy's
(Debian's python3-numpy) of the scaled matrices themselves, checked against
those of the unscaled matrix times the scale; the square roots are mpmath's
sqrtm at 40 digits of the scaled matrices, checked against SciPy's sqrtm of
the unscaled matrix times the square root of the scale. No eigenvalue lies
near the negative real axis, so the principal root is well defined.
Run from this folder: /usr/bin/python3 make_complex_scale_tables.py

Line formats (entries are the scaled doubles as (re, im) pairs, row by row,
written so that they read back exactly):
  eig n s A values   the n eigenvalues as pairs, sorted by re, then im
  sqrt n s A R       the principal square root, pairs row by row
"""
import cmath

import mpmath
import numpy as np
import scipy
import scipy.linalg

from complex_table_format import entries, pairs, sorted_values

mpmath.mp.dps = 40
HEADER = ("# Source: NumPy {} (eigenvalues), mpmath {} at 40 digits (square roots), "
          "checked against SciPy {}; written by make_complex_scale_tables.py\n")

MATRICES = {
    "general 2x2 (1+j)": [[1 + 1j, 2], [3, 4]],
    "general 2x2 (-1+2j)": [[-1 + 2j, 2], [-2, -4 + 2j]],
    "general 2x2 (2+4j)": [[2 + 4j, -1 + 3j], [3 - 3j, 1 + 4j]],
    "hermitian 3x3": [[5, 1 - 1j, 2j], [1 + 1j, 6, -1 + 0.5j], [-2j, -1 - 0.5j, 4]],
    "j real 4x4": [[1j * x for x in row] for row in
                   [[4, -2, 1, 3], [1, 5, -1, 2], [2, 0, 3, -4], [-1, 1, 2, 6]]],
    "general 5x5": [[3 + 1j, -1, 2j, 0.5, 1 - 1j],
                    [1j, 2 - 2j, 1, -1 + 1j, 0],
                    [2, 1 + 1j, -4 + 4j, 1j, 1],
                    [-1 - 1j, 0, 1, 5, 2 - 1j],
                    [0.5j, 1, -1, 1 + 2j, 1 + 3j]],
    "hermitian 6x6": [[7, 1 + 1j, -2j, 0.5, 1, 1 - 1j],
                      [1 - 1j, 6, 1, 2j, -1, 0],
                      [2j, 1, 8, 1 - 2j, 0.5j, 1],
                      [0.5, -2j, 1 + 2j, 9, 1, -1 + 1j],
                      [1, -1, -0.5j, 1, 5, 2],
                      [1 + 1j, 0, 1, -1 - 1j, 2, 10]],
}
SCALES = [1e-300, 1e-280, 1e-250, 1e-200, 1e-160, 1e-150, 1e-140, 1e-138, 1e-130, 1e-120,
          1e-110, 1e-108, 1e-105, 1e-100, 1e-50, 1.0, 1e50, 1e100, 1e103, 1e105, 1e110, 1e120,
          1e130, 1e137, 1e138, 1e140, 1e150, 1e160, 1e200, 1e250, 1e280, 1e300]


def eig_line(base, s):
    a = np.array(base, dtype=complex) * s
    values = sorted_values(np.linalg.eigvals(a))
    expected = sorted_values(np.linalg.eigvals(np.array(base, dtype=complex)) * s)
    size = np.abs(a).max()
    assert all(abs(g - w) <= 1e-13 * size for g, w in zip(values, expected)), (base, s)
    assert all(abs(cmath.phase(z)) < 3.0 for z in values), "eigenvalue near the branch cut"
    return ["eig", str(len(base)), repr(s)] + entries(a) + pairs(values)


def sqrt_line(base, s):
    a = np.array(base, dtype=complex) * s
    n = len(base)
    # mpmath's iteration converges on matrices of moderate size: the root of
    # a 2^-2k, which is exact, times 2^k.
    k = int(np.floor(np.log2(np.abs(a).max()) / 2))
    unit = mpmath.matrix([[mpmath.mpc(mpmath.ldexp(x.real, -2 * k), mpmath.ldexp(x.imag, -2 * k)) for x in row]
                          for row in a])
    exact = mpmath.sqrtm(unit) * mpmath.ldexp(1, k)
    root = np.array([[complex(exact[i, j]) for j in range(n)] for i in range(n)])
    expected = scipy.linalg.sqrtm(np.array(base, dtype=complex)) * np.sqrt(s)
    assert np.abs(root - expected).max() <= 1e-13 * np.abs(expected).max(), (base, s)
    return ["sqrt", str(n), repr(s)] + entries(a) + entries(root)


lines = []
for name, base in MATRICES.items():
    lines += [eig_line(base, s) for s in SCALES]
    lines += [sqrt_line(base, s) for s in SCALES]

with open("complex_scales.txt", "w") as f:
    f.write(HEADER.format(np.__version__, mpmath.__version__, scipy.__version__))
    f.write("# eig n s A(re im) values(re im) | sqrt n s A(re im) R(re im)\n")
    for fields in lines:
        f.write(" ".join(fields) + "\n")
