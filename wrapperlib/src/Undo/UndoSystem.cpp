/*
 * Records changes as a list of transactions and moves the plug-in back and forth along it.
 * AddChange checks the gate, then folds a change into the newest transaction or cuts off the redo
 * side and starts another, going by elapsed time, open gestures and explicit begin and end calls.
 * GoToTransaction sets a target, lets preset loads shorten the way and steps there; a change that
 * answers false leaves mApplying set, and a posted retry carries on from the same spot.
 * mCurrentIndex is the number of applied transactions, so it also indexes the next one to redo.
 */
#include "Undo/UndoSystem.h"

#include "log/CLog.h"
#include "Undo/LambdaUndoableChange.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <exception>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {

int64_t SteadyNanoseconds()
{
    // Only differences between two readings matter, and a steady clock does not jump when the
    // system time is changed.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PostToMessageThread(std::function<void()> task)
{
    // callAsync queues the task even when called on the message thread, so a retry never runs
    // nested inside the step that asked for it.
    juce::MessageManager::callAsync(std::move(task));
}

} // namespace

UndoSystem::UndoSystem() : UndoSystem(SteadyNanoseconds, PostToMessageThread) {}

UndoSystem::UndoSystem(Clock clock, Poster poster)
    : mClock(std::move(clock)), mPoster(std::move(poster)), mSelf(std::make_shared<UndoSystem*>(this))
{
}

// Frees the history and tells no listener.
UndoSystem::~UndoSystem() = default;

bool UndoSystem::Within(int64_t since, int64_t now, float limitNs)
{
    // kNever must be tested first, because subtracting INT64_MIN from a time would overflow. The
    // limit itself is outside: with the 120 ms window, 119 ms after `since` is within and exactly
    // 120 ms is not.
    return since != kNever && static_cast<float>(now - since) < limitNs;
}

bool UndoSystem::GateOpen(int64_t now) const
{
    // Changes are refused during an application, for 120 ms after its last step and for 3 s after
    // a Clear, so that what the plug-in reports in response to an undo or a cleared history is not
    // recorded as a new edit.
    return !mApplying && !Within(mLastApplyTime, now, kGroupingWindowNs) && mEnabled &&
           !Within(mLastClearTime, now, kQuietAfterClearNs);
}

void UndoSystem::AddChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name)
{
    std::unique_ptr<UndoableChange> change =
        std::make_unique<LambdaUndoableChange>(std::move(redo), std::move(undo), name);
    // If the change is refused or merged, the local pointer still owns it and frees it on return.
    AddChange(change);
}

bool UndoSystem::JoinsLastTransaction(int64_t elapsedFrom, int64_t now) const
{
    // With redo steps left, the last transaction is not the current one, so a change must not be
    // folded into it.
    if (!CanUndo() || CanRedo() || mForceNewTransaction)
        return false;
    if (mTransactionOpen || Within(elapsedFrom, now, kGroupingWindowNs))
        return true;
    // Inside a gesture the first change starts a transaction and later ones join it however slowly
    // they come: a second change 500 ms after the first still joins.
    return !mParamsInGesture.empty() && !mGestureAwaitingChange;
}

void UndoSystem::AddChange(std::unique_ptr<UndoableChange>& change)
{
    const int64_t now = mClock();
    if (!change || !GateOpen(now))
        return;
    // The old time is needed for the join test below; comparing with the new one would always give
    // zero elapsed time.
    const int64_t previousChange = std::exchange(mLastChangeTime, now);
    // A name set less than 120 ms ago forces a transaction of its own. An older one is dropped,
    // and either way it is used up by this change.
    if (mPendingNameSet && Within(mPendingNameTime, now, kGroupingWindowNs)) {
        mForceNewTransaction = true;
        mNextTransactionName = mPendingName;
    }
    mPendingNameSet = false;

    if (JoinsLastTransaction(previousChange, now)) {
        // Joining requires that nothing can be redone, so this is also the last element of the
        // list.
        UndoTransaction& transaction = *mTransactions[static_cast<size_t>(mCurrentIndex - 1)];
        transaction.Add(change);
        // Only a change folded back to its old value can leave a transaction empty.
        mMayHoldEmpty = mMayHoldEmpty || transaction.IsEmpty();
    } else {
        mTransactions.resize(static_cast<size_t>(mCurrentIndex)); // the redo history goes
        mTransactions.push_back(std::make_unique<UndoTransaction>(
            std::move(mNextTransactionName), mTransactionOpen ? mOpenTransactionReverseUndo : true));
        // A new transaction has nothing to merge with, so it takes ownership and `change` is null
        // afterwards.
        mTransactions.back()->Add(change);
        mCurrentIndex = GetTransactionCount();
        mForceNewTransaction = false;
        mNextTransactionName.clear();
    }
    mGestureAwaitingChange = false;
    RemoveEmptyTransactions();
    NotifyListeners();
}

std::string UndoSystem::GetTransactionName(uint32_t index) const
{
    // Index 0 is the state before the first transaction, so index n names element n - 1. An index
    // past the end gives an empty string.
    if (index == 0)
        return "Initial State";
    if (index > mTransactions.size())
        return {};
    return mTransactions[index - 1]->GetDisplayName();
}

void UndoSystem::Undo()
{
    if (CanUndo())
        GoToTransaction(static_cast<uint32_t>(mCurrentIndex - 1));
}

void UndoSystem::Redo()
{
    if (CanRedo())
        GoToTransaction(static_cast<uint32_t>(mCurrentIndex + 1));
}

void UndoSystem::Clear()
{
    // With the flag up, AddChange and GoToTransaction refuse calls that come in while the changes
    // are being destroyed.
    mApplying = true;
    while (!mTransactions.empty())
        mTransactions.pop_back(); // newest first
    mCurrentIndex = 0;
    mLastClearTime = mClock();
    mApplying = false;
    ++mApplication; // a deferred application has nothing left to apply
    NotifyListeners();
}

void UndoSystem::GoToTransaction(uint32_t index)
{
    // The index is the number of transactions to leave applied, so the list size is a valid target
    // meaning the newest state.
    if (index > mTransactions.size() || mApplying)
        return;
    mTargetIndex = static_cast<int32_t>(index);
    mApplying = true;
    ++mApplication;
    // Once per application: a retried step must not replay a preset load already applied.
    if (mCurrentIndex > mTargetIndex)
        SkipToLastPresetLoadBackwards();
    else if (mCurrentIndex < mTargetIndex)
        SkipToLastPresetLoadForwards();
    UpdateCurrentTransactionNumber();
}

void UndoSystem::SkipToLastPresetLoadBackwards()
{
    // Searching up from the target finds the load that undo would reach last. With current 5,
    // target 1 and a load in element 2, elements 3 and 4 are marked undone without running and
    // stepping starts in element 2.
    for (int32_t k = mTargetIndex; k < mCurrentIndex; ++k) {
        if (mTransactions[static_cast<size_t>(k)]->StartUndoAtLastPresetLoad()) {
            for (int32_t later = k + 1; later < mCurrentIndex; ++later)
                mTransactions[static_cast<size_t>(later)]->SetAppliedCount(0);
            mCurrentIndex = k + 1;
            return;
        }
    }
}

void UndoSystem::SkipToLastPresetLoadForwards()
{
    // The search runs down from the target, so of loads in elements 1 and 3 only the one in 3 is
    // redone. Skipped transactions are marked fully applied, as a later undo relies on their
    // counts.
    for (int32_t k = mTargetIndex - 1; k >= mCurrentIndex; --k) {
        if (mTransactions[static_cast<size_t>(k)]->StartRedoAtLastPresetLoad()) {
            for (int32_t earlier = mCurrentIndex; earlier < k; ++earlier) {
                UndoTransaction& transaction = *mTransactions[static_cast<size_t>(earlier)];
                transaction.SetAppliedCount(transaction.GetChangeCount());
            }
            mCurrentIndex = k;
            return;
        }
    }
}

bool UndoSystem::StepBackwards()
{
    while (mCurrentIndex > mTargetIndex) {
        UndoTransaction& transaction = *mTransactions[static_cast<size_t>(mCurrentIndex - 1)];
        // The applied count lives in the transaction, so after a refusal the next attempt resumes
        // at the change that refused. The index moves only once the whole transaction is undone.
        while (transaction.GetAppliedCount() > 0)
            if (!transaction.UndoNextStep())
                return false;
        mLastApplyTime = mClock();
        --mCurrentIndex;
    }
    return true;
}

bool UndoSystem::StepForwards()
{
    while (mCurrentIndex < mTargetIndex) {
        UndoTransaction& transaction = *mTransactions[static_cast<size_t>(mCurrentIndex)];
        while (transaction.GetAppliedCount() < transaction.GetChangeCount())
            if (!transaction.RedoNextStep())
                return false;
        mLastApplyTime = mClock();
        ++mCurrentIndex;
    }
    return true;
}

void UndoSystem::UpdateCurrentTransactionNumber()
{
    bool reached = false;
    try {
        // A retry picks the same direction again, since stepping stops at the target and never
        // passes it. When both are equal already, StepForwards succeeds without doing anything.
        reached = mCurrentIndex > mTargetIndex ? StepBackwards() : StepForwards();
    } catch (...) {
        // A change that throws ends the application where it stands; the
        // history stays usable.
        mApplying = false;
        ++mApplication;
        NotifyListeners();
        throw;
    }
    if (!reached) {
        // mApplying stays true here, which keeps the gate shut and blocks other jumps until the
        // retry has finished.
        mLastApplyTime = mClock();
        PostRetry();
        return;
    }
    mApplying = false;
    NotifyListeners();
}

void UndoSystem::PostRetry()
{
    if (!mPoster)
        return;
    // The task may outlive this object, so it holds a weak reference; mSelf dies with the undo
    // system and lock() then yields null.
    std::weak_ptr<UndoSystem*> weakSelf = mSelf;
    const uint64_t application = mApplication;
    mPoster([weakSelf, application] {
        const std::shared_ptr<UndoSystem*> self = weakSelf.lock();
        if (!self || !(*self)->mApplying || (*self)->mApplication != application)
            return;
        // The retry runs from the message loop, where no caller of Undo or Redo is left to receive
        // an exception, so it is logged instead.
        try {
            (*self)->UpdateCurrentTransactionNumber();
        } catch (const std::exception& error) {
            OLOG("internal", CLog::kError, "Undo step failed: ", error.what());
        } catch (...) {
            OLOG("internal", CLog::kError, "Undo step failed");
        }
    });
}

void UndoSystem::BeginTransaction(const std::string& name, bool reverseUndoOrder)
{
    // The forced start applies to the first change only, as AddChange resets it; the open flag
    // then makes later changes join without regard to time.
    mTransactionOpen = true;
    mForceNewTransaction = true;
    mOpenTransactionReverseUndo = reverseUndoOrder;
    mNextTransactionName = name;
    mPendingNameSet = false;
}

void UndoSystem::EndTransaction(bool allowMerge)
{
    mTransactionOpen = false;
    // Without merging, the next change starts its own transaction even if it comes within 120 ms.
    // The name is cleared so that a transaction that got no change does not pass it on.
    mForceNewTransaction = !allowMerge;
    mNextTransactionName.clear();
}

void UndoSystem::SetPendingName(const std::string& name)
{
    if (mTransactionOpen)
        return;
    mPendingName = name;
    mPendingNameTime = mClock();
    mPendingNameSet = true;
}

bool UndoSystem::HasRecentName() const
{
    return mPendingNameSet && Within(mPendingNameTime, mClock(), kGroupingWindowNs);
}

bool UndoSystem::WouldStartNewTransaction() const
{
    // Mirrors the decision of AddChange without recording anything, so the two must be changed
    // together. A shut gate answers false because no change would be stored at all.
    const int64_t now = mClock();
    if (!GateOpen(now))
        return false;
    if (!CanUndo() || CanRedo() || mForceNewTransaction)
        return true;
    if (mTransactionOpen || Within(mLastChangeTime, now, kGroupingWindowNs))
        return false;
    if (mParamsInGesture.empty())
        return true;
    return mGestureAwaitingChange;
}

void UndoSystem::SetReverseUndoOrder(bool reverse)
{
    if (!GateOpen(mClock()))
        return;
    if (mForceNewTransaction)
        mOpenTransactionReverseUndo = reverse;
    else if (!mTransactions.empty())
        mTransactions.back()->SetReverseUndoOrder(reverse);
}

void UndoSystem::CommitIfIdle(int value)
{
    const int64_t now = mClock();
    // Acts only after 120 ms without a change and at most once in 3 s; the constant for the quiet
    // time after a Clear also serves as the spacing between commits.
    if (mApplying || Within(mLastChangeTime, now, kGroupingWindowNs) || !mEnabled ||
        Within(mLastCommitTime, now, kQuietAfterClearNs))
        return;
    mLastCommitTime = now;
    if (mForceNewTransaction)
        mOpenTransactionReverseUndo = value != 0;
    else if (!mTransactions.empty())
        mTransactions.back()->SetReverseUndoOrder(value != 0);
}

void UndoSystem::OnParamGestureBegin(uint32_t id)
{
    // Only the first of several overlapping gestures asks for a new transaction; parameters
    // touched while it is open share that one.
    if (mParamsInGesture.empty())
        mGestureAwaitingChange = true;
    mParamsInGesture.insert(id);
}

void UndoSystem::OnParamGestureEnd(uint32_t id)
{
    mParamsInGesture.erase(id);
    if (!mGestureAwaitingChange)
        mLastChangeTime = mClock(); // the grouping window starts at the end of the gesture
    RemoveEmptyTransactions();
}

void UndoSystem::RemoveEmptyTransactions()
{
    // While an application runs, its indexes must stay valid.
    if (!mMayHoldEmpty || !mParamsInGesture.empty() || mApplying)
        return;
    // Cleared only past the early return, so a cleanup put off by a gesture or an application is
    // still due afterwards.
    mMayHoldEmpty = false;
    int32_t emptyApplied = 0;
    // Only empty transactions below the current index shift it, and they must be counted before
    // the erase. With current 3 and element 1 empty, the index becomes 2.
    for (int32_t index = 0; index < mCurrentIndex; ++index)
        if (mTransactions[static_cast<size_t>(index)]->IsEmpty())
            ++emptyApplied;
    const size_t removed =
        std::erase_if(mTransactions, [](const std::unique_ptr<UndoTransaction>& t) { return t->IsEmpty(); });
    mCurrentIndex -= emptyApplied;
    if (removed > 0)
        NotifyListeners();
}

} // namespace Ondrel::WrapperLib
