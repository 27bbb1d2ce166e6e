/*
 * Paints the highlight ring of the stackable jacks and lets a text slot change its colour.
 */
#include "widgets/patching/StackableJackRing.h"

#include "DeclarativeUI/signals/Slots.h"

#include <algorithm>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib::StackableJackRing {

void Paint(juce::Graphics& g, int width, int height, juce::Colour colour, bool strong)
{
    const float d = static_cast<float>(std::min(width, height));
    const float cx = static_cast<float>(width / 2), cy = static_cast<float>(height / 2);
    const juce::Rectangle<float> ring(cx - d / 3.0f, cy - d / 3.0f, 2.0f * d / 3.0f, 2.0f * d / 3.0f);
    g.setColour(strong ? colour.interpolatedWith(juce::Colours::white, 0.4f) : colour);
    g.drawEllipse(ring, (strong ? 0.12f : 0.08f) * d);
}

juce::Colour ParseColour(const std::string& hex)
{
    try {
        // The mask keeps the low 32 bits where unsigned long is wider; there 1FF00FF00 gives
        // FF00FF00.
        return juce::Colour(static_cast<juce::uint32>(std::stoul(hex, nullptr, 16) & 0xFFFFFFFFul));
    } catch (const std::exception&) {
        // Also reached when the number does not fit unsigned long.
        return juce::Colour(0x00FFFFFFu);
    }
}

bool RegisterColourSlot(DeclarativeUI::Slots& slots, const std::string& name, juce::Colour& colour)
{
    if (name != "SetHighlightColor")
        return false;
    // The slot keeps a reference to colour, so colour must live as long as the slot can be called.
    slots.RegisterSlot(name, DeclarativeUI::e_void_string,
                       std::function<void(const std::string&)>([&colour](const std::string& hex) {
                           colour = ParseColour(hex);
                       }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib::StackableJackRing
