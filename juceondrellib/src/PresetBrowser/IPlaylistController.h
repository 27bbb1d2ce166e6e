#pragma once

#include "UserPresets/LegacyPlaylist.h"

#include <string>

namespace Ondrel {

// The playlists of the preset browser, as far as the host state and the
// saves use them.
class IPlaylistController {
public:
    virtual ~IPlaylistController() = default;

    virtual std::string GetCurrentPlaylistName() const = 0;
    // Empty when no entry is selected.
    virtual std::string GetCurrentEntryUuid() const = 0;
    virtual bool PlaylistExists(const std::string& name) const = 0;
    virtual void SetPlaylist(const std::string& name) = 0;
    virtual bool SelectPresetByUuid(const std::string& uuid) = 0;
    virtual void SelectSongPreset(int song, int entry, bool notify) = 0;
    // The preset file of the current entry; empty when there is none.
    virtual std::string GetCurrentEntryFilePath() const { return {}; }
    // "Song " followed by the first number that no song of the current
    // playlist uses ("Song 1" without a current playlist).
    virtual std::string MakeUniqueSongName() const { return "Song 1"; }
    // The population's playlist steps; a controller without playlist files
    // has nothing to do in them.
    // One playlist per imported project, one song per legacy playlist.
    virtual void CreateLegacyPlaylists(const JuceOndrelLib::Legacy::LegacyProjects& /*projects*/) {}
    // The playlists whose folder is gone lose their rows.
    virtual void RemoveMissingPlaylists() {}
};

} // namespace Ondrel
