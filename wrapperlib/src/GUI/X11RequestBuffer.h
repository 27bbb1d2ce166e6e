#pragma once

struct _XDisplay;

namespace Ondrel::WrapperLib {

// Xlib's queue of requests not yet sent. On a connection whose server is gone nothing is
// ever sent, so every request JUCE still makes stays queued until the queue is full, and the
// next one then fails inside Xlib: the queue of a lost connection is emptied from time to time.
class X11RequestBuffer {
public:
    static void DiscardPending(_XDisplay* display);
    // Whether Xlib marked the connection broken (its server gone).
    static bool IsBroken(const _XDisplay* display);
};

} // namespace Ondrel::WrapperLib
