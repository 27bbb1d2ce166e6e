#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The sound-design tool window opened from the settings menu's tool modes.
// Closing it calls the close callback, which deletes it.
// TEMPORARY: an empty document window titled "Sound Designer", until the
// sound-design tools fill it.
class SoundDesignerWindow : public juce::DocumentWindow {
public:
    SoundDesignerWindow(Ondrel::IPresetManager& presetManager, bool isStandalone, float width, float height);
    ~SoundDesignerWindow() override;

    // Builds the tool bar, tab area and information bar; nothing yet.
    void CreateContent() {}
    void SetCloseCallback(std::function<void()> callback) { mCloseCallback = std::move(callback); }
    void closeButtonPressed() override;

private:
    std::function<void()> mCloseCallback;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
