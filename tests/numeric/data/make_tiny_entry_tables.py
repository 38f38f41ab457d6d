#!/usr/bin/env python3
"""Writes the references for complex matrices with tiny entries and for the
complex quotient that their eigensolution needs.

complex_tiny_entries.txt, lines in the format of complex_scales.txt:
  eig n s A values   NumPy's eigenvalues of A (A already times s), sorted
  sqrt n s A R       mpmath's sqrtm of A at 40 digits, checked against SciPy
for nearly diagonal 3 x 3 matrices with off-diagonal entries from 1e-160 to
1e-300 beside entries near 1, the graded 3 x 3 [1+j, 1e-30, 1e-60; ...]
between 1e-139 and 1, a graded 6 x 6 at 1e-130 and 1, and 1 + j beside
a block of entries of 1e-160 to 1e-200 (eigenvalues only).

complex_graded.txt: random graded matrices (sizes 3 to 12, entries falling
to 1e-20 .. 1e-80) at scale 1,
  band n A values R     entries falling away from the diagonal
  corner n A values     entries falling from the top left corner
with NumPy's eigenvalues and mpmath's square root; a test scales them by
powers of two, which scales the exact eigenvalues by the same power and the
root by its square root. Every eigenvalue's condition number (from SciPy's
left and right eigenvectors) is checked to be below 2, so that the
eigenvalues are determined to a few units of rounding relative to |A|.

complex_quotients.txt: name ar ai br bi qr qi, the quotient a / b computed
in exact fractions from the doubles and rounded once to the nearest double,
for operands where |b|^2 or a product of a part of a and a part of b leaves
the range of doubles while the quotient does not.

Run from this folder: /usr/bin/python3 make_tiny_entry_tables.py
"""
from fractions import Fraction

import mpmath
import numpy as np
import scipy
import scipy.linalg

from complex_table_format import entries, pairs, sorted_values

mpmath.mp.dps = 40
SOURCE = ("# Source: NumPy {} (eigenvalues), mpmath {} at 40 digits (square roots), "
          "checked against SciPy {}; written by make_tiny_entry_tables.py\n")


def eigenvalues(a, branch_cut=True):
    values = np.linalg.eigvals(a)
    w, vl, vr = scipy.linalg.eig(a, left=True, right=True)
    for k in range(len(w)):
        cond = np.linalg.norm(vl[:, k]) * np.linalg.norm(vr[:, k]) / abs(vl[:, k].conj() @ vr[:, k])
        assert cond < 2.0, ("ill-conditioned eigenvalue", cond)
    if branch_cut:
        assert all(abs(np.angle(z)) < 3.0 for z in values), "value near the branch cut"
    return sorted_values(values)


def root(a):
    """mpmath's principal square root of a, computed on a / 4^k with its
    largest entry near 1 (exact) and scaled back by 2^k."""
    n = a.shape[0]
    k = int(np.floor(np.log2(np.abs(a).max()) / 2))
    unit = mpmath.matrix([[mpmath.mpc(mpmath.ldexp(x.real, -2 * k), mpmath.ldexp(x.imag, -2 * k))
                           for x in row] for row in a])
    exact = mpmath.sqrtm(unit) * mpmath.ldexp(1, k)
    r = np.array([[complex(exact[i, j]) for j in range(n)] for i in range(n)])
    check = scipy.linalg.sqrtm(a)
    assert np.abs(r - check).max() <= 1e-13 * np.abs(r).max(), "mpmath and SciPy differ"
    return r


def nearly_diagonal(t):
    return np.array([[1 + 1j, t, t], [t, 2 + 1j, t], [t, t, 3 + 1j]])


GRADED_3 = np.array([[1 + 1j, 1e-30, 1e-60], [1e-30, 2 + 1j, 1e-30], [1e-60, 1e-30, 3 + 1j]])


def graded_6():
    """Entries falling by 1e-15 a step away from the diagonal (1e-75 in the
    corners), diagonal 1+j .. 6+j."""
    a = np.zeros((6, 6), dtype=complex)
    for i in range(6):
        for j in range(6):
            if i == j:
                a[i, j] = (i + 1) + 1j
            else:
                a[i, j] = (1 + 0.5j * (-1) ** (i + j)) * (i - j) / 2 * 10.0 ** (-15 * abs(i - j))
    return a


def tiny_block(t):
    """1 + j beside a block of order t with eigenvalues t (1 + j) and
    t (2 + j) whose eigenvectors have parts of the same size: they are found
    only by quotients of numbers of the order of t. Their square root is not
    determined by the rounding level of |A|, so only the eigenvalues are
    written."""
    return np.array([[1 + 1j, t, t], [t, t * (1 + 1j), t], [t, 0, t * (2 + 1j)]])


def tiny_lines():
    cases = [(nearly_diagonal(t), 1.0) for t in [1e-160, 1e-165, 1e-170, 1e-200, 1e-250, 1e-300]]
    cases += [(GRADED_3, s) for s in [1e-139, 1e-136, 1e-130, 1e-120, 1e-112, 1.0]]
    cases += [(graded_6(), s) for s in [1e-130, 1.0]]
    lines = []
    for base, s in cases:
        a = base * s
        n = str(a.shape[0])
        lines.append(["eig", n, repr(s)] + entries(a) + pairs(eigenvalues(a)))
        lines.append(["sqrt", n, repr(s)] + entries(a) + entries(root(a)))
    for t in [1e-160, 1e-170, 1e-200]:
        a = tiny_block(t)
        lines.append(["eig", "3", "1.0"] + entries(a) + pairs(eigenvalues(a)))
    return lines


def graded_lines():
    """Twenty matrices of each kind: 'band', entries falling away from the
    diagonal (near 1 to 4 + j) to 1e-20 .. 1e-80 in the corners, with
    eigenvalues and square root; 'corner', entries falling from the top
    left corner to 1e-20 .. 1e-80 in the bottom right one (the diagonal as
    well), with eigenvalues only: their smallest eigenvalues lie far below
    the rounding level of |A|, where the square root is not determined."""
    rng = np.random.default_rng(45)
    lines = []
    for kind in ["band", "corner"]:
        for t in range(20):
            n = 3 + t % 10
            fall = [20, 40, 60, 80][t % 4]
            i, j = np.indices((n, n))
            a = rng.uniform(-1, 1, (n, n)) + 1j * rng.uniform(-1, 1, (n, n))
            if kind == "band":
                a = a * 10.0 ** (-fall * np.abs(i - j) / (n - 1))
                a[np.diag_indices(n)] = rng.uniform(1, 4, n) + 1j * rng.uniform(-1, 1, n)
                lines.append([kind, str(n)] + entries(a) + pairs(eigenvalues(a)) + entries(root(a)))
            else:
                a = a * 10.0 ** (-fall * (i + j) / (2 * (n - 1)))
                lines.append([kind, str(n)] + entries(a) + pairs(eigenvalues(a, branch_cut=False)))
    return lines


QUOTIENTS = [
    ("tiny_divisor", 1 + 1j, 1e-170 + 2e-170j),
    ("tiny_divisor_and_dividend", 3e-200 - 1e-200j, 1e-170 + 1e-171j),
    ("tiny_dividend_small_divisor", 1e-300 + 2e-300j, 3e-10 + 4e-10j),
    ("huge_divisor", 1 + 2j, 3e170 + 4e170j),
    ("huge_divisor_and_dividend", 1e300 + 1e300j, 3e200 - 4e200j),
    ("huge_quotient_of_tiny_divisor", 1e140 + 1e140j, 1e-160 + 1e-160j),
    ("tiny_quotient_of_huge_divisor", 1e-150 + 2e-150j, 1e155 + 1e155j),
    ("real_dividend_imaginary_divisor", 1e-160 + 0j, 2e-170j),
    ("zero_dividend_tiny_divisor", 0j, 1e-170 + 1e-170j),
    ("divisor_with_a_subnormal_part", 1 + 1j, 1e-160 + 1e-320j),
]


def exact_quotient(a, b):
    ar, ai, br, bi = (Fraction(x) for x in (a.real, a.imag, b.real, b.imag))
    d = br * br + bi * bi
    return float((ar * br + ai * bi) / d), float((ai * br - ar * bi) / d)


def quotient_lines():
    lines = []
    for name, a, b in QUOTIENTS:
        qr, qi = exact_quotient(a, b)
        lines.append([name] + [repr(float(x)) for x in (a.real, a.imag, b.real, b.imag, qr, qi)])
    return lines


def write(name, header, lines, source=SOURCE):
    with open(name, "w") as f:
        f.write(source.format(np.__version__, mpmath.__version__, scipy.__version__))
        f.write(header)
        for fields in lines:
            f.write(" ".join(fields) + "\n")


write("complex_tiny_entries.txt", "# eig n s A(re im) values(re im) | sqrt n s A(re im) R(re im)\n",
      tiny_lines())
write("complex_graded.txt", "# band n A(re im) values(re im) R(re im) | corner n A(re im) values(re im), at scale 1\n",
      graded_lines())
write("complex_quotients.txt", "# name ar ai br bi qr qi\n", quotient_lines(),
      "# Source: exact fractions of the doubles, rounded once; written by make_tiny_entry_tables.py\n")
