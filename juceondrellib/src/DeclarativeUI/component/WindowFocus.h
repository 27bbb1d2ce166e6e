#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Where the window system's keyboard focus is, seen from one of the plug-in's windows, and whether
// the pointer is over that window. Message thread only.
class WindowFocus {
public:
    enum class Holder {
        Window, // the window itself (or a window inside it)
        Nobody, // no window: none, the pointer's, or the screen's root
        Host,   // another window of the same top-level window (the host's own window around it), or a
                // passing window of the plug-in's own (a menu's)
        Other,  // another top-level window: another application's, or another window of the host
    };

    static Holder Of(const juce::ComponentPeer& peer);
    static bool PointerIsOver(const juce::ComponentPeer& peer);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
