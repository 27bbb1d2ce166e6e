#include "EngineValueFollower.h"

namespace Ondrel::WrapperLib {

std::optional<float> EngineValueFollower::Take(uint32_t target, float current, float basis, float result,
                                               uint32_t sequence, bool overtaken)
{
    auto open = mOpen.find(target);
    // Something else set the parameter since the run's chain began (a value applied here): the
    // chain's values came before it.
    if (open != mOpen.end() && open->second.mStart != current) {
        mOpen.erase(open);
        open = mOpen.end();
    }
    const bool chained = open != mOpen.end();
    const float now = chained ? open->second.mReached : current;
    const auto followed = mFollowed.find(target);
    const bool known = followed != mFollowed.end();
    // The sequence wraps; values an instance passes on stay far closer than half its range.
    const bool older = known && sequence != 0 && followed->second.mSequence != 0 &&
                       static_cast<int32_t>(sequence - followed->second.mSequence) < 0;
    const bool follows = !older && (now == basis || (known && followed->second.mValue == now));
    float reached = follows ? result : now;
    if (follows) {
        uint32_t newest = sequence;
        // Newer values of the target taken before this one (they passed it beside the full ring)
        // went on from where it leaves the engine.
        if (const auto ahead = mAhead.find(target); ahead != mAhead.end()) {
            if (ahead->second.mBasis == result && static_cast<int32_t>(ahead->second.mSequence - sequence) > 0) {
                reached = ahead->second.mResult;
                newest = ahead->second.mSequence;
            }
            if (static_cast<int32_t>(ahead->second.mSequence - sequence) <= 0 || newest != sequence)
                mAhead.erase(ahead);
        }
        mFollowed[target] = FollowedValue{reached, newest};
    } else if (!older && sequence != 0) {
        // Not followed: it may have come before an older value still to take. Kept as the newest
        // seen, or as the chain's next step.
        const auto [ahead, added] = mAhead.try_emplace(target, Ahead{basis, result, sequence});
        if (!added && static_cast<int32_t>(sequence - ahead->second.mSequence) > 0)
            ahead->second = ahead->second.mResult == basis ? Ahead{ahead->second.mBasis, result, sequence}
                                                           : Ahead{basis, result, sequence};
    }
    if (overtaken) {
        if (follows)
            mOpen[target] = Open{current, reached};
        return std::nullopt;
    }
    if (!follows && !chained)
        return std::nullopt;
    if (chained)
        mOpen.erase(open);
    return reached;
}

} // namespace Ondrel::WrapperLib
