// libFuzzer entry that loads a form and draws it: the input is the bytes of
// a form file, loaded by the form window as a user's form would be, then
// painted into the recording device context at a few window sizes, from
// smaller than any form to larger than a screen. Every plot is given a
// sparse and a dense curve first, so that the scaling and curve thinning
// run at every box size a damaged form can produce.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "forms/CxDialog.h"
#include "forms/CxPlot.h"
#include "platform/Application.h"
#include "platform/RecordingDC.h"

namespace {

// The form window reads its form from a path: an in-memory file stands in
// for it, rewritten for every input.
class MemoryFile {
public:
    MemoryFile() : fd(memfd_create("form", 0)) {}
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }
    bool Write(const std::uint8_t* data, std::size_t size)
    {
        if (fd < 0 || ftruncate(fd, 0) != 0)
            return false;
        return size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size);
    }

private:
    int fd;
};

void GiveCurves(CxPlot& plot)
{
    plot.FillSampleContent();
    plot.curveCount = 2;
    plot.curves[1].pointCount = 1000;
    plot.curves[1].axis = 1;
    plot.AllocateCurves();
    for (int i = 0; i < 1000; ++i) {
        plot.curves[0].y[i % 100] = std::sin(0.1 * i);
        plot.curves[1].y[i] = std::cos(0.01 * i) * i;
    }
    // Drawn straight into the recording context: an off-screen image of a
    // large plot would make every run slow.
    plot.memorySurface = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsurePlatformApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    if (!file.Write(data, size))
        return 0;
    CxDialog form;
    form.formPath = file.Path();
    if (!form.LoadForm())
        return 0;
    for (CxObject* object : form.Objects(FormListKind::Plots))
        if (auto* plot = dynamic_cast<CxPlot*>(object))
            GiveCurves(*plot);
    if (!form.ComputeLogicalRect())
        return 0;
    for (Size window : {Size{24, 18}, Size{320, 240}, Size{1600, 1200}}) {
        RecordingDC dc(window);
        form.clientRect = {0, 0, window.cx, window.cy};
        if (form.ComputeScreenTransform())
            form.DrawForm(&dc);
    }
    return 0;
}
