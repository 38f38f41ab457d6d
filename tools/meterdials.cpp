// meterdials: draws the dial pictures of the instrument panel's meters
// ("Meter01.bmp", "Meter0100.bmp", "Meter4040.bmp", "MeterLog3.bmp") into a
// folder; the build puts them beside the programs that show panels.
//
//   meterdials OUTPUT_FOLDER
//
// Each mark sits where the meter's draw box places its slider for that
// value, so the slider points at the value it shows (panel/MeterDials.h).
#include <cstdio>
#include <string>

#include "panel/MeterDials.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: meterdials OUTPUT_FOLDER\n");
        return 2;
    }
    EnsurePlatformApplication();
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (MeterDisplayType type : {MeterDisplayType::Meter01, MeterDisplayType::Meter0100, MeterDisplayType::Meter4040,
                                  MeterDisplayType::LogMeter}) {
        const std::string path = folder + FindMeterDisplay(static_cast<int>(type))->picture;
        if (!DrawMeterDial(type).Save(path)) {
            std::fprintf(stderr, "meterdials: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
