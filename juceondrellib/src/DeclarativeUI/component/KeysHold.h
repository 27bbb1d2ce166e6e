#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The keys of a text box the user clicked or that opened, kept for it while its window lacks the
// window system's focus: JUCE drops a request for the keys made while the window is not focused,
// and a window manager (or none, or a slow one) may hand the focus elsewhere after the click.
//
// For a while after the box took the keys, a watch on a short tick gives them back to it once
// they fell: the window's next focus event hands them to the box, and when the focus went to no
// window or to the host's own window around the plug-in while the pointer is over the plug-in's
// window, the window asks for the focus itself (never taken from another top-level window). Keys
// that reach the window meanwhile with nothing holding them go to the box. The watch ends once the
// user put the keys on another control, the box ends its edit or hides, or its time is over.
// One watch for all boxes (only one holds the keys). Message thread only.
class KeysHold : private juce::Timer, private juce::KeyListener {
public:
    static constexpr int kWatchTickMs = 20;
    // The watch's length in ticks (longer in time on a busy machine, whose ticks come later).
    static constexpr int kWatchTicks = 100;
    // Asks for the window's focus no more often than that in one watch (a window manager that takes
    // it back at once is not fought for ever).
    static constexpr int kMostRequests = 8;

    KeysHold() = default;
    ~KeysHold() override;
    KeysHold(const KeysHold&) = delete;
    KeysHold& operator=(const KeysHold&) = delete;

    // The keys were just given to target (a box's editor): they are kept for it while wanted holds.
    void Follow(juce::Component& target, std::function<bool()> wanted);
    // The box's edit ended (Return, Escape): nothing more is kept for it.
    void EndFor(const juce::Component& target);
    bool Following() const { return isTimerRunning(); }
    // How often the watch asked for the window's focus since it began, and its ticks so far.
    int Requests() const { return mRequests; }
    int Ticks() const { return mTicks; }

private:
    void End();
    void timerCallback() override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    // Whether the target holds the keys (itself or a part of it).
    bool TargetHolds(const juce::Component* holder) const;
    void Regain(juce::Component& target);
    void WantKeys(juce::Component& target);

    juce::WeakReference<juce::Component> mTarget;
    // What held the keys as the watch began when the giving could not land (the window's focus had
    // gone): not the user's move to another control.
    juce::WeakReference<juce::Component> mFormer;
    // Where keys that reach the window with nothing holding them arrive.
    juce::WeakReference<juce::Component> mListened;
    std::function<bool()> mWanted;
    // Whether the target takes the keys of its own outside the watch, and whether the watch made it
    // want them (the window's focus event hands them back only to what wants them): from the moment
    // it held them or they had to be given back.
    bool mTargetWanted = false;
    bool mWantSet = false;
    int mTicks = 0;
    int mRequests = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
