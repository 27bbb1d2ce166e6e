#include "DeclarativeUI/component/OpeningKeys.h"

#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

OpeningKeys::OpeningKeys(juce::Component& popup, std::function<void()> give) : mPopup(popup), mGive(std::move(give)) {}

OpeningKeys::~OpeningKeys()
{
    stopTimer();
}

void OpeningKeys::Start()
{
    mTarget = nullptr;
    mGivesAgain = 0;
    mTicks = 0;
    Give();
    startTimer(kWatchTickMs);
}

void OpeningKeys::Stop()
{
    stopTimer();
}

bool OpeningKeys::InPopup(const juce::Component* component) const
{
    return component != nullptr && (component == &mPopup || mPopup.isParentOf(component));
}

bool OpeningKeys::WindowHoldsTheFocus() const
{
    const juce::ComponentPeer* peer = mPopup.getPeer();
    return peer != nullptr && peer->isFocused();
}

void OpeningKeys::Give()
{
    mGive();
    if (juce::Component* holder = juce::Component::getCurrentlyFocusedComponent(); mPopup.isShowing() && InPopup(holder))
        mTarget = holder;
}

void OpeningKeys::timerCallback()
{
    ++mTicks;
    if (!mPopup.isShowing())
        return;
    juce::Component* holder = juce::Component::getCurrentlyFocusedComponent();
    juce::Component* target = mTarget.get();
    // The user put the keys on another control of the popup: they stay there.
    if (target != nullptr && InPopup(holder) && holder != target && holder != &mPopup) {
        stopTimer();
        return;
    }
    // Another window holds the focus: nothing is taken from it.
    if (!WindowHoldsTheFocus())
        return;
    if (target != nullptr && holder == target) {
        stopTimer();
        return;
    }
    // The window's focus came and handed the keys outside the popup, or the popup showed only now.
    if (++mGivesAgain > kMostGivesAgain) {
        stopTimer();
        return;
    }
    Give();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
