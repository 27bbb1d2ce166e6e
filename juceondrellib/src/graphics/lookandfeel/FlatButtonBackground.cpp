#include "FlatButtonBackground.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void DrawFlatButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool mouseOver,
                              bool down)
{
    const juce::Rectangle<float> area(0.5f, 0.5f, std::max(0.0f, static_cast<float>(button.getWidth()) - 1.0f),
                                      std::max(0.0f, static_cast<float>(button.getHeight()) - 1.0f));
    juce::Colour base = background.withMultipliedSaturation(button.hasKeyboardFocus(true) ? 1.3f : 0.9f)
                            .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f);
    if (mouseOver || down)
        base = base.contrasting(down ? 0.2f : 0.05f);
    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right) {
        juce::Path path;
        path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), 6.0f, 6.0f, !left,
                                 !right, !left, !right);
        g.setColour(base);
        g.fillPath(path);
        g.setColour(outline);
        g.strokePath(path, juce::PathStrokeType(1.0f));
        return;
    }
    g.setColour(base);
    g.fillRect(area);
    g.setColour(outline);
    g.drawRect(area, 1.0f);
}

} // namespace Ondrel::JuceOndrelLib
