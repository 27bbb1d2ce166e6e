/*
 * Builds the outline that matches kind; a value other than Path or Ellipse falls back to the
 * rectangle in rect.
 */
#include "ContentShape.h"

namespace Ondrel::JuceOndrelLib {

juce::Path ContentShape::ToPath() const
{
    switch (kind) {
    case Path:
        return path;
    case Ellipse: {
        juce::Path ellipse;
        ellipse.addEllipse(rect);
        return ellipse;
    }
    default: {
        juce::Path rectangle;
        rectangle.addRectangle(rect);
        return rectangle;
    }
    }
}

} // namespace Ondrel::JuceOndrelLib
