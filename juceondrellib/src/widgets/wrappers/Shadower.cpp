#include "widgets/wrappers/Shadower.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/ShadowRendering.h"
#include "widgets/buttons/Button.h"

#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<Shadower> Shadower::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    const auto readFloat = [&](const char* attribute, float defaultValue) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, constants, defaultValue, kMaxFloat);
    };
    const float radius = readFloat("radius", 4.0f);
    const float offsetX = readFloat("off-x", 2.0f);
    const float offsetY = readFloat("off-y", 2.0f);
    const float alpha = readFloat("alpha", 0.4f);
    const bool clip = XMLUtils::GetOptionalBoolAttribute("clip-shadow", node, style, constants).value_or(false);
    std::unique_ptr<Shadower> shadower(new Shadower(name));
    shadower->mRadius = radius;
    shadower->mOffsetX = offsetX;
    shadower->mOffsetY = offsetY;
    shadower->mAlpha = alpha;
    shadower->mClipShadow = clip;
    shadower->mToggleMode =
        XMLUtils::GetAttribute<int>("toggle-mode", node, style, constants, 1, std::numeric_limits<int>::max());
    return shadower;
}

Shadower::Shadower(const std::string& name) : SmartComponent(name)
{
    ISmartComponentListener::name = name;
}

void Shadower::UpdateAfterChildrenLoading()
{
    mSizes.Convert(getHeight());
    const auto& children = GetSmartChildren();
    if (children.size() != 1)
        throw CException("Shadower component " + getName().toStdString() + " must have only one child.", __FILE__,
                         __LINE__);
    if (children.front().child != nullptr)
        children.front().child->AddListener(this);
}

void Shadower::resized()
{
    SmartComponent::resized();
    mSizes.OnHeight(getHeight());
}

juce::DropShadow Shadower::GetShadow() const
{
    const int h = getHeight();
    const int alpha = mAlpha <= 0.0f ? 0 : mAlpha >= 1.0f ? 255 : juce::roundToInt(mAlpha * 255.0f);
    const int radius = static_cast<int>(mSizes.AtHeight(mRadius, h));
    return {juce::Colours::black.withAlpha(static_cast<juce::uint8>(alpha)), radius == 0 ? 1 : radius,
            {static_cast<int>(mSizes.AtHeight(mOffsetX, h)), static_cast<int>(mSizes.AtHeight(mOffsetY, h))}};
}

void Shadower::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const auto& children = GetSmartChildren();
    if (!mShown || children.empty() || children.front().child == nullptr)
        return;
    const juce::Rectangle<int> childArea = children.front().child->getBounds();
    if (mClipShadow) {
        g.saveState();
        g.excludeClipRegion(childArea);
    }
    drawShadowForRectangle(GetShadow(), g, childArea.toFloat(), false);
    if (mClipShadow)
        g.restoreState();
}

bool Shadower::ComputeShown(const DeclarativeUI::SmartComponent& child) const
{
    const bool visible = child.isVisible();
    const auto* button = dynamic_cast<const Button*>(&child);
    if (button == nullptr || mToggleMode == 0)
        return visible;
    return visible && (mToggleMode == 1 ? !button->GetToggleState() : button->GetToggleState());
}

void Shadower::onSmartComponentToggled(DeclarativeUI::SmartComponent* child)
{
    mShown = ComputeShown(*child);
    repaint();
}

void Shadower::onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* child, bool)
{
    const bool shown = ComputeShown(*child);
    if (shown == mShown)
        return;
    mShown = shown;
    repaint();
}

void Shadower::onSmartComponentMoved(DeclarativeUI::SmartComponent*)
{
    repaint();
}

void Shadower::onSmartComponentResized(DeclarativeUI::SmartComponent*)
{
    repaint();
}

std::unique_ptr<Shadower> Shadower::CloneSettings(const Shadower& part, const std::string& name)
{
    std::unique_ptr<Shadower> copy(new Shadower(name));
    const int height = part.getHeight();
    copy->mRadius = part.mSizes.AtHeight(part.mRadius, height);
    copy->mOffsetX = part.mSizes.AtHeight(part.mOffsetX, height);
    copy->mOffsetY = part.mSizes.AtHeight(part.mOffsetY, height);
    copy->mAlpha = part.mAlpha;
    copy->mClipShadow = false;
    copy->mToggleMode = 1;
    return copy;
}

} // namespace Ondrel::JuceOndrelLib
