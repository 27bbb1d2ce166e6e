/*
 * Keeps the changes of one history element and undoes or redoes them one at a time. mAppliedCount
 * is the single record of progress: the step methods derive the next change from it, and the
 * preset load searches set it to skip changes.
 */
#include "Undo/UndoTransaction.h"

#include <utility>

namespace Ondrel::WrapperLib {

UndoTransaction::UndoTransaction(std::string name, bool reverseUndoOrder)
    : mName(std::move(name)), mReverseUndoOrder(reverseUndoOrder)
{
}

void UndoTransaction::Add(std::unique_ptr<UndoableChange>& change)
{
    auto merged = mChanges.end();
    for (auto it = mChanges.rbegin(); it != mChanges.rend(); ++it) {
        if ((*it)->MergeWith(*change)) {
            // Converts the reverse iterator to a forward one on the same element; base() alone
            // would point one past it.
            merged = std::next(it).base();
            break;
        }
    }
    if (merged == mChanges.end())
        mChanges.push_back(std::move(change));
    else if ((*merged)->IsNoOp())
        mChanges.erase(merged);
    mAppliedCount = GetChangeCount();
}

std::string UndoTransaction::GetDisplayName() const
{
    if (!mName.empty())
        return mName;
    if (mChanges.empty())
        return "<Empty Transaction>";
    std::string joined;
    for (const auto& change : mChanges) {
        if (!joined.empty())
            joined += " | ";
        joined += change->GetName();
    }
    return joined;
}

bool UndoTransaction::UndoNextStep()
{
    // With three applied changes, reverse order undoes elements 2, 1, 0 and forward order 0, 1, 2.
    // The caller must make sure that something is still applied.
    const int32_t index = mReverseUndoOrder ? mAppliedCount - 1 : GetChangeCount() - mAppliedCount;
    if (!mChanges[static_cast<size_t>(index)]->Undo())
        return false;
    --mAppliedCount;
    return true;
}

bool UndoTransaction::RedoNextStep()
{
    if (!mChanges[static_cast<size_t>(mAppliedCount)]->Redo())
        return false;
    ++mAppliedCount;
    return true;
}

bool UndoTransaction::StartUndoAtLastPresetLoad()
{
    // Walk the reverse of the undo order: the first preset load found is the last one undone.
    const int32_t count = GetChangeCount();
    for (int32_t step = 0; step < count; ++step) {
        const int32_t position = mReverseUndoOrder ? step : count - 1 - step;
        if (mChanges[static_cast<size_t>(position)]->IsPresetLoad()) {
            // The inverse of the index formula in UndoNextStep: in forward order with four changes
            // and the load at 1, the count becomes 3, and 4 - 3 gives 1 again.
            mAppliedCount = mReverseUndoOrder ? position + 1 : count - position;
            return true;
        }
    }
    return false;
}

bool UndoTransaction::StartRedoAtLastPresetLoad()
{
    for (int32_t position = GetChangeCount() - 1; position >= 0; --position) {
        if (mChanges[static_cast<size_t>(position)]->IsPresetLoad()) {
            // Redo uses the count as its index, so the changes before the load count as applied
            // and the load comes next.
            mAppliedCount = position;
            return true;
        }
    }
    return false;
}

} // namespace Ondrel::WrapperLib
