#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

// Posted by a non-modal dialog to itself when its window is hidden: the
// window is then deleted from the message loop, not from its own callbacks.
class CloseNonModalMessage : public juce::Message {};

} // namespace Ondrel::JuceOndrelLib
