// The cells each contour level crosses, found by bisection over the levels,
// against every level tried on every cell: a cell is crossed by z exactly
// when its four corners are finite and min <= z < max.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "numeric/RunFlags.h"
#include "script/ContourCrossings.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Holds nx rows of ny values made by f(i, j); pointers lists each row's storage, the row-array
// form that FindContourCrossings takes.
struct Grid {
    int nx, ny;
    std::vector<std::vector<double>> rows;
    std::vector<const double*> pointers;
    Grid(int nx, int ny, double (*f)(int, int)) : nx(nx), ny(ny), rows(nx, std::vector<double>(ny))
    {
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < ny; ++j)
                rows[i][j] = f(i, j);
            pointers.push_back(rows[i].data());
        }
    }
};

// (level, cell) in drawing order, every level tried on every cell.
std::vector<std::pair<int, long long>> EveryLevelOnEveryCell(const Grid& g, const ContourLevels& levels)
{
    std::vector<std::pair<int, long long>> found;
    // A cell is the square with lower corner (i, j), for i < nx - 1 and j < ny - 1; its index is
    // i*(ny - 1) + j, so with ny = 4, cell (1, 2) is 5.
    for (int k = 0; k < levels.count; ++k) {
        const double z = levels.At(k);
        for (int i = 0; i + 1 < g.nx; ++i)
            for (int j = 0; j + 1 < g.ny; ++j) {
                const double c[4] = {g.rows[i][j], g.rows[i][j + 1], g.rows[i + 1][j], g.rows[i + 1][j + 1]};
                bool finite = true;
                double lo = Inf, hi = -Inf;
                for (double v : c) {
                    // fmin and fmax skip NaN, so only the finite flag keeps a cell with a NaN
                    // corner out.
                    finite = finite && std::isfinite(v);
                    lo = std::fmin(lo, v);
                    hi = std::fmax(hi, v);
                }
                // The range is half-open: on the Sum grid, level 0 crosses the cell with corners
                // 0, 1, 1, 2, but level 2 does not, since 2 is its largest corner.
                if (finite && lo <= z && z < hi)
                    found.emplace_back(k, static_cast<long long>(i) * (g.ny - 1) + j);
            }
    }
    return found;
}

// Flattens the result: starts has one more entry than levels, and the cells of levels[m] are
// cells[starts[m]] up to but not including cells[starts[m + 1]]. Every listed level must cross at
// least one cell.
std::vector<std::pair<int, long long>> Listed(const ContourCrossings& c)
{
    std::vector<std::pair<int, long long>> listed;
    EXPECT_EQ(c.starts.size(), c.levels.size() + 1);
    for (size_t m = 0; m + 1 < c.starts.size(); ++m) {
        EXPECT_LT(c.starts[m], c.starts[m + 1]) << "a level listed crosses a cell";
        for (int64_t n = c.starts[m]; n < c.starts[m + 1]; ++n)
            listed.emplace_back(c.levels[m], c.cells[n]);
    }
    return listed;
}

double Sum(int i, int j) { return i + j; }
double Wavy(int i, int j) { return std::sin(0.9 * i) * std::cos(0.7 * j) + 0.05 * i * j; }
double Ramp(int i, int j) { return std::exp(0.3 * i + 0.2 * j); }
double NegativeRamp(int i, int j) { return -Ramp(i, j); }
// Values that repeat, some of them exactly on levels.
double Steps(int i, int j) { return static_cast<double>((i * 7 + j * 3) % 5); }
// Puts +inf, -inf and NaN at one point each, so every cell touching one of those points has a
// missing corner and is never crossed.
double WithHoles(int i, int j)
{
    if (i == 2 && j == 1)
        return Inf;
    if (i == 4 && j == 3)
        return -Inf;
    if (i == 1 && j == 4)
        return NaN;
    return i - j;
}

TEST(ContourCrossings, AreTheCellsWhoseCornersSpanTheLevel)
{
    const struct {
        const char* name;
        Grid grid;
        ContourLevels levels;  // count, logarithmic, first, step, last
    } cases[] = {
        {"rising levels", {5, 4, Sum}, {8, false, 0.5, 1, 0}},
        {"levels on the corner values", {5, 4, Sum}, {8, false, 0, 1, 0}},
        {"cells beyond the last level", {5, 4, Sum}, {3, false, 0.5, 1, 0}},
        {"cells beyond the last falling level", {5, 4, Sum}, {3, false, 6.5, -1, 0}},
        {"falling levels", {7, 6, Wavy}, {9, false, 1, -0.25, 0}},
        {"equal levels", {7, 6, Wavy}, {5, false, 0.1, 0, 0}},
        {"a single level", {7, 6, Wavy}, {1, false, -0.2, 0, 0}},
        {"repeated values", {9, 8, Steps}, {11, false, -0.5, 0.5, 0}},
        {"cells with missing corners", {6, 6, WithHoles}, {12, false, -5.5, 1, 0}},
        {"logarithmic levels", {8, 8, Ramp}, {30, true, 1, 0, 100}},
        {"logarithmic levels falling", {8, 8, Ramp}, {30, true, 100, 0, 1}},
        {"negative logarithmic levels", {8, 8, NegativeRamp}, {17, true, -2, 0, -50}},
        {"a logarithmic series through zero", {8, 8, Wavy}, {9, true, -1, 0, 1}},
        {"an infinite step", {5, 4, Sum}, {8, false, 0.5, Inf, 0}},
        {"a first level that is not a number", {5, 4, Sum}, {8, false, NaN, 1, 0}},
        {"steps past the largest double", {5, 4, Sum}, {4, false, 1, 1e308, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = EveryLevelOnEveryCell(c.grid, c.levels);
        // Kept as a double, the type in which the search reports its piece count.
        const double count = static_cast<double>(expected.size());
        // Starts at -1 so the check below shows the search wrote the count.
        double pieces = -1;
        ContourCrossings crossings;
        ASSERT_TRUE(FindContourCrossings(c.grid.pointers.data(), c.grid.nx, c.grid.ny, c.levels,
                                         MostContourPieces, pieces, crossings));
        EXPECT_EQ(pieces, count);
        EXPECT_TRUE(crossings.Found());
        EXPECT_EQ(Listed(crossings), expected);
        // One piece fewer allowed: counted all the same, and no list made.
        if (count > 0) {
            // A limit one below the true count must still give the full count, but leave the list
            // empty and Found false.
            ASSERT_TRUE(FindContourCrossings(c.grid.pointers.data(), c.grid.nx, c.grid.ny, c.levels, count - 1,
                                             pieces, crossings));
            EXPECT_EQ(pieces, count);
            EXPECT_FALSE(crossings.Found());
            EXPECT_TRUE(crossings.cells.empty());
        }
    }
}

// 2^31 - 1 logarithmic levels from 1 to 4 over cells whose corners are 1, 2,
// 2 and 4: every level but the last (4 itself) crosses each cell; the count
// passes 2^32 and is found without a list of the levels.
TEST(ContourCrossings, PiecesBeyondEveryIntegerAreCounted)
{
    // The level count is the largest int, and the levels run logarithmically from 1 to 4.
    const ContourLevels levels{2147483647, true, 1, 0, 4};
    const struct {
        int nx, ny;
        double pieces;
    } cases[] = {{2, 2, 2147483646.0}, {3, 3, 4 * 2147483646.0}};
    for (const auto& c : cases) {
        const Grid grid(c.nx, c.ny, [](int i, int j) { return (i % 2 + 1.0) * (j % 2 + 1.0); });
        double pieces = 0;
        ContourCrossings crossings;
        ASSERT_TRUE(FindContourCrossings(grid.pointers.data(), c.nx, c.ny, levels, MostContourPieces, pieces,
                                         crossings));
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_FALSE(crossings.Found());
    }
}

TEST(ContourCrossings, AStopRequestEndsTheSearch)
{
    const Grid grid(5, 4, Sum);
    const ContourLevels levels{8, false, 0.5, 1, 0};
    // Set before the call so the search ends at once and returns false; the reset below keeps
    // later tests from stopping, and the EXPECT lets it run even on failure.
    StopFlag = 1;
    double pieces = 0;
    ContourCrossings crossings;
    EXPECT_FALSE(FindContourCrossings(grid.pointers.data(), 5, 4, levels, MostContourPieces, pieces, crossings));
    StopFlag = 0;
}

} // namespace
