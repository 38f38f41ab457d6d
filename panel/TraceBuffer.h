// The points of one time-domain trace. In sweep mode four segments take
// turns: the next one fills while the current one holds the last complete
// sweep. In ring mode (traces longer than half a second) segment 0 is a ring
// of P + extra points and the plot scrolls.
#pragma once

#include <vector>

struct TraceBuffer {
    int activeSegment = 0;
    int points = 0;          // P
    int length = 0;          // P, or P + extra in ring mode
    int writePosition = 0;
    int ringStart = 0;
    int extra = 10;
    int current = 0;         // segment holding the last complete sweep
    int next = 0;            // segment being filled
    int newData = 0;
    int ring = 0;
    std::vector<double> segments[4];
    double lastPoint = 0.0;  // the newest point pushed

    // Sizes the buffer for P points (P >= 2) in ring or sweep mode.
    void Setup(int pointCount, bool ringMode);
    // The segment just completed becomes current; the next of the four fills.
    void Rotate();
    // Appends one point.
    void Push(double x);
    // The P + 1 values the plot shows: in ring mode the newest P + 1 points,
    // oldest first; in sweep mode the last sweep and one point extrapolated
    // from its last two.
    void CopyTo(std::vector<double>& y) const;
};
