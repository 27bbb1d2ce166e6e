#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A popup's giving of the keys some time after it opened, ticked by the popup's own timer. When the
// keys could not land as it gave (the popup did not show yet, or its window did not hold the focus:
// a menu's window may keep it a while on a busy machine), it gives again once they can; and it gives
// nothing once the user put the keys on another of the popup's controls meanwhile: what was typed or
// tabbed to stands. Message thread only.
class DelayedKeys {
public:
    // The interval of the ticks while the giving waits for the keys to be able to land.
    static constexpr int kWaitingTickMs = 50;

    // give: the popup's own giving (puts its box in edit mode, selects its text...).
    DelayedKeys(juce::Component& popup, std::function<void()> give);

    // At the opening, after the opening's own giving of the keys.
    void Start();
    // One tick of the popup's timer: stops it when the giving is over, else sets its next tick.
    void Tick(juce::Timer& timer);
    void Tick(juce::MultiTimer& timer, int timerId);
    // Whether the first giving since the start came.
    bool Given() const { return mGiven; }

private:
    // 0 when the giving is over, else the milliseconds to the next tick.
    int Next();
    bool MovedSinceStart() const;
    bool KeysCanLand() const;

    juce::Component& mPopup;
    std::function<void()> mGive;
    juce::WeakReference<juce::Component> mHolderAtStart;
    bool mGiven = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
