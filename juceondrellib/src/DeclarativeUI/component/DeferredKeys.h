#pragma once

#include "DeclarativeUI/component/KeysRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A hand-off of the keys asked for now and made later: posted, on a timer, once a menu closed. It
// lands only while the user has not moved on since it was asked for: no box began an edit, and the
// keys are where they were then, or on nothing (a closing menu's window took them). Otherwise they
// stay where the user put them: a box clicked or opened meanwhile keeps every key typed into it.
// Message thread only.
class DeferredKeys {
public:
    // Asked for now.
    DeferredKeys();

    // Whether the hand-off may still land.
    bool Due() const;
    // Gives the target the keys while the hand-off is due; whether it did.
    bool Give(juce::Component& target, KeysRecord::Reach reach = KeysRecord::Reach::AsItWants) const;

    // A box began an edit (its editor was given the keys): every hand-off asked for before is dropped.
    static void EditBegan();

private:
    static uint64_t& Edits();

    juce::WeakReference<juce::Component> mHolder;
    bool mHeld = false;
    uint64_t mEditsAsked = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
