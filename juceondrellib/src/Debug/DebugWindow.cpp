#include "Debug/DebugWindow.h"

namespace Ondrel::JuceOndrelLib::Debug {

DebugWindow::DebugWindow(int /*kind*/, Ondrel::IPresetManager* /*presetManager*/, bool flag)
    : juce::DocumentWindow("Debug Tool Window", juce::Colours::darkgrey, juce::DocumentWindow::closeButton, false),
      mController(flag)
{
    setUsingNativeTitleBar(false);
}

DebugWindow::~DebugWindow() = default;

void DebugWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mCloseCallback)
        mCloseCallback();
}

} // namespace Ondrel::JuceOndrelLib::Debug
