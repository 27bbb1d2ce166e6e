// The scroll bar of BaseLookAndFeel.
#include "BaseLookAndFeel.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

void BaseLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    if (thumbSize <= 0)
        return;
    const float side = static_cast<float>(isVertical ? width : height);
    const float indent = GetNumericSetting("scrollbar-thumbindent") * side;
    const float rounding = GetNumericSetting("scrollbar-roundedcorner");
    const juce::Colour track = bar.findColour(juce::ScrollBar::backgroundColourId);
    if (track.getAlpha() != 0) {
        g.setColour(track);
        g.fillRoundedRectangle(juce::Rectangle<int>(x, y, width, height).toFloat(), 0.1f * side * rounding);
    }
    const float inset = 0.1f * indent;
    const juce::Rectangle<float> thumb =
        isVertical ? juce::Rectangle<float>(x + inset, thumbStart + inset, width - 2.0f * inset, thumbSize - 2.0f * inset)
                   : juce::Rectangle<float>(thumbStart + inset, y + inset, thumbSize - 2.0f * inset, height - 2.0f * inset);
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle(thumb, 0.1f * (side - 2.0f * inset) * rounding);
}

void BaseLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                          int direction, bool isVertical, bool isHighlighted, bool isDown)
{
    juce::LookAndFeel_V2::drawScrollbarButton(g, bar, width, height, direction, isVertical, isHighlighted, isDown);
}

int BaseLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    return std::min(bar.getHeight(), 2 * bar.getWidth());
}

int BaseLookAndFeel::getScrollbarButtonSize(juce::ScrollBar& bar)
{
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}

} // namespace Ondrel::JuceOndrelLib
