// Selects again, when it goes, the pen and the brush that were selected
// when it was made: a drawing routine that selects its own leaves the
// device context as it found it on every way out.
#pragma once

#include "platform/DeviceContext.h"

class PenAndBrushKeeper {
public:
    explicit PenAndBrushKeeper(DeviceContext& dc) : dc(dc), pen(dc.CurrentPen()), brush(dc.CurrentBrush()) {}
    ~PenAndBrushKeeper()
    {
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
    }
    PenAndBrushKeeper(const PenAndBrushKeeper&) = delete;
    PenAndBrushKeeper& operator=(const PenAndBrushKeeper&) = delete;

private:
    DeviceContext& dc;
    Pen pen;
    Brush brush;
};
