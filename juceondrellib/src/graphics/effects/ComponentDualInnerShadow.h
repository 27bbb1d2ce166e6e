#pragma once

#include "IComponentFX.h"
#include "ShadowEffect.h"

namespace Ondrel::JuceOndrelLib {

// Two shadows at the owner's border: an inner one falling inside its outer
// edge and a drop one outside the border's inner edge, after the content or
// over the children.
class ComponentDualInnerShadow : public IComponentFX {
public:
    ComponentDualInnerShadow(DeclarativeUI::SmartComponent& owner, int layer);

    juce::Rectangle<int> GetArea() const override;
    std::string GetTypeName() const override { return "dual-inner-shadow"; }
    void Paint(juce::Graphics& g, const juce::Rectangle<int>& area) override;
    void CopyToImpl(IComponentFX& target) const override;

    // The read (inner) shadow becomes the second; the first is its drop copy.
    void SetShadow(const ShadowEffect& read);

    ShadowEffect shadows[2];
    bool allowApproximation = true;
};

} // namespace Ondrel::JuceOndrelLib
