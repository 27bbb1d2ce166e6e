#include "SDLookAndFeel.h"

#include "graphics/lookandfeel/FlatButtonBackground.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

void SDLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                  bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    const int s = std::min(width, height) > 15 ? 1 : 0;
    const int t = s + 1;
    g.fillAll(juce::Colours::white);

    juce::Path track;
    const float trackWidth = static_cast<float>(width - 2 * s);
    const float trackHeight = static_cast<float>(height - 2 * s);
    track.addRoundedRectangle(static_cast<float>(x + s), static_cast<float>(y + s), trackWidth, trackHeight,
                              (vertical ? trackWidth : trackHeight) / 2.0f);
    juce::Path thumb;
    if (thumbSize > 0) {
        if (vertical) {
            const float w = static_cast<float>(width - 2 * t);
            thumb.addRoundedRectangle(static_cast<float>(x + t), static_cast<float>(thumbStart + t), w,
                                      static_cast<float>(thumbSize - 2 * t), w / 2.0f);
        } else {
            const float h = static_cast<float>(height - 2 * t);
            thumb.addRoundedRectangle(static_cast<float>(thumbStart + t), static_cast<float>(y + t),
                                      static_cast<float>(thumbSize - 2 * t), h, h / 2.0f);
        }
    }
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    const auto gradient = [&](juce::Colour from, juce::Colour to, float start, float end) {
        return vertical ? juce::ColourGradient(from, fx + start * fw, 0.0f, to, fx + end * fw, 0.0f, false)
                        : juce::ColourGradient(from, 0.0f, fy + start * fh, to, 0.0f, fy + end * fh, false);
    };
    g.setGradientFill(gradient(juce::Colours::black, juce::Colours::black, 0.0f, 0.7f));
    g.fillPath(track);
    g.setGradientFill(gradient(juce::Colours::transparentBlack, juce::Colour(0x19000000), 0.6f, 1.0f));
    g.fillPath(track);
    g.setColour(juce::Colours::white);
    g.fillPath(thumb);
    {
        const juce::Graphics::ScopedSaveState saved(g);
        if (vertical)
            g.reduceClipRegion(x + width / 2, y, width, height);
        else
            g.reduceClipRegion(x, y + height / 2, width, height);
        g.setGradientFill(gradient(juce::Colour(0x10000000), juce::Colours::transparentBlack, 0.6f, 1.0f));
        g.fillPath(thumb);
    }
    g.setColour(juce::Colour(0x4c000000));
    g.strokePath(thumb, juce::PathStrokeType(0.4f));
}

void SDLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                         bool highlighted, bool down)
{
    DrawFlatButtonBackground(g, button, background, highlighted, down);
}

void SDLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const float a = static_cast<float>(button.getWidth());
    juce::Path triangle;
    triangle.addTriangle(0.0f, 0.0f, a, 0.0f, a / 2.0f, a * 0.8660254f);
    if (button.getToggleState())
        triangle.applyTransform(juce::AffineTransform::rotation(0.5f));
    g.setColour(juce::Colours::white);
    g.fillPath(triangle);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
