#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Gives a component the keys on the plug-in's own request so that they stay there when the window
// system's focus event for its window comes only afterwards.
//
// As a window loses the focus (to a menu's window, say), JUCE records what held its keys; on the
// window's next focus event it hands them back to that, without telling what holds them by then.
// On a busy machine that event is read after a popup's box took the keys. A request made while the
// record names another component first makes the window's stand-in the record: an empty, disabled
// child of the window that no click or Tab reaches. Handed the keys back by the focus event, it
// passes them on, at once, to what the last request gave them to. Message thread only.
class KeysRecord : public juce::Component, private juce::ComponentListener {
public:
    enum class Reach {
        AsItWants,    // as grabKeyboardFocus() does: to the target, or on to what takes them for it
        EvenUnwanted, // to the target itself, though it does not take the keys of its own (a box's editor)
    };

    static void Give(juce::Component& target, Reach reach = Reach::AsItWants);

    ~KeysRecord() override;
    KeysRecord(const KeysRecord&) = delete;
    KeysRecord& operator=(const KeysRecord&) = delete;

private:
    explicit KeysRecord(juce::Component& window);

    // The window's stand-in, made on first need; it goes with the window.
    static KeysRecord& For(juce::Component& window);
    static KeysRecord* Find(juce::Component& window);
    static void Grab(juce::Component& target, Reach reach);
    // Becomes what the window's peer records as holding the keys.
    void Claim(juce::ComponentPeer& peer);

    void focusGained(FocusChangeType cause) override;
    void componentBeingDeleted(juce::Component& component) override;

    juce::Component& mWindow;
    juce::Component::SafePointer<juce::Component> mHolder;
    bool mClaiming = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
