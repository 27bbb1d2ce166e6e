/*
 * Paints one shadow description twice along the owner's border, once as an inner shadow of the
 * content shape and once as a drop shadow of the inner shape. SetShadow derives both entries from
 * a single one, and Paint and CopyToImpl rely on their fixed positions in the array.
 */
#include "DeclarativeUI/component/SmartComponent.h"
#include "ComponentDualInnerShadow.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

ComponentDualInnerShadow::ComponentDualInnerShadow(DeclarativeUI::SmartComponent& owner, int layer)
    : IComponentFX(owner, layer)
{
    shadows[1].inner = true;
}

void ComponentDualInnerShadow::SetShadow(const ShadowEffect& read)
{
    shadows[1] = read;
    shadows[1].inner = true;
    shadows[0] = read;
    shadows[0].inner = false;
}

juce::Rectangle<int> ComponentDualInnerShadow::GetArea() const
{
    // Unlike the single drop shadow, the area does not grow with radius or offset.
    return GetOwner().getBounds();
}

void ComponentDualInnerShadow::Paint(juce::Graphics& g, const juce::Rectangle<int>&)
{
    const float scale = GetOwner().GetScale();
    // The inner shadow goes first, so the drop one lies over it where they overlap.
    shadows[1].Paint(g, GetOwner().GetContentShape(), scale, allowApproximation);
    shadows[0].Paint(g, GetOwner().GetInnerShape(), scale, allowApproximation);
}

void ComponentDualInnerShadow::CopyToImpl(IComponentFX& target) const
{
    if (auto* same = AsSameClass<ComponentDualInnerShadow>(target, "ComponentDualInnerShadow")) {
        same->shadows[0] = shadows[0];
        same->shadows[1] = shadows[1];
        same->allowApproximation = allowApproximation;
    }
}

} // namespace Ondrel::JuceOndrelLib
