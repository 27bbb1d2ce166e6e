#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The records live in their own namespace: "LegacyPlaylist" already names the
// importer's constants.
namespace Ondrel::JuceOndrelLib::Legacy {

// One entry of a playlist of the older project format.
struct LegacyPlaylistPreset {
    int32_t index = 0;
    // Relative to the playlist's folder as read; the copy's full path once
    // the copy is planned.
    std::string path;
    std::string name; // the copy's file name
    std::string id;   // names the copy's folder
};

// One playlist of an older project: it becomes a song of the new playlist.
struct LegacyPlaylist {
    int32_t index = 0;
    std::string name;
    std::string notes;
    std::vector<LegacyPlaylistPreset> presets;
};

// One planned copy of a legacy preset file.
struct PresetToMove {
    std::string source;
    std::string destinationFolder;
    std::string destinationFile;
};

// Project name -> its playlists.
using LegacyProjects = std::map<std::string, std::vector<LegacyPlaylist>>;

} // namespace Ondrel::JuceOndrelLib::Legacy
