/*
 * Converts an assignment change to and from its fixed byte layout. Both directions spell out the
 * same offsets, so a change to one must be made in the other.
 */
#include "Midi/MidiAssignmentRecord.h"

#include <cstring>

namespace Ondrel::JuceOndrelLib {

MidiAssignmentRecord::Bytes MidiAssignmentRecord::ToBytes() const
{
    // Zero-filling gives bytes 22 and 23 their value, as no line below writes them.
    Bytes bytes{};
    std::memcpy(&bytes[0], &paramId, 4);
    std::memcpy(&bytes[4], &controller, 4);
    std::memcpy(&bytes[8], &channel, 4);
    std::memcpy(&bytes[12], &min, 4);
    std::memcpy(&bytes[16], &max, 4);
    bytes[20] = relative ? 1 : 0;
    bytes[21] = fallback;
    return bytes;
}

MidiAssignmentRecord MidiAssignmentRecord::FromBytes(const void* data)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    MidiAssignmentRecord record;
    // Copying with memcpy lets data have any alignment.
    std::memcpy(&record.paramId, bytes, 4);
    std::memcpy(&record.controller, bytes + 4, 4);
    std::memcpy(&record.channel, bytes + 8, 4);
    std::memcpy(&record.min, bytes + 12, 4);
    std::memcpy(&record.max, bytes + 16, 4);
    // Any non-zero byte reads as true, while fallback is taken over unchanged.
    record.relative = bytes[20] != 0;
    record.fallback = bytes[21];
    return record;
}

} // namespace Ondrel::JuceOndrelLib
