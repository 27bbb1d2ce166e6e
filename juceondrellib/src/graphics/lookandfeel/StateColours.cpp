/*
 * Reads a colour with its hover and disabled variants from XML and picks one at each query from
 * the owner's current state, so nothing has to be updated when that state changes.
 */
#include "StateColours.h"

#include "colours/AColour.h"
#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void StateColours::ReadFromXml(const std::string& name, const rapidxml::xml_node<char>* node,
                               const rapidxml::xml_node<char>* style, const BasicShared& shared,
                               const DeclarativeUI::SmartComponent* ownerComponent)
{
    if (const auto read = AColour::GetOptionalColourAttribute(name, node, style, shared))
        normal = *read;
    // The flag, not the colour, tells whether a variant was given, so an explicit transparent
    // black still counts as set.
    const auto readVariant = [&](const std::string& prefix, juce::Colour& colour, bool& has) {
        const auto read = AColour::GetOptionalColourAttribute(prefix + name, node, style, shared);
        has = read.has_value();
        colour = read.value_or(juce::Colour());
    };
    readVariant("hover-", hover, hasHover);
    readVariant("disable-", disabled, hasDisabled);
    owner = ownerComponent;
}

juce::Colour StateColours::GetColour() const
{
    if (owner == nullptr)
        return {};
    // Without a disabled variant a disabled owner falls through to the hover and normal colours.
    if (!owner->isEnabled() && hasDisabled)
        return disabled;
    if (owner->IsHovered() && hasHover)
        return hover;
    return normal;
}

} // namespace Ondrel::JuceOndrelLib
