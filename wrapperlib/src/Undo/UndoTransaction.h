#pragma once

#include "Undo/UndoableChange.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// One element of the undo history: the changes in the order they were
// recorded and how many of them are applied.
class UndoTransaction {
public:
    // reverseUndoOrder: undo runs from the last change to the first; redo always runs forwards.
    UndoTransaction(std::string name, bool reverseUndoOrder);

    // Offers the change to the recorded ones, newest first; the first that
    // accepts folds it in (and is dropped when that undid it), and the change
    // stays with the caller. Otherwise the transaction takes it. All changes
    // count as applied afterwards.
    void Add(std::unique_ptr<UndoableChange>& change);

    // Its own name, "<Empty Transaction>", or the change names joined by " | ".
    std::string GetDisplayName() const;

    bool IsEmpty() const { return mChanges.empty(); }
    int32_t GetChangeCount() const { return static_cast<int32_t>(mChanges.size()); }
    int32_t GetAppliedCount() const { return mAppliedCount; }
    void SetAppliedCount(int32_t count) { mAppliedCount = count; }
    bool IsReverseUndoOrder() const { return mReverseUndoOrder; }
    void SetReverseUndoOrder(bool reverse) { mReverseUndoOrder = reverse; }
    const UndoableChange& GetChange(size_t index) const { return *mChanges[index]; }

    // One step each; the count moves only when the change succeeded.
    bool UndoNextStep();
    bool RedoNextStep();

    // The preset load that an undo of this transaction meets last: applied
    // count set so that its undo is the next step. False when there is none.
    bool StartUndoAtLastPresetLoad();
    // The preset load that a redo of this transaction meets last: applied
    // count set so that its redo is the next step. False when there is none.
    bool StartRedoAtLastPresetLoad();

private:
    std::vector<std::unique_ptr<UndoableChange>> mChanges;
    int32_t mAppliedCount = 0;
    std::string mName;
    bool mReverseUndoOrder;
};

} // namespace Ondrel::WrapperLib
