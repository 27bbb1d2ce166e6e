#pragma once

#include "log/CLog.h"

#include <exception>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Runs an undo, redo or jump in the history for a user's action: a step that
// could not be applied (a preset not loaded back) leaves the history where it
// stands and is logged; answers its message, empty when all went through.
template <class Step>
std::string CallUndoStep(Step&& step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        OLOG("internal", CLog::kError, "Undo step failed: ", failure.what());
        return failure.what();
    }
    return {};
}

} // namespace Ondrel::JuceOndrelLib
