#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <memory>

namespace Ondrel::WrapperLib {

// Drives the plug-in's JUCE message loop from a Linux host's run loop while
// editors are attached: JUCE's file descriptors (its X connection and its
// message queue) are registered with the first run loop an editor's frame
// offers, and the host's thread becomes JUCE's message thread (the plug-in's
// private message thread stops). One handler serves every instance; the last
// editor to leave hands the loop back to the private thread.
class HostRunLoop {
public:
    // True when the frame offers a run loop (the loop is then driven by it).
    static bool Attach(Steinberg::IPlugFrame* frame);
    // Undoes one successful Attach.
    static void Detach();
    // Editors attached to a host run loop right now.
    static int AttachedCount();
};

} // namespace Ondrel::WrapperLib
