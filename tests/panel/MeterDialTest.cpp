// The meters' dial pictures against their sliders: drawn at a meter's size,
// each mark of the dial stands within a pixel of where the slider shows a
// reading of that value.
#include "panel/MeterDials.h"

#include <gtest/gtest.h>

#include "forms/DrawBox.h"
#include "forms/FormTransform.h"
#include "panel/Multimeter.h"
#include "platform/Application.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

// The middles of the runs of dark pixels on row y from x0 to x1, each
// weighted by darkness; pixel x covers [x, x + 1).
std::vector<double> DarkRuns(const Image& image, int y, int x0, int x1)
{
    std::vector<double> middles;
    double weight = 0, moment = 0;
    for (int x = x0; x <= x1; ++x) {
        const COLORREF c = x < x1 ? image.GetPixel(x, y) : 0xFFFFFF;
        const int grey = static_cast<int>((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF)) / 3;
        const double dark = grey < 216 ? 240 - grey : 0;
        if (dark > 0) {
            weight += dark;
            moment += dark * (x + 0.5);
        } else if (weight > 0) {
            middles.push_back(moment / weight);
            weight = moment = 0;
        }
    }
    return middles;
}

TEST(MeterDials, MarksStandWhereTheSliderShowsTheirValues)
{
    EnsurePlatformApplication();
    struct Row {
        MeterDisplayType type;
        int width;  // of the meter's box in pixels
    };
    const std::vector<Row> rows = {
        {MeterDisplayType::Meter01, 620},
        {MeterDisplayType::Meter01, 300},
        {MeterDisplayType::LogMeter, 620},
        {MeterDisplayType::LogMeter, 446},  // the picture's own width inside
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(static_cast<int>(row.type)) + " at " + std::to_string(row.width);
        GaugeFields fields;
        fields.displayType = static_cast<int>(row.type);
        fields.equations = "M_V_A";
        const auto record = GaugeRecord(fields, 0, {0, 0, row.width, 100});
        CxMultimeter gauge;
        ASSERT_TRUE(gauge.Load(record.data()));
        gauge.drawBox->bitmap = DrawMeterDial(row.type);
        gauge.drawBox->indicatorShown = 0;  // the dial alone
        Image screen(row.width + 1, 101);
        {
            auto dc = screen.CreateDC();
            FormTransform t;
            ASSERT_TRUE(gauge.Draw(dc.get(), &t));
        }
        // A row through the short marks, below the scale line.
        const Rect inner = gauge.drawBox->innerBox;
        const int y = inner.top + (inner.bottom - inner.top) * 27 / kMeterDialHeight;
        const std::vector<double> marks = DarkRuns(screen, y, inner.left, inner.right);
        const std::vector<DialMark> dial = MeterDialMarks(row.type);
        ASSERT_EQ(marks.size(), dial.size()) << name;

        const MeterDisplayRow& display = *FindMeterDisplay(static_cast<int>(row.type));
        const double m = 0.06 * (inner.right - inner.left);
        for (std::size_t i = 0; i < dial.size(); ++i) {
            // The slider at a reading just above the mark (the logarithmic
            // scale shows 0.1 itself as an underflow).
            CxDrawBox slider;
            MoveMeterIndicator(slider, display, dial[i].value * (1 + 1e-9));
            const double x = inner.left + m + slider.value * (inner.right - inner.left - 2 * m);
            EXPECT_NEAR(marks[i], x, 1.0) << name << ": the mark for " << dial[i].value;
        }
    }
}

}  // namespace
