#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The displays as the GUI sees them, in logical pixels. By default JUCE's
// desktop answers; tests install a list of their own (a virtual X server has
// one display at scale 1).
class DisplayLookup {
public:
    struct Display {
        juce::Rectangle<int> totalArea;
        juce::Rectangle<int> userArea;
        double scale = 1.0;
    };
    using Source = std::function<std::vector<Display>()>;

    // The display whose total area contains point; none when none does.
    static std::optional<Display> Containing(juce::Point<int> point);
    // The display that contains point, else the nearest one; none without displays.
    static std::optional<Display> ContainingOrNearest(juce::Point<int> point);
    static std::vector<Display> All();
    // Replaces JUCE's desktop; an empty function restores it.
    static void SetSource(Source source);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
