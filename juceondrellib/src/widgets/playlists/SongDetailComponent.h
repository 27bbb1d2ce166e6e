#pragma once

#include "PresetBrowser/playlists/PlaylistPresetEntry.h"
#include "widgets/buttons/Button.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// A song row of the playlist editor: the song's name, with the song's place
// and presets as the controller listed them. Message thread only.
class SongDetailComponent : public Button {
public:
    explicit SongDetailComponent(const std::string& name) : Button(name, 1) {}

    int mSongIndex = -1;
    std::string mSongName;
    std::vector<PlaylistPresetEntry> mPresets;
};

} // namespace Ondrel::JuceOndrelLib
