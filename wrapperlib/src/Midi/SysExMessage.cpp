/*
 * Builds system-exclusive messages from a caller's byte vector.
 */
#include "Midi/SysExMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Ondrel::WrapperLib {
namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kDataBits = 0x7F;

} // namespace

void AddSysExDataByte(std::vector<uint8_t>& bytes, uint8_t value)
{
    // For example, 0x85 is stored as 0x05.
    bytes.push_back(static_cast<uint8_t>(value & kDataBits));
}

juce::MidiMessage MakeSysExMessage(std::vector<uint8_t>& bytes)
{
    if (bytes.empty() || bytes.front() != kSysExStart)
        bytes.insert(bytes.begin(), kSysExStart);
    // Added without a test for an existing end byte, so pass each vector once: {0x01, 0x02}
    // becomes F0 01 02 F7.
    bytes.push_back(kSysExEnd);
    return juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size()), 0.0);
}

} // namespace Ondrel::WrapperLib
