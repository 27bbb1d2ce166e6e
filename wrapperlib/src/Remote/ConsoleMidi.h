#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The checks that turn console arguments into MIDI messages for the standalone host.
class ConsoleMidi {
public:
    // Receives one complete message (its bytes and their count).
    using Sender = std::function<void(const std::uint8_t*, std::size_t)>;

    // The length of a message with this status byte (MIDI 1.0), status included; 0 for a data
    // byte and for the start of a system-exclusive message, whose length is its F7.
    static std::size_t MessageLength(std::uint8_t status);

    // Splits the bytes into messages and hands each to the sender (none: dropped); empty on
    // success, else the error text. Messages before a rejected one have been sent.
    static std::string SendMidiBytes(const std::vector<std::uint8_t>& bytes, const Sender& sender);

    // A decimal value from 0 to max (at most 127); throws std::invalid_argument "must be a number
    // between 0 and <limit>." for no number and std::out_of_range "must be between 0 and <limit>."
    // for one outside.
    static std::uint8_t ParseMidiByte(const std::string& text, std::uint8_t max);
};

} // namespace Ondrel::WrapperLib
