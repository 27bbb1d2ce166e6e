#pragma once

#include "graphics/lookandfeel/BaseLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The sound-design window's look: the base look with its own scrollbars,
// button backgrounds and triangle toggles. Each component holds its own.
class SDLookAndFeel : public BaseLookAndFeel {
public:
    SDLookAndFeel() : BaseLookAndFeel("SDLookAndFeel") {}

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                       bool vertical, int thumbStart, int thumbSize, bool mouseOver, bool mouseDown) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                              bool highlighted, bool down) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
