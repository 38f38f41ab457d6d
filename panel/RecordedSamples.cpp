#include "panel/RecordedSamples.h"

#include <cmath>
#include <fstream>

#include "forms/PathHelpers.h"
#include "panel/InstrumentPanel.h"
#include "panel/PanelNumbers.h"

bool ReadRecordedSamples(const std::string& path, RecordedSamples& samples, std::string& error)
{
    samples = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    bool header = true;
    while (std::getline(file, line)) {
        ++lineNumber;
        const std::vector<std::string> fields = SplitPanelFields(line);
        if (fields.empty() || fields[0][0] == '#')
            continue;
        if (header) {
            samples.names = fields;
            header = false;
            continue;
        }
        if (fields.size() != samples.names.size()) {
            error = path + " line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                    " values for " + std::to_string(samples.names.size()) + " variables";
            return false;
        }
        std::vector<double> values(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // One infinite or NaN sample would stay in the estimator's running
            // sums for the rest of the run: refuse it like any other non-number.
            if (!ParsePanelNumber(fields[i], values[i]) || !std::isfinite(values[i])) {
                error = path + " line " + std::to_string(lineNumber) + ": not a number: " + fields[i];
                return false;
            }
        }
        samples.instants.push_back(std::move(values));
    }
    if (header) {
        error = path + ": no line naming the variables";
        return false;
    }
    return true;
}

SampleFeeder::SampleFeeder(InstrumentPanel& p, const RecordedSamples& s) : panel(p), samples(s)
{
    for (const RelayVariable& v : panel.variables.variables) {
        int column = -1;
        for (std::size_t i = 0; i < samples.names.size(); ++i)
            if (UpperCase(samples.names[i]) == UpperCase(v.name))
                column = static_cast<int>(i);
        columnOfVariable.push_back(column);
    }
    // The first instant is the previous sample of the first step.
    panel.currentTick = panel.ticksPerSample;
}

bool SampleFeeder::Step()
{
    if (nextInstant + 2 > samples.instants.size())
        return false;
    const std::vector<double>& previous = samples.instants[nextInstant];
    const std::vector<double>& newest = samples.instants[nextInstant + 1];
    for (std::size_t k = 0; k < panel.variables.variables.size() && k < columnOfVariable.size(); ++k) {
        const int column = columnOfVariable[k];
        if (column < 0)
            continue;
        RelayVariable& v = panel.variables.variables[k];
        v.previousSample = previous[static_cast<std::size_t>(column)];
        v.newestSample = newest[static_cast<std::size_t>(column)];
    }
    if (steps > 0)
        panel.currentTick += 2 * panel.ticksPerSample;
    nextInstant += 2;
    ++steps;
    panel.SimulationStep();
    panel.SampleMeters();
    return true;
}

double SampleFeeder::Time() const
{
    return static_cast<double>(panel.currentTick) / kTicksPerSecond;
}
