/*
 * Routes engine output and speech to sinks held in atomic pointers. Each call loads its sink once,
 * so a single call uses one sink throughout.
 */
#include "values/Output.h"

#include <atomic>

namespace {
std::atomic<OutputSink*> outputSink{nullptr};
std::atomic<SpeechSink*> speechSink{nullptr};
}  // namespace

void AttachOutputSink(OutputSink* sink) { outputSink = sink; }
void AttachSpeechSink(SpeechSink* sink) { speechSink = sink; }
OutputSink* AttachedOutputSink() { return outputSink; }

void PrintOutput(const std::string& text)
{
    if (OutputSink* sink = outputSink) sink->AppendOutput(text);
}

void ReportError(const std::string& text, int line)
{
    OutputSink* sink = outputSink;
    // Without an output sink nothing happens, not even the speech.
    if (!sink) return;
    sink->AppendOutput(text);
    Speak("Error?", 1);
    sink->SelectErrorLine(line);
}

void SetBusy(int running)
{
    if (OutputSink* sink = outputSink) sink->ShowBusy(running);
}

void ShowStatusText(const std::string&, int) {}

bool Speak(const std::string& text, int purge)
{
    SpeechSink* sink = speechSink;
    return sink ? sink->Speak(text, purge != 0) : false;
}
