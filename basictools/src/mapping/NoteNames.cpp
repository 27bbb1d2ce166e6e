/*
 * Builds the 128 note names once at static initialisation and hands out a reference to that
 * constant table.
 */
#include "NoteNames.h"

namespace Ondrel {

namespace {
std::array<std::string, 128> BuildNoteNames()
{
    static const char* const pitchClasses[12] = {"C", "C#", "D", "D#", "E", "F",
                                                 "F#", "G", "G#", "A", "A#", "B"};
    std::array<std::string, 128> names;
    // Octaves start at -2: note 0 is C-2, 60 is C3 and 127 is G8.
    for (int note = 0; note < 128; ++note)
        names[note] = std::string(pitchClasses[note % 12]) + std::to_string(note / 12 - 2);
    return names;
}

const std::array<std::string, 128> kNoteNames = BuildNoteNames();
} // namespace

const std::array<std::string, 128>& NoteNames()
{
    return kNoteNames;
}

} // namespace Ondrel
