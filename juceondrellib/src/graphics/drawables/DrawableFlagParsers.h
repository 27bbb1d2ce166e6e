#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// The text of a justification attribute as juce::Justification flags: a
// number (decimal, "0x" hexadecimal or leading-0 octal) or one or two of the
// letters l, r, j (horizontal), t, b (vertical) and c; a missing direction is
// centred ("lt" 9, "c" 36). Throws Ondrel::CException naming the drawable.
int GetJustificationFromAttribute(const std::string& text, const std::string& drawableName);

// The sides of a corner or border-side attribute (top 1, bottom 2, left 4,
// right 8): the number 1 (all four), any other number (none), or up to
// maximumLetters of t, b, l, r and a (all). Throws Ondrel::CException.
unsigned GetSidesFromAttribute(const std::string& text, const std::string& drawableName, int maximumLetters);

} // namespace Ondrel::JuceOndrelLib
