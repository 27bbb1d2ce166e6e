#pragma once

#include <cstddef>

namespace Ondrel::JuceOndrelLib {

// Whether FreeType can open the bytes as a font face (checked before JUCE
// gets them: its Linux typeface does not survive bytes that are no font).
bool IsFontData(const void* data, size_t size);

} // namespace Ondrel::JuceOndrelLib
