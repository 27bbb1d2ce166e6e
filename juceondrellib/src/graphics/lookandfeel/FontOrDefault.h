#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

// The font table's font of that name; when no "fonts/" folder holds it, the
// default font, the miss logged once per name ("gui", error): a missing file
// costs the glyphs, not the widget. Message thread only.
juce::Font GetFontOrDefault(const std::string& name);

} // namespace Ondrel::JuceOndrelLib
