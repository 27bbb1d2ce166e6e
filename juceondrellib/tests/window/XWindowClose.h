#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrvexTest {

// Asks the window to close as a window manager's close button does: the
// "delete window" message of the window-manager protocol, sent to the window
// through the X server (a connection of its own); false when there is no
// display or the window has none. The caller waits for what the close does.
// X headers stay in the source (their macros clash with JUCE names).
bool AskWindowToClose(juce::Component& window);

} // namespace OrvexTest
