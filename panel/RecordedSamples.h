// Recorded samples that drive a panel: a text file whose first line names
// the variables (M_V_A M_V_B ...), followed by one line of values per sample
// instant, the instants one sample period apart. Blank lines and lines
// starting with '#' (after blanks, tabs or commas, if any) are skipped; a
// line with any other byte before its '#' is a sample line, or the header,
// and checked as one. A UTF-8 byte-order mark that starts the file is
// dropped, as it is from a script. Fields are separated by blanks, tabs or
// commas; numbers use a point whatever the locale.
#pragma once

#include <string>
#include <vector>

class InstrumentPanel;

struct RecordedSamples {
    std::vector<std::string> names;
    std::vector<std::vector<double>> instants;  // one value per name each
};

// The header's names are UTF-8 text, each kept whole. False with a message
// naming both columns when two of the header's names are alike in capitals
// (the way a variable's column is found); false with a message naming the
// line when the file cannot be read, has no header, the header
// holds a control character other than a tab or a byte that is no UTF-8
// text (ByteOutsideNames), or a line after the header that is no comment holds a byte
// that is no part of a number, blank, tab or comma (a control character other
// than the CR of a CR LF line end, or a byte from 0x80 up; the field
// splitter would take it for a blank), has the wrong number of fields, a
// field that is not a finite number (nan, inf and values beyond the range
// of a double are refused) or a value larger in size than the phasor
// estimator takes (PhasorEstimator::kLargestSample); when fewer than
// two samples follow the header (a step takes two); and, without reading
// on, at a line longer than 64 MiB or once the samples would take more than
// the machine's memory (or the address space left).
bool ReadRecordedSamples(const std::string& path, RecordedSamples& samples, std::string& error);

// What a run of a bound panel reads from a recording: ReadRecordedSamples,
// then false with a message when the recording does not fit the panel: a
// column names no variable that the form's variable list declares, or a
// variable that the gauges use (the panel's variables after binding) has no
// column. Names are matched ignoring case. Every driver of a panel takes
// its recordings through this.
bool ReadRecordingForPanel(const std::string& path, const InstrumentPanel& panel, RecordedSamples& samples,
                           std::string& error);

// The sample source of a running panel: each step writes two instants into
// the variables as their previous and newest samples (matched by name,
// ignoring case; variables the recording lacks, which
// ReadRecordingForPanel refuses, stay 0), advances the tick
// count by two sample periods, then runs the panel's SimulationStep and
// SampleMeters.
class SampleFeeder {
public:
    SampleFeeder(InstrumentPanel& panel, const RecordedSamples& samples);
    // False, doing nothing, when fewer than two instants are left.
    bool Step();
    int StepsDone() const { return steps; }
    // Seconds from the first instant to the newest sample fed.
    double Time() const;

private:
    InstrumentPanel& panel;
    const RecordedSamples& samples;
    std::vector<int> columnOfVariable;  // -1: not recorded
    std::size_t nextInstant = 0;
    int steps = 0;
};
