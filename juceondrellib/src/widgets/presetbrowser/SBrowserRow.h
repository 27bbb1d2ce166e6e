#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// One row of the preset result list: name, type label and third column
// (sound designer or bank), with the flags drawn beside them.
struct SBrowserRow {
    std::string name;
    std::string typeLabel{};
    std::string column3{};
    uint8_t multi = 0;
    bool liked = false;
    bool featured = false;
    bool available = true;
    // What the row shows (its preset's file): a selection follows its presets through a rebuild by it.
    std::string key{};

    std::string GetCellText(int column) const
    {
        switch (column) {
        case 0:
            return name;
        case 1:
            return typeLabel;
        default:
            return column3;
        }
    }
};

} // namespace Ondrel::JuceOndrelLib
