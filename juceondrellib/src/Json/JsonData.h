#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::JsonData {

// One tagged preset: the file's name, its stored path and when it was tagged.
struct TagPreset {
    std::string name;
    std::string path;
    uint64_t date_added = 0;
};

// A tag and the presets that carry it, as kept in its JSON file.
struct Tag {
    int32_t version = 0;
    int32_t idx = 0;
    std::string name;
    std::string display_name;
    std::string color;
    bool show_in_menu = false;
    std::vector<TagPreset> presets;
};

} // namespace Ondrel::JuceOndrelLib::JsonData
