#pragma once

#include <cstddef>
#include <cstdint>

namespace Ondrel::Processor {

// The short text (tool tip) that describes a parameter's current value,
// formatted from the values stored in the processor's state block.
class ParameterTexts {
public:
    // Parameters above this one have no text.
    static constexpr int32_t kLastWithText = 282;

    // Writes the text of `index` into `text` (`size` bytes with the
    // terminating NUL); an index without a text writes nothing.
    static void Format(int32_t index, const uint8_t* stateBlock, char* text, size_t size);
};

} // namespace Ondrel::Processor
