// Reads the reference tables under tests/numeric/data: whitespace-separated
// numbers, one case a line, '#' lines are comments (source and column names).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ReferenceRow {
    std::string text;  // the line as written, for failure messages
    std::vector<double> values;
    double operator[](size_t i) const { return values.at(i); }
};

inline std::vector<ReferenceRow> ReadReferenceTable(const std::string& name)
{
    std::vector<ReferenceRow> rows;
    std::ifstream in(std::string(QUOR_SOURCE_DIR) + "/tests/numeric/data/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ReferenceRow row{line, {}};
        std::istringstream fields(line);
        std::string field;
        while (fields >> field)
            row.values.push_back(std::strtod(field.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}
