/*
 * Reads slot text as a base 16 number and turns the parser's exceptions into an empty result,
 * which the second function replaces with the no-colour value.
 */
#include "widgets/sliders/views/SlotColourText.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

std::optional<juce::Colour> HexColourFromSlotText(const std::string& text)
{
    try {
        return juce::Colour(static_cast<juce::uint32>(std::stoul(text, nullptr, 16)));
    } catch (const std::logic_error&) { // invalid_argument, out_of_range
        return std::nullopt;
    }
}

juce::Colour ColourFromSlotText(const std::string& text)
{
    return HexColourFromSlotText(text).value_or(juce::Colour(kNoColour));
}

} // namespace Ondrel::JuceOndrelLib
