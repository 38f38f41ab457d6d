#!/usr/bin/env python3
"""Writes pencils.txt: pencils (A, B) with the eigenvalues of A x = lambda B x
computed with mpmath at 40 significant digits, independently of the QZ method
the library uses: the eigenvalues of B^-1 A when B is regular, else the roots
of det(A - lambda B) found by interpolation, with one infinite eigenvalue for
each degree the determinant lacks. Entries are doubles written so that they
read back exactly; mpmath takes their exact binary values.
Run from this folder: python3 make_pencil_tables.py

Line format: name n tolerance, the n*n entries of A and of B row by row, then
the n eigenvalues as pairs (re, im), "inf 0" for an infinite one. The
tolerance bounds the chordal distance of each computed eigenvalue from its
reference.
"""
import random

import mpmath
from mpmath import mp, mpf

mp.dps = 40
HEADER = "# Source: mpmath {} (python3-mpmath) at {} digits, written by make_pencil_tables.py\n"


def eigenvalues(a, b):
    n = len(a)
    A = mpmath.matrix([[mpf(x) for x in row] for row in a])
    B = mpmath.matrix([[mpf(x) for x in row] for row in b])
    if abs(mpmath.det(B)) > mpf(10) ** -20:
        return list(mpmath.eig(B ** -1 * A, left=False, right=False))
    with mp.workdps(80):
        xs = [mpf(k) for k in range(n + 1)]
        ys = [mpmath.det(A - x * B) for x in xs]
        vander = mpmath.matrix([[x ** k for k in range(n + 1)] for x in xs])
        coeffs = mpmath.lu_solve(vander, mpmath.matrix(ys))
        big = max(abs(c) for c in coeffs)
        degree = max(k for k in range(n + 1) if abs(coeffs[k]) > big * mpf(10) ** -40)
        roots = mpmath.polyroots([coeffs[k] for k in range(degree, -1, -1)], maxsteps=200,
                                 extraprec=200) if degree > 0 else []
    return list(roots) + [mpmath.inf] * (n - degree)


def fmt(v):
    return mpmath.nstr(v, 25, min_fixed=-5, max_fixed=5, strip_zeros=False) if v != 0 else "0"


def line(name, a, b, tolerance):
    n = len(a)
    values = eigenvalues(a, b)
    fields = [name, str(n), repr(tolerance)]
    fields += [repr(float(x)) for row in a for x in row]
    fields += [repr(float(x)) for row in b for x in row]
    for v in values:
        if v == mpmath.inf:
            fields += ["inf", "0"]
        else:
            v = mpmath.mpc(v)
            fields += [fmt(v.real), fmt(v.imag)]
    return " ".join(fields) + "\n"


def rand_matrix(gen, n, digits=6):
    return [[round(gen.uniform(-1, 1), digits) for _ in range(n)] for _ in range(n)]


def upper(gen, n):
    m = rand_matrix(gen, n, 3)
    for i in range(n):
        for j in range(i):
            m[i][j] = 0.0
        m[i][i] = (1.0 + abs(m[i][i])) * (1 if gen.random() < 0.5 else -1)
    return m


gen = random.Random(20261212)
cases = []
cases.append(("diagonal", [[2, 0, 0], [0, 3, 0], [0, 0, -1]], [[1, 0, 0], [0, -1, 0], [0, 0, 4]], 1e-15))
cases.append(("triangular", upper(gen, 4), upper(gen, 4), 1e-14))
for n in (3, 5, 10, 20, 50):
    cases.append(("random%d" % n, rand_matrix(gen, n), rand_matrix(gen, n), 1e-11))
# Rank-deficient B: infinite eigenvalues.
bs = rand_matrix(gen, 5)
bs[3] = [0.0] * 5
bs[4] = [2 * x for x in bs[0]]
cases.append(("singularB", rand_matrix(gen, 5), bs, 1e-11))
# Conjugate pairs: rotation-scaling blocks coupled above, B triangular.
pairs = rand_matrix(gen, 6, 3)
for k in range(3):
    i = 2 * k
    re, im = 1.0 + k, 0.5 + 0.25 * k
    pairs[i][i], pairs[i][i + 1], pairs[i + 1][i], pairs[i + 1][i + 1] = re, -im, im, re
    for r in range(i + 2, 6):
        pairs[r][i] = pairs[r][i + 1] = 0.0
cases.append(("conjugatePairs", pairs, upper(gen, 6), 1e-12))
# A pencil with complex pairs (rotation-scaling blocks coupled above, as
# above), rows and columns scaled by powers of ten from 1e-4 to 1e4: the
# eigenvalues are those of the unscaled pencil.
base_a, base_b = [r[:] for r in pairs], upper(gen, 6)
base_a[2][1] = 0.3
rows = [10.0 ** e for e in (4, -3, 1, -2, 0, 3)]
cols = [10.0 ** e for e in (-4, 2, -1, 3, 0, -2)]
scaled_a = [[rows[i] * base_a[i][j] * cols[j] for j in range(6)] for i in range(6)]
scaled_b = [[rows[i] * base_b[i][j] * cols[j] for j in range(6)] for i in range(6)]
cases.append(("badlyScaled", scaled_a, scaled_b, 1e-9))
# Finite eigenvalues +-i / sqrt(1e-7) behind a small B pivot.
cases.append(("smallPivot", [[0, -1], [1, 0]], [[1e-7, 0], [0, 1]], 1e-13))

with open("pencils.txt", "w") as f:
    f.write(HEADER.format(mpmath.__version__, mp.dps))
    f.write("# name n tolerance A B eigenvalues(re im)\n")
    for name, a, b, tol in cases:
        f.write(line(name, a, b, tol))
