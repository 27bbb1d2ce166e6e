#pragma once

namespace Ondrel::JuceOndrelLib {

// Switches the letter-case check of resolved resource paths on or off for
// both the image manager and the font table (a GUI build does this around
// itself); switching off forgets their verified paths.
void SetResourceCaseCheck(bool enabled);

} // namespace Ondrel::JuceOndrelLib
