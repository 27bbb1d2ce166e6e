#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

// The host-visible rows of the instrument's parameter table, in their order: the identifier and the
// name shown to people. A vst row's place is its host id; the vst-added rows follow them in the
// table, and their host ids follow the plug-in's reserved parameters and MIDI controller helpers.
struct ParameterTableRow {
    std::string name;
    std::string displayName;
    bool added = false;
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
        if (cells.size() > 5 && cells[0] == "param" && (cells[5] == "vst" || cells[5] == "vst-added"))
            rows.push_back({cells[3], cells[4], cells[5] == "vst-added"});
    }
    std::stable_partition(rows.begin(), rows.end(), [](const ParameterTableRow& row) { return !row.added; });
    return rows;
}

