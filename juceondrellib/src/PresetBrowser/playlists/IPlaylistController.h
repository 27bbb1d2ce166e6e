#pragma once

#include "PlaylistPresetEntry.h"
#include "UserPresets/LegacyPlaylist.h"

#include <string>
#include <utility>
#include <vector>

namespace juce {
class PopupMenu;
}

namespace Ondrel {
namespace JuceOndrelLib {
class PopupsHelper;
}

// The playlists of the preset browser, as far as the host state and the
// saves use them.
class IPlaylistController {
public:
    // A view of the current playlist (the playlist editor, the live panel),
    // attached to the controller; item indices are rows of the item list.
    class IView {
    public:
        virtual ~IView() = default;
        // Rebuild from the controller's lists.
        virtual void Refresh() = 0;
        // Mark the loaded item.
        virtual void HighlightItem(int index) = 0;
        virtual void ScrollToItem(int index) = 0;
        // Make the item the selection.
        virtual void SelectItem(int index) = 0;
    };

    virtual ~IPlaylistController() = default;

    virtual std::string GetCurrentPlaylistName() const = 0;
    // Empty when no entry is selected.
    virtual std::string GetCurrentEntryUuid() const = 0;
    virtual bool PlaylistExists(const std::string& name) const = 0;
    virtual void SetPlaylist(const std::string& name) = 0;
    virtual bool SelectPresetByUuid(const std::string& uuid) = 0;
    // False when there is no such entry.
    virtual bool SelectSongPreset(int song, int entry, bool notify) = 0;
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
    // The database changed (this instance's write or another's): the playlists and the open one's
    // rows are read again, and what shows them is redrawn where it differs.
    virtual void FollowDatabase() {}

    // Playlist mode: the browser's selection, encoder and keys walk the
    // current playlist instead of the result list. A controller without
    // playlists is never in it and lists nothing.
    virtual bool IsPlaylistMode() const { return false; }
    // Leaving it updates the playlist views later on the message thread.
    virtual void SetPlaylistMode(bool /*on*/) {}
    virtual std::vector<std::string> GetPlaylistNames() const { return {}; }
    // The current playlist's songs and entries in display order.
    virtual const std::vector<JuceOndrelLib::PlaylistItem>& GetItems() const
    {
        static const std::vector<JuceOndrelLib::PlaylistItem> none;
        return none;
    }
    virtual int GetSongCount() const { return 0; }
    // -1: none.
    virtual int GetCurrentEntryIndex() const { return -1; }
    // With `notify` the listeners are told of the new current entry.
    virtual void SetCurrentEntryIndex(int /*index*/, bool /*notify*/) {}
    virtual int GetLoadedEntryIndex() const { return -1; }
    virtual void SetLoadedEntryIndex(int /*index*/) {}
    virtual int GetCurrentSongIndex() const { return -1; }
    virtual void SetCurrentSongIndex(int /*index*/) {}
    // Loads the entry at the index (-1 clears the loaded entry); ignored
    // while an entry is loading.
    virtual bool LoadEntry(int /*index*/, bool /*selectOnly*/) { return false; }
    // The first preset entry becomes current unless a preset entry is loaded.
    virtual void SelectFirstPreset() {}
    // The selection to the next (previous) song of another name: its first
    // preset with `toFirstPreset` (songs without presets passed over), else
    // its header. Nothing is loaded.
    virtual void SelectNextSong(bool /*toFirstPreset*/ = true) {}
    virtual void SelectPreviousSong(bool /*toFirstPreset*/ = true) {}
    // Loads the first preset of the next (previous) song with presets, wrapping.
    virtual void JumpToAdjacentSong(bool /*next*/) {}
    // The song and the preset name of the loaded entry ("No preset" on a song
    // header); both empty without one.
    virtual std::pair<std::string, std::string> GetCurrentPresetName() const { return {}; }
    // Loads the entry of that number in the current (else the first) song.
    virtual bool SelectPresetByProgram(int /*program*/) { return false; }
    virtual std::string GetCurrentSongName() const { return {}; }
    // The number (with `withNumber`), the name, and "*" for the current,
    // modified preset.
    virtual std::string GetPresetDisplayName(const JuceOndrelLib::PlaylistPresetEntry& entry,
                                             bool /*withNumber*/) const
    {
        return entry.name;
    }
    // The playlists menu's selection (-1: none).
    virtual void SetMenuSelection(int /*index*/) {}
    // The preset files as entries at the end of the playlist's last song.
    virtual void AddPresetFiles(const std::vector<std::string>& /*presetPaths*/, const std::string& /*playlist*/) {}

    // A kind of playlist with a fixed layout: a set number of songs, each of
    // a set number of preset slots, whose entries keep their slot positions
    // and may be added at a position. This instrument's playlists are free.
    virtual bool IsFixedLayout() const { return false; }
    // The most songs a fixed layout holds; 0: no limit.
    virtual int GetFixedSongCount() const { return 0; }
    struct FixedPresetsPerSong {
        int count = 0;
        bool enabled = false;
    };
    virtual FixedPresetsPerSong GetFixedPresetsPerSong() const { return {}; }
    // Told of each playlist an archive import brought in, once it is
    // complete (on the import's thread).
    virtual void OnPlaylistImported(const std::string& /*name*/) {}
    // Entries of the controller's own for a playlist's menu; none here.
    virtual void AddPlaylistMenuItems(juce::PopupMenu& /*menu*/, JuceOndrelLib::PopupsHelper& /*popups*/,
                                      const std::string& /*playlist*/)
    {
    }
};

} // namespace Ondrel
