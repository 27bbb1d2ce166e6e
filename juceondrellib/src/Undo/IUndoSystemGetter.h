#pragma once

#include "Undo/IUndoSystem.h"

namespace Ondrel::JuceOndrelLib {

// How the GUI and the hardware code reach an instance's undo history.
class IUndoSystemGetter {
public:
    virtual ~IUndoSystemGetter() = default;

    // A listener already registered is not added twice.
    virtual void AddUndoSystemListener(IUndoSystem::Listener* listener) = 0;
    virtual void RemoveUndoSystemListener(IUndoSystem::Listener* listener) = 0;
    virtual IUndoSystem& GetUndoSystem() = 0;
};

} // namespace Ondrel::JuceOndrelLib
