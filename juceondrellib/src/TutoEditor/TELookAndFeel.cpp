#include "TutoEditor/TELookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::TutoEditor {

TELookAndFeel::~TELookAndFeel() = default;

void TELookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                         bool isMouseOver, bool isButtonDown)
{
    const float saturation = std::min(1.0f, background.getSaturation() *
                                                (button.hasKeyboardFocus(true) ? 1.3f : 0.9f));
    const float alphaFactor = button.isEnabled() ? 1.0f : 0.5f;
    const int alpha = std::min(255, static_cast<int>(std::lround(background.getAlpha() * alphaFactor)));
    juce::Colour base = background.withSaturation(saturation).withAlpha(static_cast<juce::uint8>(alpha));
    if (isButtonDown)
        base = base.contrasting(0.2f);
    else if (isMouseOver)
        base = base.contrasting(0.05f);

    const juce::Rectangle<float> area(0.5f, 0.5f, static_cast<float>(std::max(button.getWidth() - 1, 0)),
                                      static_cast<float>(std::max(button.getHeight() - 1, 0)));
    const juce::Colour outline = button.findColour(juce::ComboBox::outlineColourId);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right) {
        juce::Path path;
        path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), 6.0f, 6.0f, !left,
                                 !right, !left, !right);
        if (!path.isEmpty()) {
            g.setColour(base);
            g.fillPath(path);
        }
        g.setColour(outline);
        g.strokePath(path, juce::PathStrokeType(1.0f));
        return;
    }
    g.setColour(base);
    g.fillRect(area);
    g.setColour(outline);
    g.drawRect(area, 1.0f);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
