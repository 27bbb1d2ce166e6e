#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Whether the component and every parent below the top-level component are visible: shown once
// the top level is (the one on the desktop; a headless render's top level is on none, so its own
// visibility is not asked).
bool IsShownInTree(const juce::Component& component);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
