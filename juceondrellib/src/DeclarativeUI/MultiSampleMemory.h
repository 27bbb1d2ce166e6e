#pragma once

#include "DeclarativeUI/Signals.h"
#include "XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// A named sample memory of the shared components: it can send signals.
// TEMPORARY: only the name, the memory index and the signal table, until the
// samples subsystem lands.
class MultiSampleMemory : public Signals {
public:
    MultiSampleMemory(std::string name, int memoryIndex) : mName(std::move(name)), mMemoryIndex(memoryIndex) {}
    ~MultiSampleMemory() override = default;

    // The memory of a "multi_sample_memory" element: its "title" and "memory-index".
    static std::unique_ptr<MultiSampleMemory> Create(const rapidxml::xml_node<char>* node, SShared& shared);

    const std::string& GetName() const { return mName; }
    int GetMemoryIndex() const { return mMemoryIndex; }

protected:
    // The title and memory index of a memory element.
    static std::pair<std::string, int> ReadIdentity(const rapidxml::xml_node<char>* node, SShared& shared);

private:
    std::string mName;
    int mMemoryIndex;
};

// A memory whose samples can be swapped.
// TEMPORARY: the same record as its base, until the samples subsystem lands.
class SwappableSampleMemory : public MultiSampleMemory {
public:
    using MultiSampleMemory::MultiSampleMemory;
    static std::unique_ptr<MultiSampleMemory> Create(const rapidxml::xml_node<char>* node, SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
