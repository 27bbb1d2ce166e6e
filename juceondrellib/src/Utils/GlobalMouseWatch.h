#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

// A listener of every mouse event of the desktop (any component, any window) while the watch is on;
// off again when the watch ends. The desktop's listener list tolerates a switch from inside its own
// callback. Message thread only.
class GlobalMouseWatch {
public:
    explicit GlobalMouseWatch(juce::MouseListener& listener) : mListener(listener) {}
    ~GlobalMouseWatch() { Set(false); }
    GlobalMouseWatch(const GlobalMouseWatch&) = delete;
    GlobalMouseWatch& operator=(const GlobalMouseWatch&) = delete;

    void Set(bool on);
    bool IsOn() const { return mOn; }

private:
    juce::MouseListener& mListener;
    bool mOn = false;
};

} // namespace Ondrel::JuceOndrelLib
