#include "MidiDataByte.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {

uint8_t ToMidiDataByte(float normalized)
{
    if (!(normalized > 0.0f)) // also NaN
        return 0;
    // Clamped before the conversion: a huge value must not reach the integer cast.
    const float scaled = std::min(normalized, 1.0f) * 127.0f;
    return static_cast<uint8_t>(std::max(1L, std::lround(scaled)));
}

} // namespace Ondrel::WrapperLib
