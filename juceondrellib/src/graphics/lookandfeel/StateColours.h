#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

class BasicShared;
namespace DeclarativeUI {
class SmartComponent;
}

// A widget colour with optional hover and disabled variants, chosen by the
// owner's state when asked.
struct StateColours {
    juce::Colour normal;
    juce::Colour hover;
    bool hasHover = false;
    juce::Colour disabled;
    bool hasDisabled = false;
    const DeclarativeUI::SmartComponent* owner = nullptr;

    // name, "hover-" + name and "disable-" + name; an absent normal colour is
    // left as it is, absent variants are cleared.
    void ReadFromXml(const std::string& name, const rapidxml::xml_node<char>* node,
                     const rapidxml::xml_node<char>* style, const BasicShared& shared,
                     const DeclarativeUI::SmartComponent* ownerComponent);
    // Transparent black without an owner; the disabled colour when the owner
    // (or an ancestor) is disabled and one is set; else the hover colour when
    // hovered and set; else the normal colour.
    juce::Colour GetColour() const;
};

} // namespace Ondrel::JuceOndrelLib
