#include "ResultListFreshness.h"

namespace Ondrel::JuceOndrelLib {

void ResultListFreshness::Listed(std::optional<std::string> mark)
{
    mMark = std::move(mark);
    mListed = true;
}

bool ResultListFreshness::IsStale(const std::optional<std::string>& mark) const
{
    return mListed && mark.has_value() && (!mMark.has_value() || *mark != *mMark);
}

void ResultListFreshness::WriteSeen(std::function<void()> look)
{
    if (!mListed || mLookPosted.exchange(true))
        return;
    mPoster.Post([this, look = std::move(look)] {
        // Cleared first: a write the look itself makes posts the next one.
        mLookPosted = false;
        look();
    });
}

} // namespace Ondrel::JuceOndrelLib
