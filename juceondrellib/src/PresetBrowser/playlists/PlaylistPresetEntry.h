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
    // The preset's type and subtype names; empty when it has none.
    std::string type;
    std::string subtype;
    // The catalogue ids of the instrument and of the two parts of a
    // combined instrument (0 for none), and their versions as saved.
    int32_t instrumentId = 0;
    int32_t instrumentKeyPart1 = 0;
    int32_t instrumentKeyPart2 = 0;
    std::string instrumentVersion;
    std::string instrumentVersionPart1;
    std::string instrumentVersionPart2;
    int32_t idx = 0;
    // The song holding the entry: its position and name.
    int32_t songIdx = -1;
    std::string songName;
    bool modified = false;
    // The preset's instrument is usable here (the browser's availability test).
    bool available = true;
    // A locked entry keeps its name: the editor offers no rename.
    bool locked = false;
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
    int keyId = -1; // the song's database key
    std::string name;
    std::vector<PlaylistPresetEntry> presets;
};

// A playlist row as the check for playlist folders lists it: its database
// key, its name and the full name of its instrument (empty for a key the
// catalogue does not know).
struct PlaylistFileCheck {
    std::string key;
    std::string name;
    std::string instrumentName;
};

} // namespace Ondrel::JuceOndrelLib
