#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

class Button;
namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// A bank list's rows without a GUI-given size, as shares of the list's width
// (height, inset on each side) and of the row height (gap); both generations.
constexpr float kBankRowHeightShare = 0.17f;
constexpr float kBankRowGapShare = 0.2f;
constexpr float kBankRowInsetShare = 0.084f;

// The look a sample list hands to its rows, taken from the list's own
// drawable so that a GUI styles the rows by styling the list. Both
// generations of sample browsers share it; the second one extends it with
// its own fields. Message thread only.
struct SampleItemStyle {
    // Transparent white: "no colour" where a colour is optional.
    static constexpr juce::uint32 kNoColour = 0x00FFFFFFu;

    juce::Font font;
    juce::Colour textColour{0xFFFFFFFFu};
    juce::Colour selectedTextColour{0xFFFFFFFFu};
    int justification = 1;
    int textIndent = 0;
    juce::Colour hoverColour{kNoColour};
    float borderThickness = 0.0f;
    juce::Colour borderColour{kNoColour};
    juce::Colour selectedBorderColour{kNoColour};
    float cornerRadius = 0.0f;
    // Rows show the file name with its extension; sample lists clear it.
    bool keepExtension = true;

    // Every field the list's drawable gives (once its children are loaded):
    // justification (centred when unset), text, hover and border colours,
    // and the scaled fields below.
    void ReadFromList(const DeclarativeUI::SmartComponent& list);
    // The fields that follow the scale: font, text indent, border thickness,
    // corner radius (at every layout).
    void ReadScaledFromList(const DeclarativeUI::SmartComponent& list);
    // "text-color-selected" and "border-color-selected", node first, then
    // its "predefined-style"; an absent attribute keeps the value.
    void ReadSelectedColours(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared);

    // The list's stroke in pixels: 0 without a shown stroke, at least 0.1 when positive.
    static float ListBorderThickness(const DeclarativeUI::SmartComponent& list);
    // The row's own look: text colour, font, justification, hover fill
    // (repainting on mouse activity only while one is set), stroke, rounded
    // corners, the remove button's colours (normal state at alpha 0x1A) and
    // the text area right of an icon iconWidth wide and left of the remove
    // button.
    void ApplyTo(DeclarativeUI::SmartComponent& item, Button* removeButton, int iconWidth) const;
    // A remove button's over, down and toggled colours, and its normal
    // colour at normalAlpha.
    static void ColourRemoveButton(Button& button, juce::Colour colour, juce::uint8 normalAlpha);
};

} // namespace Ondrel::JuceOndrelLib
