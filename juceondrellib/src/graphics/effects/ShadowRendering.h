#pragma once

namespace juce {
class Graphics;
class Path;
struct DropShadow;
template <typename> class Rectangle;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

// Soft shadows of a shape: a drop shadow (outside the shape, moved by the
// offset, never over the shape itself) or, with inner set, an inner shadow
// (inside the shape only). The radius and the offset are in the context's
// pixels, already scaled by the caller. Each call leaves the context's state
// as it found it.

// Any outline: the shape is rendered into an 8-bit mask (only the part that
// the clip can show), blurred with Stack Blur and composited.
void drawShadowForPath(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Path& path, bool inner);

// Cheap gradient approximations, no image needed.
void drawShadowForRectangle(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Rectangle<float>& rect,
                            bool inner);
void drawShadowForEllipse(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Rectangle<float>& bounds,
                          bool inner);

} // namespace Ondrel::JuceOndrelLib
