#pragma once

#include "PresetBrowser/MessageThreadPoster.h"
#include "PresetBrowser/IPlaylistController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class IPlaylistsMenu;
class PresetBrowserController;

// The browser's playlists: the list of the instrument's playlists, the
// current playlist flattened into songs and entries, the loaded entry (the
// playlist preset loaded last) and the selected (browsed) entry, the playlist
// mode, loading an entry, the program-change selection and the hardware texts;
// the population's steps (the legacy import's playlists, the removal of
// playlists whose folder is gone).
// TEMPORARY: the editing operations, the clipboard, the playlist archives and
// the user's import come with the playlist views.
class PlaylistController : public IPlaylistController {
public:
    // `localCopies`: the playlists keep copies of their presets of their own.
    PlaylistController(IPresetManager* presetManager, PresetBrowserController* browser, bool localCopies);
    ~PlaylistController() override;

    std::string GetCurrentPlaylistName() const override { return mCurrentPlaylist; }
    std::string GetCurrentEntryUuid() const override { return mCurrentUuid; }
    bool PlaylistExists(const std::string& name) const override;
    // Opens the playlist (its items are read again when it changes) and
    // finds the remembered entry by uuid; the playlist mode is entered later,
    // on the message thread, when a playlists menu is attached.
    void SetPlaylist(const std::string& name) override;
    // Selects (without loading) the first entry with that uuid.
    bool SelectPresetByUuid(const std::string& uuid) override;
    // Entry `entry` of song `song` (positions), through LoadEntry; nothing
    // when there is none.
    void SelectSongPreset(int song, int entry, bool selectOnly) override;
    std::string GetCurrentEntryFilePath() const override;
    std::string MakeUniqueSongName() const override;
    bool KeepsLocalCopies() const { return mLocalCopies; }
    void CreateLegacyPlaylists(const Legacy::LegacyProjects& projects) override;
    void RemoveMissingPlaylists() override;

    bool IsPlaylistMode() const override { return mPlaylistMode; }
    // Leaving refreshes the playlists menu later on the message thread.
    void SetPlaylistMode(bool on) override;
    // The instrument's playlists as the database lists them now.
    std::vector<std::string> GetPlaylistNames() const override;
    const std::vector<PlaylistItem>& GetItems() const override { return mItems; }
    int GetSongCount() const override;
    int GetCurrentEntryIndex() const override { return mSelectedIndex; }
    void SetCurrentEntryIndex(int index, bool notify) override;
    int GetLoadedEntryIndex() const override { return mCurrentIndex; }
    void SetLoadedEntryIndex(int index) override { mCurrentIndex = index; }
    int GetCurrentSongIndex() const override { return mProgramChangeSong; }
    void SetCurrentSongIndex(int index) override { mProgramChangeSong = index; }
    // -1 clears the loaded entry; a song header changes nothing; a preset
    // entry is loaded through the browser (or only marked with `selectOnly`).
    // False for an index outside the items, while an entry is loading, and
    // when the load fails (the loaded entry is then kept).
    bool LoadEntry(int index, bool selectOnly) override;
    void SelectFirstPreset() override;
    void SelectNextSong() override;
    void SelectPreviousSong() override;
    bool SelectPresetByProgram(int program) override;
    std::string GetCurrentSongName() const override;
    // Numbered: the entry's position plus one and a blank first; "*" before
    // the name when the browsed entry is the loaded one.
    std::string GetPresetDisplayName(const PlaylistPresetEntry& entry, bool withNumber) const override;
    void SetMenuSelection(int index) override;

    void AddView(IView* view);
    void RemoveView(IView* view);
    void SetMenu(IPlaylistsMenu* menu) { mMenu = menu; }
    // Work for the message thread; by default JUCE's message queue. The
    // posted work finds nothing once the controller is gone.
    using Poster = MessageThreadPoster::Poster;
    void SetPoster(Poster poster) { mPoster.SetPoster(std::move(poster)); }

private:
    void BuildItems();
    // The song header of the item (walking back), -1 for none.
    int SongHeaderOf(int index) const;
    bool IsPresetItem(int index) const;
    void TellViewsSelected(int index);
    // A new selection (nothing for -1), told to the views.
    void SelectEntry(int index);
    // Runs `work` with this controller on the message thread, later.
    void Post(std::function<void(PlaylistController&)> work);

    IPresetManager* mPresetManager;
    PresetBrowserController* mBrowser;
    bool mLocalCopies;
    IPlaylistsMenu* mMenu = nullptr;
    std::vector<IView*> mViews;
    std::vector<PlaylistItem> mItems;
    std::string mCurrentPlaylist;
    std::string mCurrentUuid;
    int mCurrentIndex = -1;
    int mSelectedIndex = -1;
    int mProgramChangeSong = -1;
    bool mPlaylistMode = false;
    bool mBusy = false;
    MessageThreadPoster mPoster;
};

} // namespace Ondrel::JuceOndrelLib
