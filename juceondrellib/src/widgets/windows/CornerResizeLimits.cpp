/*
 * Turns a requested rectangle into bounds within size limits and an optional aspect ratio, and
 * measures the screen height left below a component.
 */
#include "widgets/windows/CornerResizeLimits.h"

#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

void ApplyResizeLimits(const CornerResizeLimits& limits, DeclarativeUI::SmartComponent& parent,
                       juce::Rectangle<int> requested)
{
    int w = std::max(limits.minWidth, std::min(requested.getWidth(), limits.maxWidth));
    int h = std::max(limits.minHeight, std::min(requested.getHeight(), limits.maxHeight));
    const double ratio = limits.aspectRatio;
    if (w > 0 && h > 0 && ratio > 0.0) {
        const int pw = parent.getWidth();
        const int ph = parent.getHeight();
        // The parent's present shape decides which side leads. With ratio 2 and a parent of 400 by
        // 200, a request of 500 by 200 is wider, so the width leads and gives 500 by 250; 300 by
        // 200 is narrower, so the height leads and gives 400 by 200.
        const bool narrower = ph > 0 && std::abs(static_cast<double>(pw) / ph) > std::abs(static_cast<double>(w) / h);
        if (narrower) {
            w = static_cast<int>(h * ratio);
            // With ratio 2, a height of 200 asks for 400; a maximum width of 300 makes it 300 by
            // 150.
            if (w < limits.minWidth || w > limits.maxWidth) {
                w = std::clamp(w, limits.minWidth, limits.maxWidth);
                h = static_cast<int>(w / ratio + 0.5);
            }
        } else {
            h = static_cast<int>(w / ratio);
            if (h < limits.minHeight || h > limits.maxHeight) {
                h = std::clamp(h, limits.minHeight, limits.maxHeight);
                w = static_cast<int>(h * ratio + 0.5);
            }
        }
    }
    parent.setBounds(requested.getX(), requested.getY(), w, h);
}

int AvailableHeightBelow(const juce::Component& component)
{
    juce::Rectangle<int> area;
    // The first area replaces the empty start value, and later ones extend it.
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        area = area.isEmpty() ? display.userArea : area.getUnion(display.userArea);
    // No display at all (a headless run): nothing to keep the component within.
    if (area.isEmpty())
        return CornerResizeLimits::kUnlimited;
    return area.getBottom() - component.localPointToGlobal(juce::Point<int>()).y;
}

} // namespace Ondrel::JuceOndrelLib
