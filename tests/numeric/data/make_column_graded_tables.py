#!/usr/bin/env python3
"""Writes column_graded_eigen.txt: eigenpairs of random matrices whose
columns fall by a constant factor each (column j times fall^j), the kind
whose eigenvectors the balancing used to spoil. NumPy's eigenvalues and
eigenvectors (Debian's python3-numpy), each pair checked at 50 digits with
mpmath: |A v - lambda v|_1 <= 4 n eps |A|_1 |v|_1.

Lines (entries as (re, im) pairs, row by row, written so that they read
back exactly; real matrices have imaginary parts 0):
  complex n A values V   V holds the eigenvectors as columns (row by row),
  real n A values V      in the order of the values (NumPy's)
The first line is FIRST_MATRIX, [1+j, 2e-20, 3e-40; 4, (5+j)1e-20, 6e-40;
7, 8e-20, (10+j)1e-40]; then, for each kind, 24 matrices of sizes 3 to 5 falling by
1e-20 and 8 falling by 1e-5 or 1e-15, from a fixed seed.
Run from this folder: /usr/bin/python3 make_column_graded_tables.py
"""
import mpmath
import numpy as np

from complex_table_format import entries, pairs

mpmath.mp.dps = 50
EPS = np.finfo(float).eps
HEADER = ("# Source: NumPy {} (eigenvalues and eigenvectors), checked with mpmath {} "
          "at 50 digits; written by make_column_graded_tables.py\n"
          "# kind n A(re im) values(re im) V(re im, eigenvectors as columns)\n")

FIRST_MATRIX = np.array([[1 + 1j, 2e-20, 3e-40],
                  [4, (5 + 1j) * 1e-20, 6e-40],
                  [7, 8e-20, (10 + 1j) * 1e-40]])


def checked_pairs(a):
    """NumPy's eigenpairs of a, each residual checked in 50-digit arithmetic."""
    values, vectors = np.linalg.eig(a)
    n = a.shape[0]
    exact = mpmath.matrix([[mpmath.mpc(complex(x)) for x in row] for row in a])
    norm_a = max(sum(abs(complex(exact[i, j])) for i in range(n)) for j in range(n))
    for k in range(n):
        v = mpmath.matrix([mpmath.mpc(complex(x)) for x in vectors[:, k]])
        r = exact * v - mpmath.mpc(complex(values[k])) * v
        residual = sum(abs(r[i]) for i in range(n))
        size = sum(abs(v[i]) for i in range(n))
        assert residual <= 4 * n * EPS * norm_a * size, ("NumPy's residual", float(residual))
    return values, vectors


def line(kind, a):
    values, vectors = checked_pairs(a)
    return [kind, str(a.shape[0])] + entries(a) + pairs(values) + entries(vectors)


def lines():
    rng = np.random.default_rng(49)
    out = [line("complex", FIRST_MATRIX)]
    for kind in ["complex", "real"]:
        for t in range(32):
            n = 3 + t % 3
            fall = 1e-20 if t < 24 else [1e-5, 1e-15][t % 2]
            a = rng.uniform(-1, 1, (n, n))
            if kind == "complex":
                a = a + 1j * rng.uniform(-1, 1, (n, n))
            a = a * fall ** np.arange(n)
            out.append(line(kind, a.astype(complex)))
    return out


with open("column_graded_eigen.txt", "w") as f:
    f.write(HEADER.format(np.__version__, mpmath.__version__))
    for fields in lines():
        f.write(" ".join(fields) + "\n")
