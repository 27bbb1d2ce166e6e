#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// One note of the free piano roll: start and length in steps (real numbers),
// the pitch shown and played (the placed pitch snapped to the scale), its
// velocity, the MIDI channel it came with and flag bits; the placed pitch is
// kept in memory only.
struct FreePianoRollNote {
    static constexpr uint8_t kSelected = 1;
    static constexpr uint8_t kHighlighted = 2; // by a companion: painted with the hue turned
    static constexpr uint8_t kHovered = 4;

    float start = 0.0f;
    float length = 0.0f;
    uint8_t pitch = 0;
    uint8_t velocity = 0;
    uint8_t channel = 0;
    uint8_t flags = 0;
    uint8_t targetPitch = 0;

    float End() const { return start + length; }
    bool IsSelected() const { return (flags & kSelected) != 0; }
    void SetSelected(bool selected)
    {
        flags = static_cast<uint8_t>(selected ? flags | kSelected : flags & ~kSelected);
    }
    // The stored fields (the placed pitch is not stored).
    bool SameStoredFields(const FreePianoRollNote& other) const
    {
        return start == other.start && length == other.length && pitch == other.pitch &&
               velocity == other.velocity && channel == other.channel && flags == other.flags;
    }
};

// At most N notes: slots at and beyond the count carry nothing.
template <std::size_t N>
struct FreePianoRollNoteList {
    static constexpr std::size_t kCapacity = N;

    uint32_t count = 0;
    std::array<FreePianoRollNote, N> notes{};

    FreePianoRollNote& operator[](std::size_t i) { return notes[i]; }
    const FreePianoRollNote& operator[](std::size_t i) const { return notes[i]; }
    FreePianoRollNote* begin() { return notes.data(); }
    FreePianoRollNote* end() { return notes.data() + count; }
    const FreePianoRollNote* begin() const { return notes.data(); }
    const FreePianoRollNote* end() const { return notes.data() + count; }
    bool Full() const { return count >= N; }
    bool SameStoredNotes(const FreePianoRollNoteList& other) const
    {
        if (count != other.count)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!notes[i].SameStoredFields(other.notes[i]))
                return false;
        return true;
    }
};

// Only the 1024-note roll and its companions exist.
template <std::size_t N>
class FreePianoRoll;
template <std::size_t N>
class FreeVelocityRoll;
template <std::size_t N>
class FreePianoRollRangeDisplay;

// What follows a roll: its shown notes and its edited range (start, end in
// steps), each time they change. The roll sets the back pointer.
template <std::size_t N>
class FreePianoRollListener {
public:
    virtual ~FreePianoRollListener() = default;
    virtual void OnNotesChanged(const FreePianoRollNoteList<N>& notes) = 0;
    virtual void OnRangeChanged(const float range[2]) = 0;

    FreePianoRoll<N>* mPianoRoll = nullptr;
};

using FreePianoRollNotes = FreePianoRollNoteList<1024>;

} // namespace Ondrel::JuceOndrelLib
