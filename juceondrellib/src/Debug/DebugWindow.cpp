#include "Debug/DebugWindow.h"

namespace Ondrel::JuceOndrelLib::Debug {

DebugWindow::DebugWindow(bool notOnTop, Ondrel::IPresetManager* presetManager, bool openWidgetEditor)
    : juce::DocumentWindow("Debug Tool Window", juce::Colour(kBackgroundColour), juce::DocumentWindow::allButtons,
                           false),
      mPresetManager(presetManager),
      mController(presetManager, openWidgetEditor)
{
    setContentNonOwned(&mController, false);
    if (!notOnTop)
        setAlwaysOnTop(true);
}

DebugWindow::~DebugWindow()
{
    // The controller goes first: it is a member, so it must leave the content first.
    clearContentComponent();
}

void DebugWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mOnClose)
        mOnClose();
}

} // namespace Ondrel::JuceOndrelLib::Debug
