#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The colour that means "not set" for the slider views' colour attributes.
inline constexpr juce::uint32 kNoColour = 0x00FFFFFFu;

// The colour a view's colour slot receives: an unsigned hexadecimal ARGB text
// (a leading "0x" allowed), read as std::stoul with base 16 reads it; a text
// that does not parse gives transparent white, that is no colour.
juce::Colour ColourFromSlotText(const std::string& text);

// The same reading; empty when the text does not parse (slots that keep their colour then).
std::optional<juce::Colour> HexColourFromSlotText(const std::string& text);

} // namespace Ondrel::JuceOndrelLib
