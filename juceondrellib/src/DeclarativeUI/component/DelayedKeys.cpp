/*
 * Each timer tick runs Next(), whose result stops the timer or sets its next interval, judged
 * against the focus holder that Start() recorded.
 */
#include "DeclarativeUI/component/DelayedKeys.h"

#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

DelayedKeys::DelayedKeys(juce::Component& popup, std::function<void()> give) : mPopup(popup), mGive(std::move(give)) {}

void DelayedKeys::Start()
{
    // Held weakly: if this component is deleted, focus on any child of the popup counts as moved.
    mHolderAtStart = juce::Component::getCurrentlyFocusedComponent();
    mGiven = false;
}

bool DelayedKeys::MovedSinceStart() const
{
    juce::Component* holder = juce::Component::getCurrentlyFocusedComponent();
    // Focus on nothing, on the popup itself or outside it is no move.
    return holder != nullptr && holder != &mPopup && mPopup.isParentOf(holder) && holder != mHolderAtStart.get();
}

bool DelayedKeys::KeysCanLand() const
{
    const juce::ComponentPeer* peer = mPopup.getPeer();
    return mPopup.isShowing() && peer != nullptr && peer->isFocused();
}

int DelayedKeys::Next()
{
    if (MovedSinceStart())
        return 0;
    // Another giving only once the keys can land: never take the focus back from another window.
    if (mGiven && !KeysCanLand())
        return kWaitingTickMs;
    // Read before mGive(), which may change the focus itself. If the window gains focus by the
    // third tick, the first gives and returns 50, the second just waits, the third gives again and
    // returns 0.
    const bool couldLand = KeysCanLand();
    mGive();
    mGiven = true;
    return couldLand ? 0 : kWaitingTickMs;
}

void DelayedKeys::Tick(juce::Timer& timer)
{
    if (const int next = Next(); next == 0)
        timer.stopTimer();
    else
        timer.startTimer(next);
}

void DelayedKeys::Tick(juce::MultiTimer& timer, int timerId)
{
    if (const int next = Next(); next == 0)
        timer.stopTimer(timerId);
    else
        timer.startTimer(timerId, next);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
