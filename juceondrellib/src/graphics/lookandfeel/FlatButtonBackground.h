#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

// The flat button face of the tool windows: the colour a little more saturated with the keyboard
// focus, paler when disabled, lighter when hovered and pressed; corners rounded only where the
// button is connected to a neighbour, the outline in the combo box's outline colour.
void DrawFlatButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool mouseOver,
                              bool down);

} // namespace Ondrel::JuceOndrelLib
