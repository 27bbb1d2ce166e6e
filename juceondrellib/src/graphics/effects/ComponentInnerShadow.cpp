/*
 * Binds an inner shadow to its owner component: painting reads the owner's inner shape and scale
 * on each call, and copying carries over the two shadow settings but neither owner nor layer.
 */
#include "DeclarativeUI/component/SmartComponent.h"
#include "ComponentInnerShadow.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

ComponentInnerShadow::ComponentInnerShadow(DeclarativeUI::SmartComponent& owner, int layer)
    : IComponentFX(owner, layer)
{
    shadow.inner = true;
}

juce::Rectangle<int> ComponentInnerShadow::GetArea() const
{
    // The shadow is clipped to the shape, so no margin is added.
    return GetOwner().getBounds();
}

void ComponentInnerShadow::Paint(juce::Graphics& g, const juce::Rectangle<int>&)
{
    shadow.Paint(g, GetOwner().GetInnerShape(), GetOwner().GetScale(), allowApproximation);
}

void ComponentInnerShadow::CopyToImpl(IComponentFX& target) const
{
    if (auto* same = AsSameClass<ComponentInnerShadow>(target, "ComponentInnerShadow")) {
        same->shadow = shadow;
        same->allowApproximation = allowApproximation;
    }
}

} // namespace Ondrel::JuceOndrelLib
