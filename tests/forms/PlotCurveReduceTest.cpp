/*
 * Checks that a dense curve reduced to a few of its points draws exactly the same pixels as the
 * full curve, and that a sparse curve loses no points. Each case builds 60,000 samples, takes the
 * indices ReducedCurveIndices keeps, and draws the full, reduced and dense-drawn versions into
 * separate images. The images are then compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "forms/DrawPrimitives.h"
#include "forms/PlotCurveReduce.h"
#include "platform/Image.h"

namespace {

// Infinity stands for a missing y value in the cases with gaps.
constexpr double Missing = std::numeric_limits<double>::infinity();

// Draws the curve through the given points into a fresh picture.
Image Drawn(const std::vector<double>& x, const std::vector<double>& y, const PlotRanges& r, bool logX, int width,
            bool dense = false)
{
    // A fresh 320 x 240 image and the same 300 x 220 drawing rectangle each time, so two images
    // differ only where their curves differ.
    Image image(320, 240);
    auto dc = image.CreateDC();
    const int n = static_cast<int>(x.size());
    if (dense)
        DrawDenseCurve(*dc, {10, 10, 310, 230}, x.data(), y.data(), n, r, 0x0000FF, logX, false, width);
    else
        DrawCurve(*dc, {10, 10, 310, 230}, x.data(), y.data(), n, r, 0x0000FF, logX, false, width, 0, nullptr, -1);
    dc.reset();
    return image;
}

// Both images are read over a's size, so the pair must be the same size.
int DifferentPixels(const Image& a, const Image& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

TEST(PlotCurveReduce, DenseCurveKeepsItsPixelsWithFewPoints)
{
    struct Case {
        const char* name;
        bool logX;
        int width;
        bool gaps;
    } const cases[] = {
        {"thin", false, 0, false},
        {"wide", false, 2, false},
        {"log x", true, 1, false},
        {"missing points", false, 2, true},
    };
    for (const Case& c : cases) {
        const int n = 60000;
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            // The log case spreads x over three decades, 1 .. 1000, the x range below; the linear
            // case spans 0 .. 59.999 within 0 .. 60.
            x[i] = c.logX ? std::pow(10.0, 3.0 * i / n) : i * 1e-3;
            y[i] = std::sin(i * 0.0021) + 0.4 * std::sin(i * 0.37);
            // Indices 8801 .. 8999 of every 9000 are missing: 199 gaps in each run.
            if (c.gaps && i % 9000 > 8800)
                y[i] = Missing;
        }
        const PlotRanges r{c.logX ? 1.0 : 0.0, c.logX ? 1000.0 : 60.0, -1.5, 1.5};
        const std::vector<int> keep = ReducedCurveIndices({10, 10, 310, 230}, x.data(), y.data(), n, r, c.logX);
        std::vector<double> kx, ky;
        for (int i : keep) {
            kx.push_back(x[i]);
            ky.push_back(y[i]);
        }
        // Fewer than 6,000 of the 60,000 points may survive.
        EXPECT_LT(keep.size(), n / 10) << c.name;
        const Image full = Drawn(x, y, r, c.logX, c.width);
        EXPECT_EQ(DifferentPixels(full, Drawn(kx, ky, r, c.logX, c.width)), 0) << c.name;
        EXPECT_EQ(DifferentPixels(full, Drawn(x, y, r, c.logX, c.width, true)), 0) << c.name << " in pieces";
    }
}

TEST(PlotCurveReduce, SparseCurveKeepsEveryPoint)
{
    // Four points over 300 pixels are sparse, so even the missing one keeps its index.
    const std::vector<double> x{0, 10, 20, 30}, y{1, Missing, 3, 2};
    const std::vector<int> keep = ReducedCurveIndices({0, 0, 300, 200}, x.data(), y.data(), 4, {0, 30, 0, 4}, false);
    EXPECT_EQ(keep, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
