#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// One assignment change as the data parameter "ParamIdMidiAssignmentChanged"
// carries it: 24 bytes, little-endian, written by the controller and the
// MIDI configuration toolbar and read by every GUI parameter controller.
// Parameter -1 addresses every widget; controller and channel -1: none.
struct MidiAssignmentRecord {
    static constexpr std::size_t kSize = 24;
    using Bytes = std::array<uint8_t, kSize>;

    int32_t paramId = -1;
    int32_t controller = -1;
    int32_t channel = -1;
    float min = 0.0f;
    float max = 1.0f;
    bool relative = false;
    // 1: the assignment belongs to the hardware controller's fallback configuration.
    uint8_t fallback = 0;

    // The two padding bytes are written as 0.
    Bytes ToBytes() const;
    // Reads the first kSize bytes; the caller checks the size first.
    static MidiAssignmentRecord FromBytes(const void* data);
};

} // namespace Ondrel::JuceOndrelLib
