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

// One entry of a playlist song: the file name of its copy, the identifier
// that names the copy's folder, the copy's stored path and its position.
struct PlaylistPreset {
    std::string name;
    std::string uuid;
    std::string path;
    int32_t idx = 0;
};

// A song of a playlist: its name (also the folder of its copies), its
// position and its entries in order.
struct Song {
    std::string name;
    int32_t idx = 0;
    std::vector<PlaylistPreset> presets;
};

// A playlist of one instrument as kept in its JSON file.
struct Playlist {
    int32_t version = 2;
    std::string name;
    std::string instrument;
    int32_t idx = 0;
    std::vector<Song> songs;
};

} // namespace Ondrel::JuceOndrelLib::JsonData
