#pragma once

#include <string>
#include <utility>

namespace Ondrel::WrapperLib {

// One step of the undo history; owned by its transaction.
class UndoableChange {
public:
    explicit UndoableChange(std::string name = {}) : mName(std::move(name)) {}
    virtual ~UndoableChange() = default;
    UndoableChange(const UndoableChange&) = delete;
    UndoableChange& operator=(const UndoableChange&) = delete;

    // Each answers false when the change cannot be applied now; it is then asked again later.
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    // Folds a newer change into this one when possible.
    virtual bool MergeWith(const UndoableChange& /*newer*/) { return false; }
    // True when the change no longer changes anything.
    virtual bool IsNoOp() const { return false; }
    // A preset load restores a whole state: undo and redo skip what it makes irrelevant.
    virtual bool IsPresetLoad() const { return false; }

    // Names the transactions that have no name of their own.
    const std::string& GetName() const { return mName; }

protected:
    std::string mName;
};

} // namespace Ondrel::WrapperLib
