#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// Hashes names as raw bytes and lets a table keyed by std::string be searched
// with a std::string_view (together with std::equal_to<>), so a lookup builds
// no string.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    std::size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
    std::size_t operator()(const char* text) const noexcept { return (*this)(std::string_view(text)); }
};

} // namespace Ondrel::JuceOndrelLib
