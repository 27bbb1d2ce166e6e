#pragma once

#include "Undo/IUndoSystem.h"
#include "Undo/UndoTransaction.h"
#include "Undo/UndoableChange.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The undo history of one plug-in instance. Changes close together in time,
// or made while an edit gesture is open, form one transaction; changes of one
// parameter inside a transaction fold into one. Message thread only, no lock.
class UndoSystem : public JuceOndrelLib::IUndoSystem {
public:
    // A monotonic time in nanoseconds.
    using Clock = std::function<int64_t()>;
    // Runs a task on a later turn of the message thread.
    using Poster = std::function<void(std::function<void()>)>;

    // The steady clock and JUCE's message loop.
    UndoSystem();
    UndoSystem(Clock clock, Poster poster);
    ~UndoSystem() override;
    UndoSystem(const UndoSystem&) = delete;
    UndoSystem& operator=(const UndoSystem&) = delete;

    //---IUndoSystem
    void AddChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) override;
    bool GetEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    int32_t GetCurrentIndex() const override { return mCurrentIndex; }
    int32_t GetTransactionCount() const override { return static_cast<int32_t>(mTransactions.size()); }
    std::string GetTransactionName(uint32_t index) const override;
    void Undo() override;
    bool CanUndo() const override { return mCurrentIndex > 0; }
    void Redo() override;
    bool CanRedo() const override { return mCurrentIndex < GetTransactionCount(); }
    bool IsApplying() const override { return mApplying; }
    void Clear() override;
    void GoToTransaction(uint32_t index) override;
    void BeginTransaction(const std::string& name, bool reverseUndoOrder) override;
    void EndTransaction(bool allowMerge) override;
    void SetPendingName(const std::string& name) override;
    void ContinueTransaction() override { mTransactionOpen = true; }
    void MarkActivity() override { mLastChangeTime = mClock(); }
    bool IsTransactionOpen() const override { return mTransactionOpen; }
    bool HasRecentName() const override;
    bool WouldStartNewTransaction() const override;
    void SetReverseUndoOrder(bool reverse) override;
    void CommitIfIdle(int value) override;

    // Records an owned change. It is moved out of `change` only when stored;
    // merged into a recorded change or refused, it stays with the caller.
    void AddChange(std::unique_ptr<UndoableChange>& change);
    // The undo side of an edit gesture on a parameter.
    void OnParamGestureBegin(uint32_t id);
    void OnParamGestureEnd(uint32_t id);
    // Drops transactions left without changes (none while a gesture is open).
    void RemoveEmptyTransactions();

    const UndoTransaction& GetTransaction(size_t index) const { return *mTransactions[index]; }

private:
    static constexpr float kGroupingWindowNs = 1.2e8f;
    static constexpr float kQuietAfterClearNs = 3e9f;
    static constexpr int64_t kNever = INT64_MIN;

    static bool Within(int64_t since, int64_t now, float limitNs);
    bool GateOpen(int64_t now) const;
    bool JoinsLastTransaction(int64_t elapsedFrom, int64_t now) const;
    // Moves the current index to the target, step by step; resumes itself on a
    // later message-thread turn when a change cannot be applied yet.
    void UpdateCurrentTransactionNumber();
    void SkipToLastPresetLoadBackwards();
    void SkipToLastPresetLoadForwards();
    bool StepBackwards();
    bool StepForwards();
    void PostRetry();

    Clock mClock;
    Poster mPoster;
    std::vector<std::unique_ptr<UndoTransaction>> mTransactions;
    int32_t mCurrentIndex = 0;
    int32_t mTargetIndex = 0;
    bool mApplying = false;
    bool mTransactionOpen = false;
    bool mOpenTransactionReverseUndo = true;
    bool mForceNewTransaction = false;
    bool mEnabled = true;
    std::string mNextTransactionName;
    std::set<uint32_t> mParamsInGesture;
    bool mGestureAwaitingChange = false;
    int64_t mLastChangeTime = kNever;
    int64_t mLastApplyTime = kNever;
    std::string mPendingName;
    bool mPendingNameSet = false;
    int64_t mPendingNameTime = kNever;
    int64_t mLastClearTime = kNever;
    int64_t mLastCommitTime = kNever;
    // Set when a transaction may have lost its last change: the history is
    // searched for empty transactions only then.
    bool mMayHoldEmpty = false;
    // Counts applications: a posted retry of an older application (or one
    // that a Clear ended) finds a different number and does nothing.
    uint64_t mApplication = 0;
    // Lets a posted retry find out whether this undo system still exists.
    std::shared_ptr<UndoSystem*> mSelf;
};

} // namespace Ondrel::WrapperLib
