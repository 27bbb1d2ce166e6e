#pragma once

#include <cstdint>
#include <vector>

namespace juce {
class MidiMessage;
}

namespace Ondrel::WrapperLib {

// System-exclusive messages for the hardware controllers, built byte by byte.

// Appends a data byte: MIDI data bytes carry 7 bits, the top bit is dropped.
void AddSysExDataByte(std::vector<uint8_t>& bytes, uint8_t value);
// Frames the bytes (0xF0 in front when missing, 0xF7 at the end, in place) and
// makes the message of exactly these bytes, time stamp 0.
juce::MidiMessage MakeSysExMessage(std::vector<uint8_t>& bytes);

} // namespace Ondrel::WrapperLib
