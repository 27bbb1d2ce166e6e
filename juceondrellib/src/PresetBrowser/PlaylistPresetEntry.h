#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// A preset entry of a playlist as the playlist controller lists it.
struct PlaylistPresetEntry {
    std::string path; // the full path of the preset file
    std::string uuid;
    std::string name;
    int32_t instrumentId = 0;
    int32_t idx = 0;
    bool modified = false;
    // The entry is being moved elsewhere: its file stays when the entry is
    // removed, and a rebuild drops it.
    bool keepFile = false;
};

// One line of a playlist in display order: a song header or a preset entry.
struct PlaylistItem {
    bool isSong = false;
    std::string songName; // for a song header
    PlaylistPresetEntry entry; // for a preset entry
    int songIdx = -1; // the position of the song (of the header, or holding the entry)
};

// One playlist of the instrument as listed, with its place in their order.
struct PlaylistEntry {
    std::string name;
    int idx = -1;
};

// A song of a playlist with its entries in order; `idx` -1 for none.
struct PlaylistSong {
    int idx = -1;
    std::string keyId;
    std::string name;
    std::vector<PlaylistPresetEntry> presets;
};

} // namespace Ondrel::JuceOndrelLib
