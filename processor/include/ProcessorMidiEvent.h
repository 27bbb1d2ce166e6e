#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// One MIDI event of a block. The engine reads only mMessage: status byte in
// the lowest byte, first data byte next, second data byte third, fourth 0.
struct ProcessorMidiEvent {
    uint32_t mMessage = 0;
    int32_t mSampleOffset = 0; // host timing, not read by the engine
    uint64_t mHostTime = 0;    // host timing, not read by the engine

    uint8_t Status() const { return static_cast<uint8_t>(mMessage & 0xFFu); }
    uint8_t Data1() const { return static_cast<uint8_t>((mMessage >> 8) & 0xFFu); }
    uint8_t Data2() const { return static_cast<uint8_t>((mMessage >> 16) & 0xFFu); }

    static uint32_t Pack(uint8_t status, uint8_t data1, uint8_t data2)
    {
        return static_cast<uint32_t>(status) | (static_cast<uint32_t>(data1) << 8) |
               (static_cast<uint32_t>(data2) << 16);
    }
};

static_assert(sizeof(ProcessorMidiEvent) == 16);

} // namespace Ondrel::Processor
