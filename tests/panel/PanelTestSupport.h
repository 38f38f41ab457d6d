// Gauge records and small panel forms written by the tests themselves.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "forms/FormRecord.h"
#include "tests/ScratchFolder.h"
#include "tests/forms/FormControlTestSupport.h"

// A path in a folder of this test process (ctest runs tests in parallel
// processes), which goes when the process ends.
inline std::string TestFilePath(const std::string& name)
{
    static const ScratchFolder folder("quor_panel_test_");
    return folder.File(name);
}

struct GaugeFields {
    int displayType = 0;
    int valueMode = 0;
    int decimals = 2;
    int cyclesShown = 2;
    int samplesPerPoint = 1;
    COLORREF background = 0xFFFFFF;
    COLORREF foreground = 0x000000;
    std::string unit;
    std::string equations;
    std::string offText = "OK";
    std::string onText = "TRIP";
};

inline std::vector<FormWord> GaugeRecord(const GaugeFields& g, int index = 0, Rect box = {20, 20, 300, 200})
{
    return RecordBuilder(FormObjectType::Gauge, index, box)
        .Words({g.displayType, g.valueMode, g.decimals, g.cyclesShown, g.samplesPerPoint})
        .Colour(g.background)
        .Colour(g.foreground)
        .Text(g.unit)
        .Text(g.equations)
        .Text(g.offText)
        .Text(g.onText)
        .Finish();
}

// A form file with the given sample cycles, variable-list name and
// records: header words 0-9, the name's length and its bytes two to a word.
inline void WritePanelForm(const std::string& path, int sampleCycles, const std::string& tmsName,
                           const std::vector<std::vector<FormWord>>& records)
{
    std::vector<FormWord> words = {0, static_cast<FormWord>(0xC0C0), 0x00C0, 0, 0, 700, 0, 0,
                                   static_cast<FormWord>(sampleCycles), 640, static_cast<FormWord>(tmsName.size())};
    for (std::size_t i = 0; i < tmsName.size(); i += 2) {
        const int low = static_cast<unsigned char>(tmsName[i]);
        const int high = i + 1 < tmsName.size() ? static_cast<unsigned char>(tmsName[i + 1]) : 0;
        words.push_back(static_cast<FormWord>(low | (high << 8)));
    }
    words[0] = static_cast<FormWord>(words.size());
    for (const auto& record : records)
        words.insert(words.end(), record.begin(), record.end());
    std::ofstream out(path, std::ios::binary);
    for (FormWord w : words) {
        const auto u = static_cast<unsigned short>(w);
        out.put(static_cast<char>(u & 0xFF));
        out.put(static_cast<char>(u >> 8));
    }
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
