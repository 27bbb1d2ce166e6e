#pragma once

#include <cstdint>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The hash that widget and action tags are dispatched on: djb2 over the
// tag's bytes taken as signed chars, wrapping at 64 bits.
constexpr uint64_t TagHash(std::string_view tag)
{
    uint64_t hash = 5381;
    for (const char c : tag)
        hash = hash * 33 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
    return hash;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
