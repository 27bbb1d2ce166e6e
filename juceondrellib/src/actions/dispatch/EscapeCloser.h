#pragma once

#include <cstdint>

namespace juce {
class Component;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// Escape over what one UI build shows open: the tabbed groups that close on it ("close-on-escape") and
// the top-level panels that close on it. Of those open and showing, the one opened last closes alone,
// wherever the keyboard focus is. Message thread only.
class EscapeCloser {
public:
    // The next place in the order of openings (later is larger, never 0).
    static uint64_t NextOpenOrder();
    // Closes that one (a panel takes the key as if it held the focus: what lies open inside it closes
    // first); a keyboard focus left on something hidden goes to the closed group's button, else to the
    // build's root. False when nothing was open.
    static bool CloseTopmost(SShared& shared);
    // Closes every one of them that is open and showing but the one whose open page holds kept.
    static void CloseAllBut(SShared& shared, const juce::Component& kept);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
