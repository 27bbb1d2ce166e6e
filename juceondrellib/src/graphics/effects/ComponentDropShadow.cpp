/*
 * Draws a shadow of the owner's content shape beneath its content and reports the area it needs in
 * the coordinates of the owner's bounds.
 */
#include "DeclarativeUI/component/SmartComponent.h"
#include "ComponentDropShadow.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

ComponentDropShadow::ComponentDropShadow(DeclarativeUI::SmartComponent& owner) : IComponentFX(owner, BeforeContent)
{
}

juce::Rectangle<int> ComponentDropShadow::GetArea() const
{
    const float scale = GetOwner().GetScale();
    // The radius is rounded but the offset is truncated: at scale 1.5, radius 5 gives 8 and offset
    // 3 gives 4, so bounds at x 10 with width 100 become x 6 with width 116.
    const int v = static_cast<int>(std::lround(shadow.radius * scale));
    const juce::Rectangle<int> bounds = GetOwner().getBounds();
    return {bounds.getX() - v + static_cast<int>(static_cast<float>(shadow.offset.x) * scale),
            bounds.getY() - v + static_cast<int>(static_cast<float>(shadow.offset.y) * scale),
            std::max(0, bounds.getWidth() + 2 * v), std::max(0, bounds.getHeight() + 2 * v)};
}

void ComponentDropShadow::Paint(juce::Graphics& g, const juce::Rectangle<int>&)
{
    shadow.Paint(g, GetOwner().GetContentShape(), GetOwner().GetScale(), allowApproximation);
}

void ComponentDropShadow::CopyToImpl(IComponentFX& target) const
{
    if (auto* same = AsSameClass<ComponentDropShadow>(target, "ComponentDropShadow")) {
        same->shadow = shadow;
        same->allowApproximation = allowApproximation;
    }
}

} // namespace Ondrel::JuceOndrelLib
