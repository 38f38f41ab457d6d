// The results that PLOT and CPLOT leave for the plot window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/MatrixStorage.h"
#include "script/ContourCrossings.h"

// One curve of a PLOT.
struct CPlotSeries {
    std::string xName;   // the variable's text (parametric form: the x expression's)
    std::string yName;   // the function's text (parametric form: the y expression's)
    std::vector<double> xValues;
    std::vector<double> yValues;
};

// The result of the last CPLOT. The grid has nx rows and ny columns and is
// owned by the program; grid(i, j) is the function at x sample i, y sample j.
struct CContourResult {
    int32_t nx = 0;
    int32_t ny = 0;
    int32_t logX = 0;   // 1 when x was swept logarithmically (count written negative)
    int32_t logY = 0;   // the same for y
    int32_t logZ = 0;   // 1 when the level count was written negative
    int32_t nz = 0;
    double z0 = 0.0;
    double dz = 0.0;
    double z1 = 0.0;    // the last level as written (the end of a logarithmic series)
    double x0 = 0.0;
    double x1 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    RealMatrix grid = nullptr;
    // The cells each level crosses: all that the plot draws.
    ContourCrossings crossings;
    std::string xName;
    std::string yName;
    std::string functionText;
};
