#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

// The shape that fill and border parts paint: a rectangle, the ellipse
// inscribed in a rectangle, or a path (with its bounds in rect).
struct ContentShape {
    enum Kind : int { Rectangle = 0, Ellipse = 1, Path = 2 };

    int kind = Rectangle;
    juce::Path path;
    juce::Rectangle<float> rect;

    static ContentShape FromRectangle(const juce::Rectangle<float>& r) { return {Rectangle, {}, r}; }
    static ContentShape FromEllipse(const juce::Rectangle<float>& r) { return {Ellipse, {}, r}; }
    static ContentShape FromPath(const juce::Path& p) { return {Path, p, p.getBounds()}; }

    // The outline: the path itself, the ellipse as JUCE builds it (from the
    // top centre, four cubic quarters) or the rectangle (from its
    // bottom-left corner, then top-left, top-right, bottom-right, closed).
    juce::Path ToPath() const;
};

} // namespace Ondrel::JuceOndrelLib
