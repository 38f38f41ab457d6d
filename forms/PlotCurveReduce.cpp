#include "forms/PlotCurveReduce.h"

#include <algorithm>
#include <limits>

#include "forms/DrawPrimitives.h"

std::vector<int> ReducedCurveIndices(const Rect& rect, const double* x, const double* y, int count,
                                     const PlotRanges& ranges, bool logX)
{
    constexpr double Missing = std::numeric_limits<double>::infinity();
    std::vector<int> keep;
    keep.reserve(static_cast<size_t>(std::clamp(4 * (rect.Width() + 2) + 16, 0, std::max(count, 0))));
    int i = 0;
    while (i < count) {
        if (y[i] == Missing) {
            keep.push_back(i++);
            continue;
        }
        // A run of present points in one column.
        const int column = MapXToPixel(rect, ranges, logX, x[i]);
        const int first = i;
        int low = i, high = i;
        ++i;
        while (i < count && y[i] != Missing && MapXToPixel(rect, ranges, logX, x[i]) == column) {
            if (y[i] < y[low])
                low = i;
            if (y[i] > y[high])
                high = i;
            ++i;
        }
        const int last = i - 1;
        if (i == count) {
            // The curve's own end: its last pixel is left out unless a stroke
            // passes it on the way, which only all the points can tell.
            for (int k = first; k <= last; ++k)
                keep.push_back(k);
            break;
        }
        int run[4] = {first, low, high, last};
        std::sort(run, run + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || run[k] != run[k - 1])
                keep.push_back(run[k]);
    }
    return keep;
}

void DrawDenseCurve(DeviceContext& dc, const Rect& rect, const double* x, const double* y, int count,
                    const PlotRanges& ranges, COLORREF colour, bool logX, bool logY, int widthCode)
{
    constexpr int PieceLength = 16;
    const std::vector<int> keep = ReducedCurveIndices(rect, x, y, count, ranges, logX);
    const int kept = static_cast<int>(keep.size());
    std::vector<double> kx(keep.size()), ky(keep.size());
    for (int i = 0; i < kept; ++i) {
        kx[i] = x[keep[i]];
        ky[i] = y[keep[i]];
    }
    // Each piece starts at the point where the one before ended.
    for (int start = 0; start < kept - 1; start += PieceLength - 1)
        DrawCurve(dc, rect, kx.data() + start, ky.data() + start, std::min(PieceLength, kept - start), ranges, colour,
                  logX, logY, widthCode, 0, nullptr, -1);
}
