// Two-layer earth: an upper layer over a lower half-space, described by the
// reflection coefficient K and the upper layer's thickness h. Lengths are in
// units of the distance D from the electrode under test to the current
// electrode of a fall-of-potential test; potentials are normalised to the
// upper layer's resistivity times the current. The callers keep x, r and h
// positive and |K| < 1.
#pragma once

// Surface potential at distance x from a point current source, by the image
// series truncated after 500 images.
double TwoLayerPotential(double K, double h, double x);

// Probe distance (fraction of D) at which the fall-of-potential test reads the
// true resistance; bisection with 20 halvings between 0.05 and 0.95.
double FopProbeDistance(double K, double h);

// Relative error of the 61.8 % rule for an electrode of radius r (fraction of D).
double FopRuleError(double r, double K, double h);
