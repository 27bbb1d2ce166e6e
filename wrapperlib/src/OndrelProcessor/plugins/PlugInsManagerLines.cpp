/*
 * Enters the manager's fields, the storage of its active slot table and its lock and waiting words
 * into a line list supplied by the caller, without changing the manager.
 */
#include "PlugInsManager.h"

#include "BlockLineList.h"

namespace Ondrel::WrapperLib {

void PlugInsManager::ListAudioLines(BlockLineList& lines) const
{
    lines.Add(&mTransitionKind);
    lines.Add(&mWaitForAsyncLoad);
    lines.Add(&mActiveSlots);
    lines.Add(&mTablesUpdated);
    lines.AddSpan(mActiveSlots.data(), mActiveSlots.size() * sizeof(PluginSlot));
    lines.AddSpan(&mLockA, sizeof(mLockA));
    lines.AddSpan(&mWaitingA, sizeof(mWaitingA));
    lines.AddSpan(&mLockB, sizeof(mLockB));
    lines.AddSpan(&mWaitingB, sizeof(mWaitingB));
}

} // namespace Ondrel::WrapperLib
