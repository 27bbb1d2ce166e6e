#pragma once

#include <juce_graphics/juce_graphics.h>

namespace juce {
class Component;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
}

// The size limits a corner widget keeps while it drags its parent's corner.
struct CornerResizeLimits {
    static constexpr int kUnlimited = 0x3fffffff;

    int minWidth = 0;
    int maxWidth = kUnlimited;
    int minHeight = 0;
    int maxHeight = kUnlimited;
    double aspectRatio = 0.0; // width / height to keep; 0: free proportions
};

// Constrains the requested rectangle to the limits (keeping the ratio where
// one is set) and gives it to the parent as its bounds.
void ApplyResizeLimits(const CornerResizeLimits& limits, DeclarativeUI::SmartComponent& parent,
                       juce::Rectangle<int> requested);

// The height from the component's top edge on the screen down to the bottom
// of the displays' user areas; unlimited when there is no display.
int AvailableHeightBelow(const juce::Component& component);

} // namespace Ondrel::JuceOndrelLib
