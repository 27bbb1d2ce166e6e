#include "ControllerHandOver.h"

namespace Ondrel::WrapperLib {

float ControllerHandOver::Current(uint32_t controller, uint32_t target, float copy) const
{
    if (controller >= kControllerCount)
        return copy;
    const Applied& applied = mApplied[controller];
    const bool pending = applied.mQueued != mTaken[controller].load(std::memory_order_acquire);
    return pending && applied.mKnown && applied.mTarget == target ? applied.mValue : copy;
}

void ControllerHandOver::Queued(uint32_t controller, uint32_t target, float value, bool applied)
{
    if (controller >= kControllerCount)
        return;
    Replaced(controller, target, value, applied);
    ++mApplied[controller].mQueued;
}

void ControllerHandOver::Replaced(uint32_t controller, uint32_t target, float value, bool applied)
{
    if (controller >= kControllerCount)
        return;
    Applied& entry = mApplied[controller];
    if (applied || entry.mTarget != target) {
        entry.mKnown = applied;
        entry.mTarget = target;
        entry.mValue = value;
    }
}

void ControllerHandOver::Taken(uint32_t controller)
{
    if (controller < kControllerCount)
        mTaken[controller].fetch_add(1, std::memory_order_release);
}

} // namespace Ondrel::WrapperLib
