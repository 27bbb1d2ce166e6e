#pragma once

#include "Undo/UndoableChange.h"

#include <functional>
#include <string>

namespace Ondrel::WrapperLib {

// A change given as two callables by code outside the controller. An empty
// callable throws std::bad_function_call when it is applied.
class LambdaUndoableChange : public UndoableChange {
public:
    LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, std::string name);

    bool Redo() override;
    bool Undo() override;

private:
    std::function<bool()> mRedo;
    std::function<bool()> mUndo;
};

} // namespace Ondrel::WrapperLib
