/*
 * Builds an output jack from its XML node. Create makes the jack and lets ReadJackAttributes fill
 * in the target and the cable colour. CableManager finds the jack's item by that target when the
 * jack is hidden, and gives a cable pulled from it that colour.
 */
#include "widgets/patching/CableOutput.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

CableOutput::CableOutput(const std::string& name) : SmartComponent(name) {}

std::unique_ptr<CableOutput> CableOutput::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    auto jack = std::make_unique<CableOutput>(name);
    jack->ReadJackAttributes(node, shared);
    return jack;
}

void CableOutput::ReadJackAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    // Without a target the jack could never be matched: refused like any missing required attribute.
    const auto* target = XMLUtils::GetAttribute("out-target", node, nullptr);
    XMLUtils::ThrowIfAttributeMissing(target, __FILE__, __LINE__, "out-target", "");
    // The value is copied by its length, as RapidXML need not zero-terminate it.
    mTarget = shared.ReplaceConstants(std::string(target->value(), target->value_size()));
    // Without the attribute on node or style the colour stays fully transparent.
    if (const auto* colour = XMLUtils::GetAttribute("cable-color", node, style))
        mCableColour = AColour::GetColourFromAttribute(colour, shared);
}

} // namespace Ondrel::JuceOndrelLib
