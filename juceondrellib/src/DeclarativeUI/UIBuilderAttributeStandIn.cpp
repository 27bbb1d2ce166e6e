// TEMPORARY stand-ins until the component XML set-up and the template reader
// land: position, size and background colour only, and template files.
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/UIBuilder.h"
#include "Utils/XMLConstants.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

int ReadInt(const SShared& shared, const rapidxml::xml_node<char>* node, const char* name, int fallback)
{
    const auto* attribute = node->first_attribute(name);
    if (attribute == nullptr)
        return fallback;
    return static_cast<int>(std::trunc(XMLUtils::EvaluateNumber(shared, {attribute->value(), attribute->value_size()})));
}

} // namespace

void UIBuilder::ApplyCommonAttributes(rapidxml::xml_node<char>* node, SmartComponent& component)
{
    // PW and PH must hold the parent's size before the four reads below evaluate their
    // expressions. Without a parent they are left as they were.
    if (auto* parent = component.getParentComponent()) {
        NumericConstant("PW") = parent->getWidth();
        NumericConstant("PH") = parent->getHeight();
    }
    // The current bounds serve as fallbacks, so a node with only "w" changes the width and keeps
    // the position and height.
    const juce::Rectangle<int> bounds = component.getBounds();
    component.setBounds(ReadInt(mShared, node, "x", bounds.getX()), ReadInt(mShared, node, "y", bounds.getY()),
                        ReadInt(mShared, node, "w", bounds.getWidth()), ReadInt(mShared, node, "h", bounds.getHeight()));
    // JUCE parses the text as hexadecimal ARGB: "ff0000ff" is opaque blue.
    if (const auto* colour = node->first_attribute("bg-color"))
        component.SetBackgroundColour(juce::Colour::fromString(juce::String(colour->value(), colour->value_size())));
}

void UIBuilder::LoadTemplatesNode(rapidxml::xml_node<char>* node)
{
    // Direct children only, loaded in document order.
    for (auto* child = node->first_node("template-xml-file"); child != nullptr;
         child = child->next_sibling("template-xml-file"))
        LoadTemplateXmlFile(child);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
