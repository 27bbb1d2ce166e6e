#pragma once

#include "PresetBrowser/playlists/PlaylistPresetEntry.h"
#include "widgets/buttons/Button.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A preset row of the playlist editor: the preset's number in its song, its
// name and its type in three columns, the number and the type in the row's
// grey. Message thread only.
class PresetsDetailComponent : public Button {
public:
    explicit PresetsDetailComponent(const std::string& name) : Button(name, 1) {}

    void PaintContent(juce::Graphics& g) override;

    PlaylistPresetEntry mEntry;
    juce::uint32 mColour = 0;
};

} // namespace Ondrel::JuceOndrelLib
