#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <memory>

namespace Ondrel::WrapperLib {

// Drives the plug-in's JUCE message loop from a Linux host's run loop while
// editors are attached: JUCE's file descriptors (its X connection and its
// message queue) are registered with the run loop of the earliest attached
// editor's frame, and the host's thread becomes JUCE's message thread (the
// plug-in's private message thread stops). One handler serves every instance.
// A loop may go with its frame: when its editor leaves, the descriptors move
// to the next attached editor's loop; the last editor to leave hands the loop
// back to the private thread. Nothing stays registered with a host's loop
// once no editor is attached, nor after DetachAll (the module's exit): Detach returns once its
// loop holds nothing of ours. The host's loop is called with no lock of the plug-in held.
class HostRunLoop {
public:
    // True when the frame offers a run loop (the loop is then driven by it).
    static bool Attach(Steinberg::IPlugFrame* frame);
    // Undoes the successful Attach of that frame.
    static void Detach(Steinberg::IPlugFrame* frame);
    // Undoes every Attach.
    static void DetachAll();
    // Editors attached to a host run loop right now.
    static int AttachedCount();
};

} // namespace Ondrel::WrapperLib
