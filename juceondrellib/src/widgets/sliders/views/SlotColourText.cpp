#include "widgets/sliders/views/SlotColourText.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

juce::Colour ColourFromSlotText(const std::string& text)
{
    try {
        return juce::Colour(static_cast<juce::uint32>(std::stoul(text, nullptr, 16)));
    } catch (const std::logic_error&) { // invalid_argument, out_of_range
        return juce::Colour(0x00FFFFFFu);
    }
}

} // namespace Ondrel::JuceOndrelLib
