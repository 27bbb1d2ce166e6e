#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// An output jack of the patch panel ("cableoutput"): the item name of the
// input parameters it is the source of, and the colour of its cables.
class CableOutput : public DeclarativeUI::SmartComponent {
public:
    // "out-target" (required, on the node itself, the build's constants
    // expanded) and "cable-color" (node, else "predefined-style").
    static std::unique_ptr<CableOutput> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared);

    explicit CableOutput(const std::string& name);

    // Reads the attributes above into this jack (the stackable jack shares it).
    void ReadJackAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    std::string mTarget;
    juce::Colour mCableColour{0x00000000};
};

} // namespace Ondrel::JuceOndrelLib
