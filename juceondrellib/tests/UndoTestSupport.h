/*
 * Gives tests an undo system that satisfies the interface and does nothing. It reports itself as
 * enabled but with an empty history, so code that records changes takes its normal path while undo
 * and redo stay unavailable.
 */
#pragma once

#include "Undo/IUndoSystem.h"

#include <functional>
#include <string>

namespace OrvexTest {

// An undo history that keeps nothing; tests override the calls they record.
class NullUndoSystem : public Ondrel::JuceOndrelLib::IUndoSystem {
public:
    // Both functions are dropped without being called; a test that needs them has to override this
    // and keep them.
    void AddChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    // Stays true even after SetEnabled(false), which is ignored here.
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int32_t GetCurrentIndex() const override { return 0; }
    int32_t GetTransactionCount() const override { return 0; }
    std::string GetTransactionName(uint32_t) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsApplying() const override { return false; }
    void Clear() override {}
    void GoToTransaction(uint32_t) override {}
    void BeginTransaction(const std::string&, bool) override {}
    void EndTransaction(bool) override {}
    void SetPendingName(const std::string&) override {}
    void ContinueTransaction() override {}
    void MarkActivity() override {}
    bool IsTransactionOpen() const override { return false; }
    bool HasRecentName() const override { return false; }
    bool WouldStartNewTransaction() const override { return false; }
    void SetReverseUndoOrder(bool) override {}
};

} // namespace OrvexTest
