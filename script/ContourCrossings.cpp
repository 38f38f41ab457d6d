#include "script/ContourCrossings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numeric/RunFlags.h"

namespace {

// Logarithmic levels come from exp, which may round two neighbouring levels
// a unit in the last place out of order: the levels this far beyond the ends
// of a bisection are tested too. Even levels, first + k * step, rise or fall
// exactly with k (a product and a sum round monotonically): their bisection
// is exact and needs no fringe.
constexpr int32_t LogarithmicFringe = 2;

// The stop request is polled after this many cells.
constexpr int64_t CellsBetweenPolls = 4096;

bool Crosses(double z, double lo, double hi) { return lo <= z && z < hi; }

// Bisection over the levels, which rise or fall with k (or are all equal).
// Levels that are not numbers cross nothing: they are either all of them,
// or the first and the last show one (a first level that is infinite, or a
// step that is, or both).
class LevelSearch {
public:
    explicit LevelSearch(const ContourLevels& levels) : levels(levels), exact(!levels.logarithmic)
    {
        if (levels.count < 1)
            return;
        const double first = levels.At(0), last = levels.At(levels.count - 1);
        if (std::isnan(first) || std::isnan(last))
            return;
        direction = last >= first ? 1 : -1;
    }

    // The levels [from, to) with lo <= level < hi, for lo < hi.
    std::pair<int32_t, int32_t> Range(double lo, double hi) const
    {
        if (direction == 0)
            return {0, 0};
        const double near = direction > 0 ? lo : hi, far = direction > 0 ? hi : lo;
        const int32_t from = FirstPast(near, 0);
        if (!exact)
            return {from, FirstPast(far, 0)};
        // Exact levels: the second search starts where the first ended, and
        // the level there tells at once of a cell no level crosses (most).
        if (from == levels.count || Past(levels.At(from), far))
            return {from, from};
        return {from, FirstPast(far, from + 1)};
    }

    // How far beyond a range the levels are tested.
    int32_t Fringe() const { return exact ? 0 : LogarithmicFringe; }

private:
    // At or above v (rising levels), or below v (falling ones).
    bool Past(double z, double v) const { return direction > 0 ? z >= v : z < v; }

    // The first level from low on past v; the count when there is none.
    int32_t FirstPast(double v, int32_t low) const
    {
        int32_t high = levels.count;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (Past(levels.At(middle), v))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    const ContourLevels& levels;
    const bool exact;  // the levels rise or fall exactly with k
    int direction = 0;  // 0: no level is a number
};

// Calls visit(cell, lo, hi) for every cell whose four corners are finite and
// not all equal, in drawing order, with the least and the greatest corner.
// False when a stop was requested.
template <class Visit>
bool ForEachSpanningCell(const double* const* grid, int32_t nx, int32_t ny, Visit visit)
{
    int64_t cell = 0;
    for (int32_t i = 0; i + 1 < nx; ++i)
        for (int32_t j = 0; j + 1 < ny; ++j, ++cell) {
            if (cell % CellsBetweenPolls == 0 && StopRequested())
                return false;
            const double a = grid[i][j], b = grid[i][j + 1], c = grid[i + 1][j], d = grid[i + 1][j + 1];
            if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
                continue;
            const double lo = std::min({a, b, c, d}), hi = std::max({a, b, c, d});
            if (lo < hi)
                visit(cell, lo, hi);
        }
    return true;
}

} // namespace

bool FindContourCrossings(const double* const* grid, int32_t nx, int32_t ny, const ContourLevels& levels,
                          double mostPieces, double& pieces, ContourCrossings& crossings)
{
    const LevelSearch search(levels);
    pieces = 0;
    // (level, cell) in cell order; sorted by level, each level keeps them so.
    // Let go of, and no longer gathered, once the count passes mostPieces.
    std::vector<std::pair<int32_t, int64_t>> found;
    const bool done = ForEachSpanningCell(grid, nx, ny, [&](int64_t cell, double lo, double hi) {
        const auto [from, to] = search.Range(lo, hi);
        const bool wereFew = pieces <= mostPieces;
        pieces += to - from;
        if (pieces > mostPieces) {
            if (wereFew)
                found = decltype(found)();  // a new empty array: {} would keep the storage
            return;
        }
        const int32_t fringe = search.Fringe();
        for (int32_t k = std::max(from - fringe, 0); k < std::min(to, levels.count - fringe) + fringe; ++k)
            if (Crosses(levels.At(k), lo, hi))
                found.emplace_back(k, cell);
    });
    crossings = {};
    if (!done || pieces > mostPieces)
        return done;
    std::stable_sort(found.begin(), found.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    crossings.cells.reserve(found.size());
    for (const auto& [k, cell] : found) {
        if (crossings.levels.empty() || crossings.levels.back() != k) {
            crossings.levels.push_back(k);
            crossings.starts.push_back(static_cast<int64_t>(crossings.cells.size()));
        }
        crossings.cells.push_back(cell);
    }
    crossings.starts.push_back(static_cast<int64_t>(crossings.cells.size()));
    return true;
}
