#pragma once

#include "Undo/IUndoSystem.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// One undo transaction around a gesture's writes, opened only when an undo system exists and is
// enabled. End() closes it; the destructor closes a transaction still open (a write threw), so
// that the history never stays inside a transaction.
class UndoTransactionGuard {
public:
    UndoTransactionGuard(IUndoSystem* undo, const std::string& name, bool reverseUndoOrder = false,
                         bool allowMerge = true)
        : mUndo(undo), mAllowMerge(allowMerge)
    {
        if (mUndo != nullptr && mUndo->GetEnabled()) {
            mUndo->BeginTransaction(name, reverseUndoOrder);
            mOpen = true;
        }
    }
    ~UndoTransactionGuard() { End(); }
    UndoTransactionGuard(const UndoTransactionGuard&) = delete;
    UndoTransactionGuard& operator=(const UndoTransactionGuard&) = delete;

    void End()
    {
        if (!mOpen)
            return;
        mOpen = false;
        mUndo->EndTransaction(mAllowMerge);
    }
    bool IsOpen() const { return mOpen; }

private:
    IUndoSystem* mUndo;
    bool mOpen = false;
    bool mAllowMerge;
};

} // namespace Ondrel::JuceOndrelLib
