#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// What the store keeps of one pack of its catalogue: the value of the pack
// map. A default record (empty texts, zero numbers, false flags) means "no pack".
struct PresetPackShortInfo {
    int32_t productId = 0;
    std::string name;
    std::string price;
    std::string basePrice;
    bool isFree = false;
    bool isCurrentlyFree = false;
    bool isNew = false;
    std::string discount;
    int32_t presetCount = 0;
    // Presets of this pack that the local database holds.
    int32_t localPresetCount = 0;
    std::string iconsFolder;
    std::string baseline;
};

struct PackParent {
    int32_t productId = 0;
    std::string name;
};

// The pack shown on the store's pack page.
struct PresetPackInfo {
    int32_t productId = 0;
    std::string name;
    std::string price;
    std::string basePrice;
    bool isFree = false;
    bool isCurrentlyFree = false;
    std::string discount;
    int32_t presetCount = 0;
    std::string iconsFolder;
    std::string baseline;
    // Sorted by name.
    std::vector<PackParent> parents;
    std::string soundDesigner;
    std::string description;
    std::vector<std::string> previewPresetNames;
    boost::gregorian::date issueDate{boost::gregorian::not_a_date_time};
};

// One row of the store's preset list.
struct StoreResultListRow {
    std::string presetName;
    std::string packName;
    std::string typeName;
    std::string soundDesignerName;
    std::string instrumentName;
    std::string filePath;
    int32_t presetKeyId = 0;

    // The text a column of the store's preset list shows: name, sound designer,
    // instrument, type, then the pack (which no column shows); empty past them.
    std::string GetCellText(int column) const
    {
        switch (column) {
        case 0:
            return presetName;
        case 1:
            return soundDesignerName;
        case 2:
            return instrumentName;
        case 3:
            return typeName;
        case 4:
            return packName;
        default:
            return {};
        }
    }
};

} // namespace Ondrel::JuceOndrelLib
