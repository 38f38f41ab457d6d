#include "panel/RecordedSamples.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <string_view>

#include "forms/PathHelpers.h"
#include "numeric/StorageLimit.h"
#include "panel/InstrumentPanel.h"
#include "panel/NamesAlike.h"
#include "panel/PanelNumbers.h"
#include "panel/PhasorEstimator.h"
#include "script/TextEncoding.h"
#include "script/WholeFile.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The longest line read: far beyond a header of a million names, and a
// bound on what one line of a damaged or foreign file can cost.
constexpr std::size_t kLongestLine = std::size_t{64} << 20;
// What an instant costs beyond its values: its vector and the allocator's
// bookkeeping.
constexpr std::size_t kHeldPerInstant = sizeof(std::vector<double>) + 16;

// A comment line has '#' as its first character other than blanks, tabs and
// commas, the separators a reader sees. A hidden byte before it (a control
// character, a byte-order mark) makes it a sample line, refused with its
// line number like any other damaged one, instead of a sample that vanishes
// unseen.
bool IsCommentLine(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t,");
    return first != std::string_view::npos && line[first] == '#';
}

bool ReadSamples(const std::string& path, RecordedSamples& samples, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    bool header = true;
    for (LineRead read; (read = ReadLineWithin(file, line, kLongestLine)) != LineRead::End;) {
        ++lineNumber;
        if (read == LineRead::TooLong) {
            error = path + " line " + std::to_string(lineNumber) + ": longer than " + std::to_string(kLongestLine) +
                    " bytes";
            return false;
        }
        // A byte-order mark that starts the file marks it as UTF-8, as an
        // editor or a spreadsheet writes it, and is no character of its
        // first line: it is dropped, as it is from a script or a variable
        // list. Anywhere else it is a character like any other.
        if (lineNumber == 1 && line.starts_with(kUtf8ByteOrderMark))
            line.erase(0, kUtf8ByteOrderMark.size());
        if (IsCommentLine(line))
            continue;
        const std::string damage = header ? ByteOutsideNames(line) : ByteOutsideNumbers(line);
        if (!damage.empty()) {
            error = path + " line " + std::to_string(lineNumber) + ": " + damage;
            return false;
        }
        // The header's names are read as the variable list declares them,
        // every character kept: a damaged name names no variable. Every
        // field is kept, however many, so that a count is the true one.
        const std::vector<std::string> fields =
            header ? SplitTextFields(TextFromUtf8Bytes(line), std::numeric_limits<int>::max()) : SplitPanelFields(line);
        if (fields.empty())
            continue;
        if (header) {
            samples.names = fields;
            header = false;
            // Of two columns alike in capitals, a variable would take its
            // samples from one and the other's would be lost.
            if (const auto alike = FirstNamesAlike(samples.names)) {
                const auto [j, i] = *alike;
                error = path + ": the columns " + samples.names[j] + " (column " + std::to_string(j + 1) + ") and " +
                        samples.names[i] + " (column " + std::to_string(i + 1) + ") name the same variable";
                return false;
            }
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
            // Larger samples can overflow the estimator's running sums, and
            // what is left of them after the window has moved on shows on
            // every gauge for the rest of the run.
            if (std::fabs(values[i]) > PhasorEstimator::kLargestSample) {
                error = path + " line " + std::to_string(lineNumber) +
                        ": too large for the phasor estimator (more than 1e301 in size): " + fields[i];
                return false;
            }
        }
        // What the samples hold, counted as the run's storage is, so that a
        // recording larger than the machine's memory is refused in time.
        RequireStorage(static_cast<double>(samples.instants.size() + 1),
                       static_cast<double>(values.size() * sizeof(double) + kHeldPerInstant));
        samples.instants.push_back(std::move(values));
    }
    if (header) {
        error = path + ": no line naming the variables";
        return false;
    }
    // Without a step nothing is estimated and the gauges would show the
    // empty sums as readings.
    if (samples.instants.empty()) {
        error = path + ": no samples after the line naming the variables";
        return false;
    }
    if (samples.instants.size() == 1) {
        error = path + ": only one sample; a step takes two";
        return false;
    }
    return true;
}

}  // namespace

bool ReadRecordedSamples(const std::string& path, RecordedSamples& samples, std::string& error)
{
    samples = {};
    try {
        return ReadSamples(path, samples, error);
    } catch (const std::bad_alloc&) {
        samples = {};
        error = path + ": too large to hold in memory";
        return false;
    }
}

namespace {

bool SameName(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (SameName(n, name))
            return true;
    return false;
}

bool RecordingFitsPanel(const std::string& path, const RecordedSamples& samples, const InstrumentPanel& panel,
                        std::string& error)
{
    // A misspelt column would be ignored and its variable read as 0.
    for (const std::string& column : samples.names) {
        if (!Contains(panel.declaredNames, column)) {
            error = path + ": the column " + column + " names no variable of the form";
            return false;
        }
    }
    for (const RelayVariable& v : panel.variables.variables) {
        if (!Contains(samples.names, v.name)) {
            error = path + ": no column for the measured variable " + v.name;
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadRecordingForPanel(const std::string& path, const InstrumentPanel& panel, RecordedSamples& samples,
                           std::string& error)
{
    return ReadRecordedSamples(path, samples, error) && RecordingFitsPanel(path, samples, panel, error);
}

SampleFeeder::SampleFeeder(InstrumentPanel& p, const RecordedSamples& s) : panel(p), samples(s)
{
    for (const RelayVariable& v : panel.variables.variables) {
        int column = -1;
        for (std::size_t i = 0; i < samples.names.size(); ++i)
            if (SameName(samples.names[i], v.name))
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
