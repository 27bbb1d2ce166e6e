#pragma once

#include "widgets/pianorolls/FreePianoRollNote.h"

#include <array>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// The stored form of a roll's notes: a little-endian count, then 1024
// records of 12 bytes (start, length, pitch, velocity, channel, flags),
// written and read field by field. The roll keeps one buffer and always
// sends it whole, so records beyond the count keep what earlier writes left.
class FreePianoRollBlob {
public:
    static constexpr std::size_t kRecordSize = 12;
    static constexpr std::size_t kSize = 4 + kRecordSize * FreePianoRollNotes::kCapacity; // 12292

    // The count and the first `count` records from the list.
    void Write(const FreePianoRollNotes& notes);
    // Only the count becomes 0.
    void ClearCount();
    // Takes the bytes as the buffer and reads them into notes (placed pitch
    // = pitch, selection bit cleared). The count is limited to 1024; a
    // non-finite or negative start or length reads as 0 (a NaN would break
    // the sorting of the notes). False, nothing changed, for another size.
    bool Read(const void* data, std::size_t size, FreePianoRollNotes& notes);

    const uint8_t* Data() const { return mBytes.data(); }
    static constexpr int32_t Size() { return static_cast<int32_t>(kSize); }

private:
    std::array<uint8_t, kSize> mBytes{};
};

} // namespace Ondrel::JuceOndrelLib
