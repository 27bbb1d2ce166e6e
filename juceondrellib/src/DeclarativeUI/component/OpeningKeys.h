#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The keys of a popup's box from the moment the popup opens: Start gives them at once, so that what
// is typed at first sight (Return and Escape too) lands in the box. A watch on a short tick then
// follows them until they have landed in the popup's window: the window's focus may come only later
// (a menu's window held it a while on a busy machine) and hand them elsewhere, or the popup may show
// only after Start; they are given again then, once the window holds the focus (never taken from
// another window). The watch ends once they landed, or as soon as the user put them on another of the
// popup's controls: what was typed or tabbed to stands. Message thread only.
class OpeningKeys : private juce::Timer {
public:
    // The interval of the watch's ticks.
    static constexpr int kWatchTickMs = 20;

    // give: the popup's own giving (puts its box in edit mode, selects its text...).
    OpeningKeys(juce::Component& popup, std::function<void()> give);
    ~OpeningKeys() override;
    OpeningKeys(const OpeningKeys&) = delete;
    OpeningKeys& operator=(const OpeningKeys&) = delete;

    // At the opening, once the popup is set visible: gives now, and watches.
    void Start();
    // At the closing: the watch ends.
    void Stop();
    bool Watching() const { return isTimerRunning(); }
    // The watch's ticks since the start (what a test counts while it waits).
    int Ticks() const { return mTicks; }

private:
    // Gives more than that after the window's focus came (a part that takes the keys back at once is not
    // fought for ever).
    static constexpr int kMostGivesAgain = 8;

    void timerCallback() override;
    // Gives, and notes what in the popup took the keys.
    void Give();
    bool InPopup(const juce::Component* component) const;
    bool WindowHoldsTheFocus() const;

    juce::Component& mPopup;
    std::function<void()> mGive;
    // What in the popup the giving put the keys on; none while they could not land.
    juce::WeakReference<juce::Component> mTarget;
    int mGivesAgain = 0;
    int mTicks = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
