#pragma once

namespace Ondrel::JuceOndrelLib {

// The page's playlists menu as the playlist controller and the browser use
// it; the menu attaches itself to the playlist controller.
class IPlaylistsMenu {
public:
    virtual ~IPlaylistsMenu() = default;
    // Rebuilds the menu from the playlist list when `rebuild` is set, else
    // only shows its state again.
    virtual void RefreshPlaylists(bool rebuild) = 0;
    virtual void OpenPlaylistsView() = 0;
    // -1: none.
    virtual void SetHighlightedPlaylist(int index) = 0;
    // The open playlist went (deleted here or in another instance) while the playlists view showed:
    // the page leaves the view.
    virtual void LeaveGonePlaylist() {}
};

} // namespace Ondrel::JuceOndrelLib
