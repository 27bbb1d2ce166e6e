#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Ondrel::JuceOndrelLib {

// A new juce::DrawableText built in zeroed memory: JUCE 7's constructor reads its font height
// before it sets it, so that read is of a defined zero instead of whatever the heap held.
std::unique_ptr<juce::DrawableText> MakeZeroedDrawableText();

} // namespace Ondrel::JuceOndrelLib
