#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// TEMPORARY: the flat background of a tab whose controls are not built yet
// (validation results, utilities, exports); replaced by each tab's own class.
class PlaceholderTab : public juce::Component {
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour::fromString("FF27272d")); }
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
