/*
 * Converts a note list to a fixed-size byte buffer and back. Write and Read share one layout, with
 * record i starting at byte 4 + 12 * i (note 2 at byte 28), so an offset changed in one has to
 * change in the other. Integers are split by shifts and floats go through their bit pattern, which
 * keeps the host's byte order out of the result. Read replaces the member buffer first and then
 * decodes from it.
 */
#include "widgets/pianorolls/FreePianoRollBlob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

void PutFloat(uint8_t* at, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(at, bits);
}

float GetFloat(const uint8_t* at)
{
    const uint32_t bits = GetU32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// NaN and infinity fail isfinite, and -0.0 fails the comparison, so it comes out as plain 0.
float Bounded(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

} // namespace

void FreePianoRollBlob::Write(const FreePianoRollNotes& notes)
{
    const uint32_t count = std::min<uint32_t>(notes.count, FreePianoRollNotes::kCapacity);
    PutU32(mBytes.data(), count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* record = mBytes.data() + 4 + kRecordSize * i;
        const FreePianoRollNote& note = notes[i];
        PutFloat(record, note.start);
        PutFloat(record + 4, note.length);
        record[8] = note.pitch;
        record[9] = note.velocity;
        record[10] = note.channel;
        record[11] = note.flags;
    }
}

void FreePianoRollBlob::ClearCount()
{
    PutU32(mBytes.data(), 0);
}

bool FreePianoRollBlob::Read(const void* data, std::size_t size, FreePianoRollNotes& notes)
{
    if (data == nullptr || size != kSize)
        return false;
    std::memcpy(mBytes.data(), data, kSize);
    notes.count = std::min<uint32_t>(GetU32(mBytes.data()), FreePianoRollNotes::kCapacity);
    for (uint32_t i = 0; i < notes.count; ++i) {
        const uint8_t* record = mBytes.data() + 4 + kRecordSize * i;
        FreePianoRollNote& note = notes[i];
        note.start = Bounded(GetFloat(record));
        note.length = Bounded(GetFloat(record + 4));
        note.pitch = record[8];
        note.velocity = record[9];
        note.channel = record[10];
        // Bits other than the selection are kept: stored flags of 5 read back as 4.
        note.flags = static_cast<uint8_t>(record[11] & ~FreePianoRollNote::kSelected);
        note.targetPitch = note.pitch;
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
