#include "ControllerValueBatch.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

void ControllerValueBatch::Settle()
{
    if (mEntries.empty())
        return;
    // The sequence wraps: a run spans far less than half its range, so each value is placed by its
    // distance from the run's first.
    const uint32_t first = mEntries.front().mValue.mSequence;
    std::stable_sort(mEntries.begin(), mEntries.end(), [first](const Entry& left, const Entry& right) {
        return static_cast<int32_t>(left.mValue.mSequence - first) < static_cast<int32_t>(right.mValue.mSequence - first);
    });
    mNewest.clear();
    for (size_t index = 0; index < mEntries.size(); ++index) {
        HostControllerValue& value = mEntries[index].mValue;
        value.mOvertaken = false;
        if (!value.mHandled || !value.mApplied)
            continue;
        const auto [newest, added] = mNewest.emplace(value.mTargetId, index);
        if (!added) {
            mEntries[newest->second].mValue.mOvertaken = true;
            newest->second = index;
        }
    }
}

} // namespace Ondrel::WrapperLib
