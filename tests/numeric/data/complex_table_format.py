"""How the complex reference tables write their numbers: complex values as
(re, im) pairs of doubles written so that they read back exactly, matrices
row by row, eigenvalues in a fixed order."""
import numpy as np


def sorted_values(values):
    """Sorted by the real part (to 10 digits relative to the largest
    modulus), then by the imaginary part."""
    size = max(abs(z) for z in values)
    return sorted((complex(z) for z in values), key=lambda z: (round(z.real / size, 10), z.imag))


def pairs(values):
    return [repr(float(x)) for z in values for x in (z.real, z.imag)]


def entries(a):
    return pairs(np.asarray(a).flatten())
