#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

// A small window panel of the GUI description.
//
// TEMPORARY: only its attribute record so far; the window panel itself (a
// top-level component with title bar and close button) comes with the windows.
class AWindow {
public:
    // The window's title-bar settings ("window-title", "title-height",
    // "show-close-button", "title-bg-color", "title-text-color",
    // "close-button-hover-color", "title-separator-color", "title-text-x",
    // "close-button-size"). Three default colours come from the named colour
    // table when the record is made.
    struct AWindowAttributes {
        AWindowAttributes();

        std::string title;
        int titleHeight = 26;
        bool showCloseButton = true;
        juce::Colour titleBgColour;
        juce::Colour titleTextColour;
        // Transparent white: no hover colour at all.
        juce::Colour closeButtonHoverColour{0x00ffffffu};
        juce::Colour titleSeparatorColour;
        float titleTextX = -1.0f; // centred title
        int closeButtonSize = 0;  // automatic
    };
};

} // namespace Ondrel::JuceOndrelLib
