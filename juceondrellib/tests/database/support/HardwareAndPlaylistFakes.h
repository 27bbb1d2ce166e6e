#pragma once

// A hardware output manager and a playlist controller that record what the
// browser controller asks of them.
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/toolbar/IOutputHWManager.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/playlists/PlaylistPresetEntry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace BrowserFakes {

using Ondrel::JuceOndrelLib::BrowsingDisplay;
using Ondrel::JuceOndrelLib::PlaylistItem;

// A hardware output manager that keeps what it is sent.
class FakeHardware : public Ondrel::JuceOndrelLib::IOutputHWManager {
public:
    void DisplayPreset(const Ondrel::PresetData& preset, bool, bool) override { shownPresets.push_back(preset.id.name); }
    void DisplayCurrentPreset(bool) override { ++currentPresetSends; }
    void DisplayFilter(const BrowsingDisplay& display) override { displays.push_back(display); }
    void SetFilterBrowsing(bool browsing) override { browsingStates.push_back(browsing); }
    std::string GetFavouriteMark() const override { return "<3"; }
    void SelectPartForLoading(int) override {}
    void ForwardFirstCommand() override {}
    void ForwardSecondCommand() override {}
    void SetLikedMode(bool on) override { favourites.push_back(on); }
    bool IsThirdGenerationKeyboard() const override { return false; }
    bool ShowsPlaylists() const override { return showsPlaylists; }
    bool IsEssentialController() const override { return essential; }
    bool IsPetrel3() const override { return petrel; }
    void SetPlaylistPosition(const std::string& presetText, const std::string& songName) override
    {
        playlistPositions.push_back(presetText + " | " + songName);
    }

    std::vector<std::string> shownPresets;
    std::vector<BrowsingDisplay> displays;
    std::vector<bool> browsingStates;
    std::vector<bool> favourites;
    int currentPresetSends = 0;
    bool showsPlaylists = false;
    bool essential = false;
    bool petrel = false;
    std::vector<std::string> playlistPositions; // "preset text | song"
};

// A playlist of songs and entries in display order; loads and selections
// are recorded, a load makes its entry the loaded one.
class FakePlaylist : public Ondrel::IPlaylistController {
public:
    std::string GetCurrentPlaylistName() const override { return current; }
    std::string GetCurrentEntryUuid() const override { return {}; }
    bool PlaylistExists(const std::string&) const override { return false; }
    void SetPlaylist(const std::string& name) override { current = name; }
    bool SelectPresetByUuid(const std::string&) override { return false; }
    bool SelectSongPreset(int, int, bool) override { return false; }
    bool IsPlaylistMode() const override { return mode; }
    void SetPlaylistMode(bool on) override { mode = on; }
    std::vector<std::string> GetPlaylistNames() const override { return playlists; }
    const std::vector<PlaylistItem>& GetItems() const override { return items; }
    int GetSongCount() const override
    {
        return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& item) { return item.isSong; }));
    }
    int GetCurrentEntryIndex() const override { return currentEntry; }
    void SetCurrentEntryIndex(int index, bool notify) override
    {
        currentEntry = index;
        notifications += notify ? 1 : 0;
    }
    int GetLoadedEntryIndex() const override { return loadedEntry; }
    void SetLoadedEntryIndex(int index) override { loadedEntry = index; }
    int GetCurrentSongIndex() const override { return song; }
    void SetCurrentSongIndex(int index) override { song = index; }
    bool LoadEntry(int index, bool) override
    {
        loads.push_back(index);
        loadedEntry = index;
        return true;
    }
    bool SelectPresetByProgram(int program) override
    {
        programs.push_back(program);
        return true;
    }
    std::string GetCurrentSongName() const override { return "Set"; }
    void SetMenuSelection(int index) override { menuSelection = index; }
    void AddPresetFiles(const std::vector<std::string>& paths, const std::string& playlist) override
    {
        added.emplace_back(playlist, paths);
    }

    static PlaylistItem Song(const std::string& name)
    {
        PlaylistItem item;
        item.isSong = true;
        item.songName = name;
        return item;
    }
    static PlaylistItem Entry(const std::string& name)
    {
        PlaylistItem item;
        item.entry.name = name;
        item.entry.instrumentId = 5;
        return item;
    }

    bool mode = false;
    std::string current;
    std::vector<std::string> playlists;
    std::vector<PlaylistItem> items;
    int currentEntry = -1;
    int loadedEntry = -1;
    int song = -1;
    int notifications = 0;
    int menuSelection = -2;
    std::vector<int> loads;
    std::vector<int> programs;
    std::vector<std::pair<std::string, std::vector<std::string>>> added; // (playlist, preset files)
};

} // namespace BrowserFakes
