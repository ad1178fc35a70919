#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Reads one of the tab-separated reference tables in the test data folder: one row a line,
// lines starting with '#' skipped.
namespace qv::test {

using Row = std::vector<std::string>;

inline std::vector<Row> readReferenceTable(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA) + "/" + name);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Row row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

} // namespace qv::test
