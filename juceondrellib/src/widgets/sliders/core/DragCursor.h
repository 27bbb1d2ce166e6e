#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

// The cursor of a slider dragged up and down: the up-down arrow while it takes
// the mouse, the normal cursor while it is blocked.
inline juce::MouseCursor DragCursor(bool mouseBlocked)
{
    return mouseBlocked ? juce::MouseCursor::NormalCursor : juce::MouseCursor::UpDownResizeCursor;
}

} // namespace Ondrel::JuceOndrelLib
