#pragma once

#include "DeclarativeUI/Signals.h"

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A named sample memory of the shared components: it can send signals.
// TEMPORARY: only the name, the memory index and the signal table, until the
// samples subsystem lands.
class MultiSampleMemory : public Signals {
public:
    MultiSampleMemory(std::string name, int memoryIndex) : mName(std::move(name)), mMemoryIndex(memoryIndex) {}

    const std::string& GetName() const { return mName; }
    int GetMemoryIndex() const { return mMemoryIndex; }

private:
    std::string mName;
    int mMemoryIndex;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
