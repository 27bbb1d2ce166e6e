#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Gives a component the keys on the plug-in's own request so that they stay there when the window
// system's focus event for its window comes only afterwards.
//
// As a window loses the focus (to a menu's window, say), JUCE records what held its keys; on the
// window's next focus event it hands them back to that, without telling what holds them by then.
// On a busy machine that event is read after a popup's box took the keys. Each request here makes
// what holds the keys afterwards the window's record, so the late event hands them back to where
// they are. Message thread only.
class KeysRecord {
public:
    enum class Reach {
        AsItWants,    // as grabKeyboardFocus() does: to the target, or on to what takes them for it
        EvenUnwanted, // to the target itself, though it does not take the keys of its own (a box's editor)
    };

    static void Give(juce::Component& target, Reach reach = Reach::AsItWants);
    // Makes what holds the keys now its window's record (nothing when nothing holds them).
    static void Note();
    // Makes the target its window's record: the window's next focus event hands the keys to it.
    static void NoteFor(juce::Component& target);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
