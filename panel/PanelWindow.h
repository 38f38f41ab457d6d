// An instrument panel in its form window, fed with recorded samples on the
// window's timer (formhost --panel).
#pragma once

#include <functional>
#include <string>

#include "panel/PanelStartOptions.h"

struct PanelWindowOptions {
    PanelStartOptions start;  // the recording's rate, as panel-run run takes it
    int stepsPerTick = 20;  // steps of two samples fed on each timer tick
    int tickMilliseconds = 20;
};

// Loads and binds the panel, starts it (StartRecordedPanel) and shows it
// until the window is closed, feeding the samples tick by tick and evaluating the gauges after
// each tick. When the samples are used up it reports, through `say`, the
// window's title, its menu bar's height and each gauge's pixel box and what
// it shows (see PanelWindow.cpp), then "samples done". Returns 0 when the
// window was closed, 1 when binding or starting is refused (a refused start
// said as "start refused: " and why), 2 for files that cannot be read and
// recordings that ReadRecordingForPanel refuses (said as "cannot use the
// samples: " and its message).
int RunPanelWindow(const std::string& formPath, const std::string& samplesPath, const PanelWindowOptions& options,
                   const std::function<void(const std::string&)>& say);
