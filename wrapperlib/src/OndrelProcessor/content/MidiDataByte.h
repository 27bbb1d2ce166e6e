#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// A normalised velocity or pressure (0..1) as a MIDI data byte: rounded to the
// nearest step, because hosts build it as v / 127 or as v * (1 / 127) and the
// second lands just below v / 127; clamped to 0..127. A value above 0 gives at
// least 1, so a quiet note-on never becomes a note-off. NaN gives 0.
// Audio thread: no allocation, no lock.
uint8_t ToMidiDataByte(float normalized);

} // namespace Ondrel::WrapperLib
