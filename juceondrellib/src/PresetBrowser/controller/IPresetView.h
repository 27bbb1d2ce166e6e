#pragma once

namespace Ondrel::JuceOndrelLib {

// The browser's information panel as the controller and the hardware
// browsing see it: a hidden panel is brought up to date when the selection
// moves without it. Message thread only.
class IPresetView {
public:
    virtual ~IPresetView() = default;
    virtual bool IsPresetViewShowing() const = 0;
    // Reads the current preset or selection again.
    virtual void UpdatePresetView() = 0;
    // Shows the preset that plays again where what it stores now differs from what the view shows
    // of it (another instance changed it), shown or hidden.
    virtual void FollowPlayingPreset() = 0;
};

} // namespace Ondrel::JuceOndrelLib
