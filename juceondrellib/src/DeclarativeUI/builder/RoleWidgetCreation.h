#pragma once

#include "colours/AColour.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "SShared.h"
#include "UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <utility>

namespace Ondrel::JuceOndrelLib {

// The creator of a widget whose parameters fill named roles: its settings
// read from the element (style fallback), its "param" entries mapped onto
// the class's expected role names. It reads the element, so it needs the complete node type.
template <class Widget>
std::unique_ptr<Widget> CreateRoleWidget(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto settings = Widget::ReadSettings(node, style, shared);
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<Widget>(
        name, DeclarativeUI::ParamAttributesWithExpectedNames{Widget::ExpectedNames(), attribute.paramNames,
                                                              attribute.paramIds, shared.mGenerator},
        std::move(settings));
}

// A colour attribute (element, then style) replacing field only when given.
inline void ReadColourIfGiven(const char* attribute, const rapidxml::xml_node<char>* node,
                              const rapidxml::xml_node<char>* style, const DeclarativeUI::SShared& shared,
                              juce::Colour& field)
{
    field = AColour::GetOptionalColourAttribute(attribute, node, style, shared).value_or(field);
}

} // namespace Ondrel::JuceOndrelLib
