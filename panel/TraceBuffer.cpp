/*
 * Stores the samples of a plotted trace in the layout Setup chooses. In sweep mode four equal
 * segments take turns: Push fills one, and when it is full Rotate makes it current. In ring mode
 * one circular segment is overwritten, and ringStart follows the oldest plotted point. CopyTo
 * reads from whichever layout is active. Push does nothing until Setup has given the buffer a
 * length.
 */
#include "panel/TraceBuffer.h"

void TraceBuffer::Setup(int pointCount, bool ringMode)
{
    ring = ringMode ? 1 : 0;
    activeSegment = 0;
    points = pointCount;
    writePosition = 0;
    ringStart = 0;
    newData = 0;
    lastPoint = 0.0;
    for (auto& segment : segments)
        segment.clear();
    if (ring) {
        length = points + extra;
        segments[0].assign(static_cast<std::size_t>(length), 0.0);
        current = next = 0;
    } else {
        length = points;
        for (auto& segment : segments)
            segment.assign(static_cast<std::size_t>(points), 0.0);
        // Rotating from segment 0 makes current 0 and next 1, so the first sweep fills segment 1
        // while the all-zero segment 0 is shown.
        Rotate();
    }
}

void TraceBuffer::Rotate()
{
    current = activeSegment;
    next = (activeSegment + 1) % 4;
    activeSegment = next;
}

void TraceBuffer::Push(double x)
{
    if (length <= 0)
        return;
    segments[next][static_cast<std::size_t>(writePosition)] = x;
    lastPoint = x;
    ++writePosition;
    if (writePosition >= length) {
        writePosition = 0;
        if (!ring) {
            Rotate();
            newData = 1;
        }
    }
    if (ring) {
        newData = 1;
        // Worked case: P = 100 and extra 10 give length 110; after the point at index 4,
        // writePosition is 5 and ringStart is 14, so indices 14..109 and 0..4 are the newest 101
        // points.
        ringStart = (writePosition - 1 + extra) % length;
    }
}

void TraceBuffer::CopyTo(std::vector<double>& y) const
{
    const std::size_t count = static_cast<std::size_t>(points) + 1;
    y.resize(count);
    if (points < 2)
        return;
    if (ring) {
        // Exactly the newest P + 1 points: ringStart is the oldest of them.
        const std::vector<double>& r = segments[0];
        for (std::size_t j = 0; j < count; ++j)
            y[j] = r[(static_cast<std::size_t>(ringStart) + j) % static_cast<std::size_t>(length)];
        return;
    }
    const std::vector<double>& c = segments[current];
    for (int j = 0; j < points; ++j)
        y[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j)];
    // The extra point extends the last slope; for example, last two points 3 and 5 give 7.
    y[static_cast<std::size_t>(points)] = 2 * c[static_cast<std::size_t>(points - 1)] -
                                          c[static_cast<std::size_t>(points - 2)];
}
