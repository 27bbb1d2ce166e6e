#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

// The host-visible rows of the instrument's parameter table, in their order (their
// place is the host id): the identifier and the name shown to people.
struct ParameterTableRow {
    std::string name;
    std::string displayName;
};

inline std::vector<ParameterTableRow> HostVisibleTableRows()
{
    std::ifstream table(OrvexTest::BuildTreePath(ORVEX_PARAMETER_TABLE));
    std::vector<ParameterTableRow> rows;
    std::string line;
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() > 5 && cells[0] == "param" && cells[5] == "vst")
            rows.push_back({cells[3], cells[4]});
    }
    return rows;
}
