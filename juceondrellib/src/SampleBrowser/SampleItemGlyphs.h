#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Button;
namespace DeclarativeUI {
class SmartComponent;
}

// The glyph children of sample list rows (remove button, logo, icons), all
// drawn with the icon font, shared by both generations of sample browsers.
// Message thread only.
class SampleItemGlyphs {
public:
    static const std::string kRemoveGlyph; // U+EA0A
    static const std::string kLogoGlyph;   // U+E900

    // The hidden remove button of a row: itemName + "_Remove", the remove glyph.
    static std::unique_ptr<Button> MakeRemoveButton(const std::string& itemName);
    // A glyph child named name showing glyph (visibility left to the caller).
    static std::unique_ptr<DeclarativeUI::SmartComponent> MakeGlyph(const std::string& name, const std::string& glyph);
    // Places a glyph child in a square of the row; its glyph gets 0.6 of the
    // square's height at design size, set only when it changed.
    static void Place(DeclarativeUI::SmartComponent* glyph, juce::Rectangle<int> square);
};

} // namespace Ondrel::JuceOndrelLib
