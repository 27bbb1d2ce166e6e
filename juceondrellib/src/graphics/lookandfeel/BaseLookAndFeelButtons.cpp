// Buttons, tick boxes and toggle buttons of BaseLookAndFeel.
#include "colours/AColour.h"
#include "BaseLookAndFeel.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void BaseLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool isHighlighted, bool)
{
    const auto w = static_cast<float>(button.getWidth());
    const auto h = static_cast<float>(button.getHeight());
    g.setColour(juce::Colour(isHighlighted ? 0xff111116 : 0xff1b1b20));
    g.fillRoundedRectangle(1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
    if (isHighlighted) {
        g.setColour(juce::Colour(0xff00bcfa));
        g.drawRoundedRectangle(0.0f, 0.0f, w, h, 1.0f, 1.0f);
    }
    g.setColour(juce::Colours::black);
}

void BaseLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    if (!button.isEnabled())
        g.setColour(juce::Colour(0xff808080));
    else
        g.setColour(button.findColour(isDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.setFont(getTextButtonFont(button, button.getHeight()));
    g.drawFittedText(button.getButtonText(), 4, 4, button.getWidth() - 8, button.getHeight() - 8,
                     juce::Justification::centred, 1);
}

void BaseLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown)
{
    if (mLibraryToggleLook) {
        juce::LookAndFeel_V2::drawToggleButton(g, button, isHighlighted, isDown);
        return;
    }
    const float v = std::min(static_cast<float>(button.getHeight()), 20.0f);
    drawTickBox(g, button, 0.0f, 0.0f, v, v, button.getToggleState(), button.isEnabled(), isHighlighted, isDown);
    g.setColour(juce::Colours::white.withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));
    g.setFont(juce::Font(std::min(15.0f, static_cast<float>(button.getHeight()) * 0.75f)));
    const int textX = static_cast<int>(v) + 8;
    g.drawFittedText(button.getButtonText(), textX, 0, button.getWidth() - static_cast<int>(v) - 10,
                     button.getHeight(), juce::Justification::centredLeft, 1);
}

void BaseLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool isHighlighted, bool isDown)
{
    if (mLibraryToggleLook) {
        juce::LookAndFeel_V2::drawTickBox(g, component, x, y, w, h, ticked, isEnabled, isHighlighted, isDown);
        return;
    }
    g.setColour(juce::Colour(0xff2a2a2a));
    g.fillRoundedRectangle(x, y, w, h, 5.0f);
    if (!ticked)
        return;
    // The tick fits a 13 x 11 box, centred half a pixel left and down of the box's centre.
    juce::Path tick = getTickShape(1.0f);
    const juce::Rectangle<float> bounds = tick.getBounds();
    const float scale = bounds.getHeight() / bounds.getWidth() > 11.0f / 13.0f ? 11.0f / bounds.getHeight()
                                                                                : 13.0f / bounds.getWidth();
    tick.applyTransform(juce::AffineTransform::translation(-bounds.getCentreX(), -bounds.getCentreY())
                            .scaled(scale)
                            .translated(x + w / 2.0f - 0.5f, y + h / 2.0f + 0.5f));
    g.setColour(AColour::GetInstance()->GetColour("flint-blue"));
    g.fillPath(tick);
}

} // namespace Ondrel::JuceOndrelLib
