#include "Remote/ConsoleMidi.h"

#include <algorithm>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kLargestDataValue = 127;

} // namespace

std::size_t ConsoleMidi::MessageLength(std::uint8_t status)
{
    if (status < 0x80 || status == kSysExStart)
        return 0;
    if (status < 0xC0)
        return 3;
    if (status < 0xE0)
        return 2;
    if (status < 0xF0)
        return 3;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

std::string ConsoleMidi::SendMidiBytes(const std::vector<std::uint8_t>& bytes, const Sender& sender)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t status = bytes[at];
        std::size_t length = 0;
        if (status < 0x80)
            return "Error: bad midi message : should start with a status byte";
        if (status == kSysExStart) {
            const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), kSysExEnd);
            if (end == bytes.end())
                return "Error: Unfinished SysEx: missing F7.";
            length = static_cast<std::size_t>(end - bytes.begin()) + 1 - at;
        } else {
            length = MessageLength(status);
            if (bytes.size() - at < length)
                return "Error: bad midi message: length does not match status byte.";
        }
        if (sender)
            sender(bytes.data() + at, length);
        at += length;
    }
    return {};
}

std::uint8_t ConsoleMidi::ParseMidiByte(const std::string& text, std::uint8_t max)
{
    const int limit = std::min<int>(max, kLargestDataValue);
    const std::string range = "between 0 and " + std::to_string(limit) + ".";
    int value = 0;
    try {
        value = std::stoi(text, nullptr, 10);
    } catch (const std::invalid_argument&) {
        // std::stoi's own text ("stoi") tells the user nothing.
        throw std::invalid_argument("must be a number " + range);
    } catch (const std::out_of_range&) {
        value = -1;
    }
    if (value < 0 || value > limit)
        throw std::out_of_range("must be " + range);
    return static_cast<std::uint8_t>(value);
}

} // namespace Ondrel::WrapperLib
