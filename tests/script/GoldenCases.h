// The golden programs of tests/scripts/: cases.txt lists one case per line,
// "NAME EXIT [OPTIONS...]" ("#" starts a comment line); the program is
// NAME.qvx, the pane text it must give NAME.out. The options are qvx-run's.
#pragma once

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct GoldenCase {
    std::string name;
    int exitStatus = 0;
    std::string options;
};

inline void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name;
}

inline const std::string& GoldenScriptDir()
{
    static const std::string dir = std::string(QUOR_SOURCE_DIR) + "/tests/scripts/";
    return dir;
}

inline std::vector<GoldenCase> LoadGoldenCases()
{
    std::vector<GoldenCase> cases;
    std::ifstream list(GoldenScriptDir() + "cases.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        GoldenCase c;
        if (!(fields >> c.name) || c.name[0] == '#') continue;
        fields >> c.exitStatus;
        std::getline(fields, c.options);
        cases.push_back(c);
    }
    return cases;
}
