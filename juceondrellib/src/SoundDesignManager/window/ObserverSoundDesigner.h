#pragma once

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// Told by the sound-design controller, on the message thread. Observers are
// never deleted through this interface.
class ObserverSoundDesigner {
public:
    // The toolbar applied a new pack or result-list source.
    virtual void OnSelectionChanged() = 0;
    // A task or synchronous action ended; the tab shown is passed so a
    // hidden tab can ignore it.
    virtual void OnTaskFinished(const int& currentTab) = 0;

protected:
    ~ObserverSoundDesigner() = default;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
