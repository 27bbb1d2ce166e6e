#include "widgets/wrappers/Glower.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include <limits>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<Glower> Glower::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const float thickness = XMLUtils::GetRequiredAttribute<float>(
        "glow-thickness", node, style, shared.mNumericConstants, std::numeric_limits<float>::max(), name);
    const juce::Colour colour = AColour::GetRequiredColourAttribute("glow-color", node, style, shared, name);
    return std::unique_ptr<Glower>(new Glower(name, thickness, colour));
}

Glower::Glower(const std::string& name, float thickness, juce::Colour colour)
    : SmartComponent(name), mThickness(thickness), mColour(colour)
{
}

void Glower::UpdateAfterChildrenLoading()
{
    mSizes.Convert(getHeight());
    if (GetSmartChildren().size() != 1)
        throw CException("Glower component " + getName().toStdString() + " must have only one child.", __FILE__,
                         __LINE__);
}

void Glower::resized()
{
    SmartComponent::resized();
    mSizes.OnHeight(getHeight());
}

float Glower::GetGlowSize() const
{
    return mSizes.AtHeight(mThickness, getHeight());
}

juce::Path Glower::GetChildOutline() const
{
    juce::Path outline;
    const auto& children = GetSmartChildren();
    if (children.empty() || children.front().child == nullptr)
        return outline;
    const SmartComponent& child = *children.front().child;
    const juce::Rectangle<float> area = child.getBounds().toFloat();
    const ADrawable::Sides corners = child.GetCornerFlags();
    if (corners != 0)
        ADrawable::AddRoundedRectangle(outline, area, child.GetCornerRadius(), corners);
    else
        outline.addRectangle(area);
    return outline;
}

void Glower::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const auto& children = GetSmartChildren();
    if (children.empty() || children.front().child == nullptr)
        return;
    // The glow, then its outline one pixel wide.
    const juce::PathStrokeType outline(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(g, GetChildOutline(), mColour, outline, GetGlowSize());
}

} // namespace Ondrel::JuceOndrelLib
