#pragma once

#include "PresetBrowser/IPlaylistController.h"

#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// The browser's playlists. The population's steps (the legacy import's
// playlists, the removal of playlists whose folder is gone) are built;
// TEMPORARY: the rest (current playlist, entries, selection, editing, the
// user's import) comes with the playlist views: nothing is current and
// nothing can be selected.
class PlaylistController : public IPlaylistController {
public:
    // `localCopies`: the playlists keep copies of their presets of their own.
    PlaylistController(IPresetManager* presetManager, PresetBrowserController* browser, bool localCopies)
        : mPresetManager(presetManager), mBrowser(browser), mLocalCopies(localCopies)
    {
    }

    std::string GetCurrentPlaylistName() const override { return {}; }
    std::string GetCurrentEntryUuid() const override { return {}; }
    bool PlaylistExists(const std::string& /*name*/) const override { return false; }
    void SetPlaylist(const std::string& /*name*/) override {}
    bool SelectPresetByUuid(const std::string& /*uuid*/) override { return false; }
    void SelectSongPreset(int /*song*/, int /*entry*/, bool /*notify*/) override {}
    bool KeepsLocalCopies() const { return mLocalCopies; }
    void CreateLegacyPlaylists(const Legacy::LegacyProjects& projects) override;
    void RemoveMissingPlaylists() override;

private:
    IPresetManager* mPresetManager;
    PresetBrowserController* mBrowser;
    bool mLocalCopies;
};

} // namespace Ondrel::JuceOndrelLib
