// Which cells of a contour grid each level crosses, found once by the run,
// so that the plot window draws a map in a time that follows its lines, not
// its levels times its cells: a map of 100,000 levels over 2,401 cells
// would otherwise visit 240 million cells at every repaint.
//
// A cell, with the corners grid[i][j], grid[i][j+1], grid[i+1][j] and
// grid[i+1][j+1], is crossed by the level z exactly when all four corners
// are finite and min <= z < max. A side of the cell holds a crossing where z
// lies at or above one of its corners and below the other, so a cell has 0,
// 2 or 4 crossings, and none exactly when z lies outside [min, max). Where
// the line runs in a crossed cell depends on the picture, and stays with the
// plot.
#pragma once

#include <cstdint>
#include <vector>

#include "script/ContourLevels.h"

// The most pieces of line (one level crossing one cell) a map may have. The
// plot window draws about 330,000 of them a second (each a pen two pixels
// wide with round ends, there and back), and draws them all again whenever
// the plot is redrawn: 200,000 take about 0.6 s. A map of more would keep
// the window from answering.
inline constexpr double MostContourPieces = 200000;

// The bytes each piece takes while the map is shown: its cell in the run's
// list and in the plot window's copy, the run's work pair (level, cell)
// while the list is sorted by level, and at most a level of its own (number
// and start) in both lists.
inline constexpr double ContourPieceBytes = 2 * 8 + 16 + 2 * (4 + 8);

struct ContourCrossings {
    // The levels that cross at least one cell, rising.
    std::vector<int32_t> levels;
    // The cells of levels[m] are cells[starts[m]] up to cells[starts[m + 1]]
    // (not included); one start more than levels.
    std::vector<int64_t> starts;
    // Cell (i, j) as i * (ny - 1) + j, rising within a level: in the order
    // the map is drawn, level by level, i, then j.
    std::vector<int64_t> cells;

    // False for crossings never looked for (no starts at all).
    bool Found() const { return !starts.empty(); }
};

// Counts the map's pieces in pieces: for every cell the number of levels
// that cross it, summed (beyond any integer type for the largest maps, hence
// a double). When they are at most mostPieces, crossings lists them;
// otherwise it is left empty (not Found) and no list is made, however many
// they are. One pass over the cells, with one search of the levels each.
// False when a stop was requested.
bool FindContourCrossings(const double* const* grid, int32_t nx, int32_t ny, const ContourLevels& levels,
                          double mostPieces, double& pieces, ContourCrossings& crossings);
