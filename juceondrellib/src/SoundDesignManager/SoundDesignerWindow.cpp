#include "SoundDesignManager/SoundDesignerWindow.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

SoundDesignerWindow::SoundDesignerWindow(Ondrel::IPresetManager& /*presetManager*/, bool /*isStandalone*/,
                                         float /*width*/, float /*height*/)
    : juce::DocumentWindow("Sound Designer", juce::Colours::darkgrey, juce::DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar(false);
}

SoundDesignerWindow::~SoundDesignerWindow() = default;

void SoundDesignerWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mCloseCallback)
        mCloseCallback();
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
