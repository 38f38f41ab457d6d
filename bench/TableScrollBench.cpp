// One scroll step of a read-only table whose column widths fit the
// content: the bar moves one position and the table is drawn again into an
// 800 x 600 picture. A step of a 40,000-row table should cost about what a
// step of a 40-row table costs, since the widths are measured once and kept;
// the last benchmark measures them at every draw, for comparison.
//
// Compare the first two side by side:
//   TableScrollBench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//                    --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/FormRecord.h"
#include "forms/ReadOnlyTable.h"
#include "platform/Image.h"
#include "platform/PlatformWindow.h"

namespace {

std::vector<FormWord> TableRecord()
{
    std::vector<FormWord> r;
    for (int w : {0, TypeCode(FormObjectType::Pinax), 0, 0, 2, 0, 0, 780, 580})
        WriteRecordWord(w, r);
    for (COLORREF c : {0x000000u, 0xE0E0E0u, 0x000000u, 0xFFFFFFu})
        WriteRecordInt(c, r);
    // Border, header font and alignment, cell font and alignment, labels,
    // headers, bars, row height 20, fixed width 50, fitted widths, rows.
    for (int w : {3, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 20, 50, 1, 2})
        WriteRecordWord(w, r);
    r[0] = static_cast<FormWord>(r.size());
    return r;
}

// The table on a window of its own, so that it has its real scroll bars.
struct ScrollingTable {
    explicit ScrollingTable(int rows) : window(&events), image(800, 600), dc(image.CreateDC())
    {
        const auto record = TableRecord();
        table.Load(record.data());
        table.parent = &window;
        table.SetSize(rows, 3);
        const char* headers[] = {"Event Type", "Date/Time", "Event\nDescription"};
        for (int c = 0; c < 3; ++c)
            table.SetColumnHeader(c, headers[c]);
        for (int r = 0; r < rows; ++r) {
            table.rowLabels[r] = std::to_string(r + 1);
            table.SetCell(r, 0, r % 7 == 0 ? "Frequency Transient" : "Voltage Violation");
            table.SetCell(r, 1, "12/26/2017 03:12:" + std::to_string(10 + r % 50));
            table.SetCell(r, 2, "BUS: B" + std::to_string(6000 + r) + ", V = 1.07 PU");
        }
        table.CreateControl();
        table.Draw(dc.get(), &transform);
    }
    // One step down, or back to the top from the last position.
    void Step()
    {
        const bool atEnd = table.firstVisibleRow / table.scrollUnit >= table.scrollMaximum - table.scrollPage;
        table.OnVScroll(atEnd ? SB_TOP : SB_LINEDOWN, 0, table.VerticalBar());
        table.Draw(dc.get(), &transform);
    }

    WindowEvents events;
    PlatformWindow window;
    Image image;
    std::unique_ptr<DeviceContext> dc;
    FormTransform transform;
    CxPinax table;
};

void ScrollStep(benchmark::State& state)
{
    ScrollingTable t(static_cast<int>(state.range(0)));
    for (auto _ : state)
        t.Step();
}
BENCHMARK(ScrollStep)->Arg(40)->Arg(40000)->Unit(benchmark::kMicrosecond);

void ScrollStepMeasuringEveryDraw(benchmark::State& state)
{
    ScrollingTable t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        t.table.InvalidateColumnWidths();
        t.Step();
    }
}
BENCHMARK(ScrollStepMeasuringEveryDraw)->Arg(40000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
