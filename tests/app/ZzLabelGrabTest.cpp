// TEMPORARY experiment: grabs plot windows for a list of programs.
#include <cstdlib>
#include "PlotWindowFixture.h"
#include "platform/PlatformWindow.h"

namespace {
// Adds no members; it only gives these grabs their own test name on top of the plot-window
// fixture.
class ZzGrab : public ScriptPlotWindowTest {};

TEST_F(ZzGrab, Grab)
{
    // Without GRAB_TAG the test is skipped, so ordinary runs do nothing. The tag prefixes each
    // image's file name.
    const char* tag = std::getenv("GRAB_TAG");
    if (!tag) GTEST_SKIP();
    // sx, sy set the subdivisions per axis and lx, ly the logarithmic axes. w, h give a window
    // size, where 0 keeps the current size.
    struct Case { const char* name; const char* program; int sx, sy, lx, ly, w, h; } const cases[] = {
        {"neg123456", "PLOT(X, X, -123456, -100000, 11)", 6, 6, 0, 0, 0, 0},
        {"neg123456_700", "PLOT(X, X, -123456, -100000, 11)", 6, 6, 0, 0, 700, 520},
        {"e300", "PLOT(X, X, -1E300, 1E300, 11)", 6, 6, 0, 0, 0, 0},
        {"em300", "PLOT(X, X, -1E-300, 1E-300, 11)", 6, 6, 0, 0, 0, 0},
        {"small10", "PLOT(X, X, 0, 0.00001, 11)", 10, 6, 0, 0, 0, 0},
        {"small20", "PLOT(X, X, 0, 0.00001, 11)", 20, 20, 0, 0, 0, 0},
        {"e6", "PLOT(X, X, 1E6, 1E6+1, 11)", 6, 6, 0, 0, 0, 0},
        {"e8", "PLOT(X, X, 123456789, 123456790, 11)", 6, 6, 0, 0, 0, 0},
        {"e7", "PLOT(X, -1.234E+07*(1+X*X), 0, 1, 11)", 6, 6, 0, 0, 0, 0},
        {"log290", "PLOT(X, X, 1E290, 1E295, -11)", 6, 6, 1, 1, 0, 0},
        {"sin", "PLOT(X, SIN(X), 0, 2*PI, 200)", 6, 6, 0, 0, 0, 0},
        {"sin20", "PLOT(X, SIN(X), 0, 2*PI, 200)", 20, 20, 0, 0, 0, 0},
        {"sin700", "PLOT(X, SIN(X), 0, 2*PI, 200)", 6, 6, 0, 0, 700, 520},
        {"exp", "PLOT(X, EXP(X), 0, 10, 100)", 6, 6, 0, 0, 0, 0},
        {"logexp", "PLOT(X, EXP(X), 1, 10, 100)", 6, 6, 1, 1, 0, 0},
        {"big", "PLOT(X, 1000*X, 0, 90, 100)", 6, 6, 0, 0, 0, 0},
        {"tiny", "PLOT(X, X*1E-3, 0, 0.01, 100)", 6, 6, 0, 0, 0, 0},
        {"neg", "PLOT(X, -X*X, -5, 3, 100)", 12, 12, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NumSubdivisions[0] = c.sx; NumSubdivisions[1] = c.sy;
        LogAxes[0] = c.lx; LogAxes[1] = c.ly;
        // Closes a plot form left by the previous case and lets its events run before the next
        // program starts.
        if (window.plotForm) { window.plotForm->CloseForm(); ProcessPendingEvents(); }
        RunAndShow(c.program);
        // Resizes in place at the current position, then processes events so the new size is laid
        // out before the snapshot.
        if (c.w) { Win().PlaceWindow(Win().Position().x, Win().Position().y, c.w, c.h); ProcessPendingEvents(); }
        ProcessPendingEvents();
        // For example, tag "a" and case "sin" give "a_sin.png" in the labels folder.
        Win().Snapshot().Save(std::string("/tmp/labels/") + tag + "_" + c.name + ".png");
    }
}
}
#include "forms/FontTable.h"
namespace {
TEST(ZzMeasure, Widths)
{
    // Skipped without GRAB_TAG, like Grab.
    if (!std::getenv("GRAB_TAG")) GTEST_SKIP();
    // Called before making the image and device context that the measurements use.
    EnsurePlatformApplication();
    Image img(100, 100);
    auto dc = img.CreateDC();
    for (int u : {12, 15, 18, 24, 30, 82}) {
        // Prints one line per size u: the height of "0", then the width of each sample text.
        FontSpec f; CreateFormFont(f, u, 0, 0, 0); dc->SelectFont(f);
        std::printf("u=%d h=%d:", u, dc->GetTextExtent("0").cy);
        // Samples shaped like axis labels, from a single digit up to a long scientific form.
        for (const char* s : {"0", "-", ".", "90000", "-99999", "-25.0", "-0.050", "-0.0050", "-0.00050", "-0.000050", "1.000e+06", "-1.200e+300"})
            std::printf(" %s=%d", s, dc->GetTextExtent(s).cx);
        std::printf("\n");
    }
}
}
