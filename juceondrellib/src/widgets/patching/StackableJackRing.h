#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class Slots;
}

namespace Ondrel::JuceOndrelLib::StackableJackRing {

// The highlight ring of a w x h jack: an ellipse outline in a square of two
// thirds of the smaller side around the centre, 0.08 of it wide, or 0.12 wide
// and 40 % towards white when strong.
void Paint(juce::Graphics& g, int width, int height, juce::Colour colour, bool strong);
// "SetHighlightColor": hexadecimal ARGB; text with no leading hexadecimal digit gives 0x00FFFFFF.
juce::Colour ParseColour(const std::string& hex);
// Registers "SetHighlightColor" (text) writing colour (no repaint) when name is it; whether it was.
bool RegisterColourSlot(DeclarativeUI::Slots& slots, const std::string& name, juce::Colour& colour);

} // namespace Ondrel::JuceOndrelLib::StackableJackRing
