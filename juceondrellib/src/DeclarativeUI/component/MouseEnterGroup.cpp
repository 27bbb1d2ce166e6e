#include "MouseEnterGroup.h"

namespace Ondrel::JuceOndrelLib {

MouseEnterGroup::MouseEnterGroup(juce::Component& watched)
    : mWatched(&watched), mHelper(std::make_unique<Helper>(*this))
{
    watched.addMouseListener(mHelper.get(), true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mHelper->cancelPendingUpdate();
    if (mWatched != nullptr)
        mWatched->removeMouseListener(mHelper.get());
}

void MouseEnterGroup::Record(bool inside, const juce::MouseEvent& e)
{
    mLatest = inside;
    // juce::MouseEvent cannot be assigned: the last one is constructed in place.
    mLastEvent.emplace(mWatched != nullptr ? e.getEventRelativeTo(mWatched.getComponent()) : e);
    mHelper->triggerAsyncUpdate();
}

void MouseEnterGroup::Report()
{
    if (mLatest == mReported || !mLastEvent.has_value())
        return;
    mReported = mLatest;
    // The hook may end this object (a group that closes itself): keep the event alive for the call.
    const juce::MouseEvent event(*mLastEvent);
    if (mReported)
        OnGroupEnter(event);
    else
        OnGroupExit(event);
}

} // namespace Ondrel::JuceOndrelLib
