#include "ControllerHandOver.h"

namespace Ondrel::WrapperLib {

float ControllerHandOver::Current(uint32_t controller, uint32_t target, float copy) const
{
    if (controller >= kControllerCount)
        return copy;
    // The newest value the target took: once taken (or overtaken by a direct one), the copy has it.
    if (const Latest* latest = FindLatest(target))
        return Holds(*latest) ? latest->mValue : copy;
    const Applied& applied = mApplied[controller];
    const bool pending = applied.mQueued != mTaken[controller].load(std::memory_order_acquire);
    return pending && applied.mKnown && applied.mTarget == target ? applied.mValue : copy;
}

void ControllerHandOver::Queued(uint32_t controller, uint32_t target, float value, bool applied, bool told)
{
    if (controller >= kControllerCount)
        return;
    Note(controller, target, value, applied, mApplied[controller].mQueued + 1, told);
    ++mApplied[controller].mQueued;
}

void ControllerHandOver::Replaced(uint32_t controller, uint32_t target, float value, bool applied, bool told)
{
    if (controller >= kControllerCount)
        return;
    // It takes the place of the value still waiting: the same number in the controller's sequence.
    Note(controller, target, value, applied, mApplied[controller].mQueued, told);
}

void ControllerHandOver::Taken(uint32_t controller)
{
    if (controller < kControllerCount)
        mTaken[controller].fetch_add(1, std::memory_order_release);
}

void ControllerHandOver::Direct(uint32_t target)
{
    // Only a target a controller moved has a place to mark.
    if (Latest* latest = FindLatest(target))
        latest->mController = kDirect;
}

ControllerHandOver::Latest* ControllerHandOver::FindLatest(uint32_t target)
{
    return const_cast<Latest*>(static_cast<const ControllerHandOver&>(*this).FindLatest(target));
}

const ControllerHandOver::Latest* ControllerHandOver::FindLatest(uint32_t target) const
{
    const uint32_t first = target & (kLatestSlots - 1);
    for (uint32_t probe = 0; probe < kLatestProbes; ++probe) {
        const Latest& latest = mLatest[(first + probe) & (kLatestSlots - 1)];
        if (latest.mTarget == target)
            return &latest;
    }
    return nullptr;
}

void ControllerHandOver::Note(uint32_t controller, uint32_t target, float value, bool applied, uint32_t sequence,
                              bool told)
{
    Applied& entry = mApplied[controller];
    if (applied || entry.mTarget != target) {
        entry.mKnown = applied;
        entry.mTarget = target;
        entry.mValue = value;
    }
    if (applied)
        NoteLatest(controller, target, value, sequence, told);
}

void ControllerHandOver::NoteLatest(uint32_t controller, uint32_t target, float value, uint32_t sequence, bool told)
{
    const uint32_t first = target & (kLatestSlots - 1);
    Latest* free = nullptr;
    for (uint32_t probe = 0; probe < kLatestProbes; ++probe) {
        Latest& latest = mLatest[(first + probe) & (kLatestSlots - 1)];
        if (latest.mTarget == target) {
            free = &latest;
            break;
        }
        if (free == nullptr && (latest.mTarget == kNoTarget || !Holds(latest)))
            free = &latest;
    }
    // Every place taken by values still waiting: the first gives way (its target falls back on
    // its controller's own last value).
    Latest& kept = free != nullptr ? *free : mLatest[first];
    kept = Latest{target, value, controller, sequence, told};
}

bool ControllerHandOver::Pending(const Latest& latest) const
{
    // The message thread has not yet taken the controller's value of that number (the counts wrap).
    if (latest.mController >= kControllerCount)
        return false;
    const uint32_t taken = mTaken[latest.mController].load(std::memory_order_acquire);
    return static_cast<int32_t>(latest.mSequence - taken) > 0;
}

bool ControllerHandOver::Holds(const Latest& latest) const
{
    return Pending(latest) || (latest.mTold && latest.mController < kControllerCount);
}

} // namespace Ondrel::WrapperLib
