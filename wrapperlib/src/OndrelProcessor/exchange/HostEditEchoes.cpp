#include "HostEditEchoes.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {

void HostEditEchoes::Expect(uint32_t id, float value)
{
    // A full ring (a host that never sends edits back, and no block taking them) only loses the filter.
    mExpected.Push(Echo{id, value});
}

void HostEditEchoes::TakeExpected()
{
    Echo echo;
    while (mExpected.Pop(echo))
        Add(echo);
}

HostEditEchoes::Target* HostEditEchoes::Find(uint32_t id)
{
    for (Target& target : mTargets)
        if (target.mCount != 0 && target.mId == id)
            return &target;
    return nullptr;
}

void HostEditEchoes::Add(const Echo& echo)
{
    Target* target = Find(echo.mId);
    if (target == nullptr) {
        const auto free = std::find_if(mTargets.begin(), mTargets.end(), [](const Target& t) { return t.mCount == 0; });
        if (free != mTargets.end()) {
            target = &*free;
        } else {
            target = &mTargets[mNextEvicted];
            mNextEvicted = (mNextEvicted + 1) % kTargets;
        }
        target->mId = echo.mId;
        target->mCount = 0;
    }
    if (target->mCount == kValuesPerTarget) {
        std::copy(target->mValues.begin() + 1, target->mValues.end(), target->mValues.begin());
        --target->mCount;
    }
    target->mValues[target->mCount++] = echo.mValue;
}

HostEditEchoes::ToldTarget* HostEditEchoes::FindTold(uint32_t id)
{
    for (ToldTarget& told : mTold)
        if (told.mUsed && told.mId == id)
            return &told;
    return nullptr;
}

void HostEditEchoes::Told(uint32_t id)
{
    ToldTarget* told = FindTold(id);
    if (told == nullptr) {
        const auto free = std::find_if(mTold.begin(), mTold.end(), [](const ToldTarget& t) { return !t.mUsed; });
        if (free != mTold.end()) {
            told = &*free;
        } else {
            told = &mTold[mNextToldEvicted];
            mNextToldEvicted = (mNextToldEvicted + 1) % kTargets;
        }
        told->mId = id;
        told->mUsed = true;
    }
    told->mOwnSince = false;
}

void HostEditEchoes::HostsOwn(uint32_t id)
{
    if (ToldTarget* told = FindTold(id))
        told->mOwnSince = true;
}

bool HostEditEchoes::IsEcho(uint32_t id, float value)
{
    Target* target = Find(id);
    if (target == nullptr) {
        HostsOwn(id);
        return false;
    }
    // The host sends what it holds as a float or a double of it.
    const auto begin = target->mValues.begin();
    const auto end = begin + target->mCount;
    const auto same = std::find_if(begin, end, [value](float edited) { return std::abs(edited - value) < 1.0e-6f; });
    if (same == end) {
        target->mCount = 0; // the host's own value: nothing earlier comes back after it
        HostsOwn(id);
        return false;
    }
    // Edits reach the host in order: the ones before this echo no longer come.
    const auto rest = static_cast<uint32_t>(end - (same + 1));
    std::copy(same + 1, end, begin);
    target->mCount = rest;
    // The engine plays a value of the host's own that came after the last one told: the edit brings
    // it back to what the host now holds.
    if (ToldTarget* told = FindTold(id); told != nullptr && told->mOwnSince) {
        told->mOwnSince = false;
        return false;
    }
    return true;
}

} // namespace Ondrel::WrapperLib
