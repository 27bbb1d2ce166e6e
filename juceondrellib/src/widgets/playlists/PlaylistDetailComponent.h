#pragma once

#include "widgets/buttons/Button.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// One playlist of the playlists menu: a toggle button with the playlist's
// name, long names ending with an ellipsis. Message thread only.
class PlaylistDetailComponent : public Button {
public:
    explicit PlaylistDetailComponent(const std::string& name) : Button(name, 1) {}

    std::string mPlaylistName;
    int mPlaylistIndex = -1;
};

} // namespace Ondrel::JuceOndrelLib
