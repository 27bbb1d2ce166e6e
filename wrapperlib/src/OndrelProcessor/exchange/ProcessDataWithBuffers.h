#pragma once

#include "OndrelProcessData.h"
#include "PacketPrefilledBlock.h"
#include "memory/HugePageResident.h"

#include <cstddef>
#include <memory>

namespace Ondrel::WrapperLib {

// A process data record that owns its lists, with fixed capacities. All
// storage is one zeroed block allocated by the constructor (its parameter
// packets read "no parameter" until written); nothing is
// allocated afterwards. Audio and feedback pointers stay null until the owner
// sets them.
class ProcessDataWithBuffers : public OndrelProcessData, public HugePageResident {
public:
    static constexpr uint32_t kMaxParameterChanges = 16384;
    static constexpr uint32_t kMaxMidiEvents = 1024;
    static constexpr uint32_t kMaxDataParameterChanges = 4096;
    static constexpr uint32_t kMaxOutputParameterChanges = 4096;
    static constexpr uint32_t kMaxOutputMidiEvents = 1024;
    static constexpr uint32_t kMaxMidiOutputSlots = 4;
    static constexpr uint32_t kMaxSlotMidiEvents = 1024;

    ProcessDataWithBuffers();
    ProcessDataWithBuffers(const ProcessDataWithBuffers&) = delete;
    ProcessDataWithBuffers& operator=(const ProcessDataWithBuffers&) = delete;

    // Empties the first `count` MIDI output slot lists (at most the 4 that exist).
    void ClearMidiOutputSlots(uint32_t count);

private:
    PacketPrefilledBlock mStorage;
};

} // namespace Ondrel::WrapperLib
