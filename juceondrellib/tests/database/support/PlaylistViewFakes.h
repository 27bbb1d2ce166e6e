/*
 * Test doubles that only record: the view keeps one ordered text log across its methods, while the
 * menu keeps separate records, so order between different menu calls is lost.
 */
#pragma once

// A playlist view and a playlists menu that write down what the playlist
// controller tells them, in order.
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/playlists/IPlaylistsMenu.h"

#include <string>
#include <vector>

namespace PlaylistFakes {

class RecordingView : public Ondrel::IPlaylistController::IView {
public:
    void Refresh() override { calls.push_back("refresh"); }
    void HighlightItem(int index) override { calls.push_back("highlight " + std::to_string(index)); }
    void ScrollToItem(int index) override { calls.push_back("scroll " + std::to_string(index)); }
    void SelectItem(int index) override { calls.push_back("select " + std::to_string(index)); }
    // HighlightItem(3) followed by Refresh() leaves "highlight 3", "refresh"; nothing here clears
    // it between steps.
    std::vector<std::string> calls;
};

class RecordingMenu : public Ondrel::JuceOndrelLib::IPlaylistsMenu {
public:
    void RefreshPlaylists(bool rebuild) override { refreshes.push_back(rebuild); }
    void OpenPlaylistsView() override { ++opened; }
    void SetHighlightedPlaylist(int index) override { highlighted = index; }
    std::vector<bool> refreshes;
    int opened = 0;
    // Holds just the latest index, and stays -2 until the first SetHighlightedPlaylist call.
    int highlighted = -2;
};

} // namespace PlaylistFakes
