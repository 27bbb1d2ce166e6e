/*
 * Compares the mark stored at the last listing with newer ones to tell whether the list must be
 * read again. The mutex guards the stored mark, while atomics hold the listed and posted flags.
 * Looks reach the message thread through the poster or a timer.
 */
#include "ResultListFreshness.h"

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

void ResultListFreshness::Listed(std::optional<Mark> mark)
{
    {
        std::lock_guard<std::mutex> lock(mMarkMutex);
        mMark = mark;
    }
    // Set after the mark, so whoever sees it true finds the mark stored.
    mListed = true;
}

bool ResultListFreshness::IsStale(const std::optional<Mark>& mark) const
{
    if (!mListed || !mark.has_value())
        return false;
    std::lock_guard<std::mutex> lock(mMarkMutex);
    return !mMark.has_value() || *mark != *mMark;
}

bool ResultListFreshness::ChangedElsewhere(const std::optional<Mark>& mark) const
{
    std::lock_guard<std::mutex> lock(mMarkMutex);
    return !mark || !mMark || mark->fileVersion != mMark->fileVersion;
}

void ResultListFreshness::Absorb(const std::optional<Mark>& before, const std::optional<Mark>& after, int64_t rows)
{
    // With rows 2, own changes going from 40 to 42 are absorbed; 43 is not.
    if (!before || !after || after->fileVersion != before->fileVersion || after->ownChanges < before->ownChanges ||
        after->ownChanges - before->ownChanges > rows)
        return;
    std::lock_guard<std::mutex> lock(mMarkMutex);
    // A list already stale keeps its old mark.
    if (mMark && *mMark == *before)
        mMark = after;
}

void ResultListFreshness::WriteSeen(std::function<void()> look)
{
    // The listed test comes first, so mLookPosted is not raised without a post.
    if (!mListed || mLookPosted.exchange(true))
        return;
    mPoster.Post([this, look = std::move(look)] {
        // Cleared first: a write the look itself makes posts the next one.
        mLookPosted = false;
        look();
    });
}

void ResultListFreshness::LookAgainLater(std::function<void()> look)
{
    if (mCustomPoster) {
        mPoster.Post(std::move(look));
        return;
    }
    // Expires with this object, which drops a late look.
    std::weak_ptr<bool> alive = mAlive;
    juce::Timer::callAfterDelay(kLookAgainMs, [alive, look = std::move(look)] {
        if (alive.lock())
            look();
    });
}

} // namespace Ondrel::JuceOndrelLib
