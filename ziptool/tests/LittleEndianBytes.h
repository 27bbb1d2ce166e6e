#pragma once
// Little-endian fields appended to a byte string, as zip records lay them out (for tests that build
// archives by hand).
#include <cstdint>
#include <string>

namespace ZipTesting {

inline void Put16(std::string& bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8);
}

inline void Put32(std::string& bytes, std::uint32_t value)
{
    Put16(bytes, static_cast<std::uint16_t>(value & 0xffff));
    Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

inline void Put64(std::string& bytes, std::uint64_t value)
{
    Put32(bytes, static_cast<std::uint32_t>(value & 0xffffffffu));
    Put32(bytes, static_cast<std::uint32_t>(value >> 32));
}

} // namespace ZipTesting
