#pragma once

#include "IComponentFX.h"
#include "ShadowEffect.h"

namespace Ondrel::JuceOndrelLib {

// An inner shadow of the owner's shape inside its border, after its content
// or over its children.
class ComponentInnerShadow : public IComponentFX {
public:
    ComponentInnerShadow(DeclarativeUI::SmartComponent& owner, int layer);

    juce::Rectangle<int> GetArea() const override;
    std::string GetTypeName() const override { return "inner-shadow"; }
    void Paint(juce::Graphics& g, const juce::Rectangle<int>& area) override;
    void CopyToImpl(IComponentFX& target) const override;

    ShadowEffect shadow;
    bool allowApproximation = true;
};

} // namespace Ondrel::JuceOndrelLib
