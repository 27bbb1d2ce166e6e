#pragma once

#include "IComponentFX.h"
#include "ShadowEffect.h"

namespace Ondrel::JuceOndrelLib {

// A drop shadow of the owner's current shape, under its content; its area
// grows by the scaled radius on every side and moves with the offset.
class ComponentDropShadow : public IComponentFX {
public:
    explicit ComponentDropShadow(DeclarativeUI::SmartComponent& owner);

    juce::Rectangle<int> GetArea() const override;
    std::string GetTypeName() const override { return "drop-shadow"; }
    void Paint(juce::Graphics& g, const juce::Rectangle<int>& area) override;
    void CopyToImpl(IComponentFX& target) const override;

    ShadowEffect shadow;
    bool allowApproximation = true;
};

} // namespace Ondrel::JuceOndrelLib
