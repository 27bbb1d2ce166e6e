/*
 * Undo and redo each run one stored callable and pass its bool back unchanged; an exception from
 * it reaches the caller.
 */
#include "Undo/LambdaUndoableChange.h"

#include <utility>

namespace Ondrel::WrapperLib {

LambdaUndoableChange::LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, std::string name)
    : UndoableChange(std::move(name)), mRedo(std::move(redo)), mUndo(std::move(undo))
{
}

bool LambdaUndoableChange::Redo()
{
    return mRedo();
}

bool LambdaUndoableChange::Undo()
{
    return mUndo();
}

} // namespace Ondrel::WrapperLib
