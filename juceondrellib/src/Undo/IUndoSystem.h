#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One undo history per plug-in instance: a linear list of transactions, each
// an ordered list of undoable changes. Message thread only.
class IUndoSystem {
public:
    // Told after every change of the history (undo-list views, hardware LEDs).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnUndoSystemChanged() = 0;
    };

    virtual ~IUndoSystem() = default;

    // Records a pair of callables as one change; each answers false when it
    // cannot be applied yet (it is then asked again later).
    virtual void AddChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Number of transactions applied; 0 is the initial state.
    virtual int32_t GetCurrentIndex() const = 0;
    virtual int32_t GetTransactionCount() const = 0;
    // Index 0 is the initial state; index i names transaction i - 1.
    virtual std::string GetTransactionName(uint32_t index) const = 0;
    virtual void Undo() = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual bool CanRedo() const = 0;
    virtual bool IsApplying() const = 0;
    virtual void Clear() = 0;
    virtual void GoToTransaction(uint32_t index) = 0;
    // Every change until EndTransaction joins one transaction with that name.
    virtual void BeginTransaction(const std::string& name, bool reverseUndoOrder) = 0;
    // allowMerge: a change close enough in time may still join the transaction.
    virtual void EndTransaction(bool allowMerge) = 0;
    // Names the transaction that a change within the grouping window starts.
    virtual void SetPendingName(const std::string& name) = 0;
    // Later changes join the last transaction until EndTransaction.
    virtual void ContinueTransaction() = 0;
    // Restarts the grouping window as a recorded change would.
    virtual void MarkActivity() = 0;
    virtual bool IsTransactionOpen() const = 0;
    virtual bool HasRecentName() const = 0;
    virtual bool WouldStartNewTransaction() const = 0;
    virtual void SetReverseUndoOrder(bool reverse) = 0;
    // Stores value as the undo-order flag of the open (else the last)
    // transaction, unless a change is being applied, was recorded within the
    // grouping window, recording is off, or the last such commit is recent.
    // Nothing by default.
    virtual void CommitIfIdle(int /*value*/) {}

    // A listener is held once, not owned; told in registration order.
    void AddListener(Listener* listener)
    {
        if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
            mListeners.push_back(listener);
    }
    void RemoveListener(Listener* listener) { std::erase(mListeners, listener); }
    bool HasListener(const Listener* listener) const
    {
        return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
    }

protected:
    // A listener may remove itself (or another) while it is told: the list is copied first.
    void NotifyListeners()
    {
        const std::vector<Listener*> listeners = mListeners;
        for (Listener* listener : listeners)
            if (HasListener(listener))
                listener->OnUndoSystemChanged();
    }

private:
    std::vector<Listener*> mListeners;
};

} // namespace Ondrel::JuceOndrelLib
