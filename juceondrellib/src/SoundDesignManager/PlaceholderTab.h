#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// TEMPORARY: the flat background of the utilities and export tabs until
// their controls are built; replaced by each tab's own class.
class PlaceholderTab : public juce::Component {
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour::fromString("FF27272d")); }
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
