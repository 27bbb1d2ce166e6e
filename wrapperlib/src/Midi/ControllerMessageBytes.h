#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// The manufacturer identifier after F0 in every system-exclusive message to a controller:
// MIDI's non-commercial identifier 7D and two zero bytes.
inline constexpr uint8_t kManufacturerId[3] = {0x7D, 0x00, 0x00};

} // namespace Ondrel::WrapperLib
