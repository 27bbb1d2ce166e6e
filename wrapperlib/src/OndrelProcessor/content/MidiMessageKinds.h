#pragma once

#include <cstdint>

// Short MIDI messages packed status first (status, data 1 << 8, data 2 << 16).
namespace Ondrel::WrapperLib::MidiMessageKinds {

constexpr bool IsNoteOn(uint32_t message)
{
    return (message & 0xF0u) == 0x90u && ((message >> 16) & 0x7Fu) != 0;
}

// A note-off, or a note-on of velocity 0 (which means the same).
constexpr bool IsNoteOff(uint32_t message)
{
    const uint32_t kind = message & 0xF0u;
    return kind == 0x80u || (kind == 0x90u && ((message >> 16) & 0x7Fu) == 0);
}

} // namespace Ondrel::WrapperLib::MidiMessageKinds
