#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// While a modal panel shows, the keyboard of its window belongs to it: a key
// pressed anywhere else in that window goes to the panel, and neither Tab nor
// a shortcut reaches a component outside it. Panels of other windows (other
// instances of the plug-in) are not concerned. Message thread only.
class ModalKeyScope {
public:
    // The panel takes the keys of its window until it leaves (or is deleted);
    // the last one to enter is in front.
    static void Enter(juce::Component& panel);
    static void Leave(juce::Component& panel);

    // The front modal panel of the component's window; null when none shows there.
    static juce::Component* FrontFor(const juce::Component& component);
    // Whether a key may act on the component: no modal panel shows in its
    // window, or the component is that panel or inside it.
    static bool Allows(const juce::Component& component);
    // A key the receiver got while a modal panel of its window shows and the
    // receiver is outside it: the panel takes the keyboard focus and the key.
    // True when the key was taken so (the receiver then does nothing with it).
    static bool Redirects(const juce::Component& receiver, const juce::KeyPress& key);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
