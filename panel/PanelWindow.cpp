/*
 * Runs a bound panel in its own form window. StartRecordedPanel loads, binds and checks everything
 * first, and only then is a SampleFeeder built and the form's timer wired to OnTick. A heap-held
 * PanelRun is the state that RunPanelWindow and each tick share. Every tick feeds a batch of
 * steps, and the first tick that has nothing left to feed reports the screen once through `say`.
 */
#include "panel/PanelWindow.h"

#include "forms/DrawBox.h"
#include "forms/TextBox.h"
#include "panel/InstrumentPanel.h"
#include "panel/Multimeter.h"
#include "panel/RecordedSamples.h"
#include "values/NumberText.h"

namespace {

// Held through a unique_ptr so its address stays fixed while the form keeps a raw pointer to it as
// the timer's context.
struct PanelRun {
    InstrumentPanel panel;
    RecordedSamples samples;
    PanelWindowOptions options;
    std::function<void(const std::string&)> say;
    std::unique_ptr<SampleFeeder> feeder;
    bool reported = false;
};

std::string BoxText(const Rect& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

// Lines a test can check the screen against:
//   title TEXT
//   menu H                               (menu bar height above the canvas)
//   gauge I box L T R B                  (client pixels)
//   gauge I inner L T R B indicator P    (meters: the draw box's inner box)
//   gauge I shown TEXT                   (read-outs and status boxes)
void Report(PanelRun& run)
{
    CxDialog& form = run.panel.Form();
    // A form without a window reports an empty title and a menu height of 0 instead of failing.
    run.say("title " + (form.Window() ? form.Window()->Title() : std::string()));
    run.say("menu " + std::to_string(form.Window() ? form.Window()->MenuBarHeight() : 0));
    for (const CxMultimeter* g : run.panel.Gauges()) {
        const std::string head = "gauge " + std::to_string(g->index);
        run.say(head + " box " + BoxText(g->lastPixelBox));
        if (g->drawBox && g->drawBox->indicatorShown) {
            std::string position;
            AppendFixed(position, g->drawBox->value, 0, 6);
            run.say(head + " inner " + BoxText(g->drawBox->innerBox) + " indicator " + position);
        }
        if (g->textBox)
            run.say(head + " shown " + g->textBox->text);
    }
    run.say("samples done");
}

void OnTick(CxDialog*, void* context)
{
    auto& run = *static_cast<PanelRun*>(context);
    bool fed = false;
    // Stops after stepsPerTick steps or once fewer than two instants remain. With 20 per tick and
    // 5 steps left, this tick feeds 5 and the next feeds none and reports.
    for (int i = 0; i < run.options.stepsPerTick && run.feeder->Step(); ++i)
        fed = true;
    // The meters are evaluated once per tick, not after every step.
    if (fed)
        run.panel.EvaluateMeters();
    else if (!run.reported) {
        run.reported = true;
        Report(run);
    }
}

}  // namespace

int RunPanelWindow(const std::string& formPath, const std::string& samplesPath, const PanelWindowOptions& options,
                   const std::function<void(const std::string&)>& say)
{
    auto run = std::make_unique<PanelRun>();
    run->options = options;
    run->say = say;
    const PanelStart start = StartRecordedPanel(run->panel, run->samples, options.start, formPath, samplesPath);
    switch (start.step) {
    case PanelStartStep::Started:
        break;
    case PanelStartStep::FormUnreadable:
        say("cannot load the form " + formPath);
        break;
    case PanelStartStep::BindingRefused:
        say("binding refused");
        break;
    case PanelStartStep::RecordingRefused:
        say("cannot use the samples: " + start.why);
        break;
    case PanelStartStep::StartRefused:
        say("start refused: " + start.why);
        break;
    }
    // ExitStatus maps the failed step to 1 for a refused binding or start and 2 for an unusable
    // form or recording.
    if (start.step != PanelStartStep::Started)
        return start.ExitStatus();
    // Built only after a successful start; its constructor sets the panel's tick to one sample
    // period.
    run->feeder = std::make_unique<SampleFeeder>(run->panel, run->samples);
    CxDialog& form = run->panel.Form();
    form.context = run.get();
    form.timerInterval = options.tickMilliseconds;
    form.timerCallback = OnTick;
    // Blocks until the window is closed, so `run` outlives every tick; the result is 0 whether or
    // not the samples were used up.
    form.DoModal();
    return 0;
}
