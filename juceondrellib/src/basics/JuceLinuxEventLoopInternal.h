#pragma once

// JUCE's internal interface to its Linux event loop. JUCE's own header has no include guard: it is
// included through this one, so that a unit that reaches it twice reads it once.
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
