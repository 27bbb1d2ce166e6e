#pragma once

#include "Preset/data/PresetDataId.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// One row of the browser's result list.
struct PresetResultRow {
    PresetDataId identity;
    int key = 0;           // key_id in Preset_Id
    std::string filePath;  // file_path in Preset_Id
    bool featured = false; // has a Featured row for the plug-in's instrument
    bool hostFactory = false; // a factory preset of the preset-library host
};

} // namespace Ondrel::JuceOndrelLib
