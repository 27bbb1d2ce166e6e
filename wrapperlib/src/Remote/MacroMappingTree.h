#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

// The text tree of a parameter's mappings as the console shows it:
//   name (0.500000n)
//     |-> destination (0.250000n)
//     |     |-> its destination (1.000000n)
class MacroMappingTree {
public:
    struct Source {
        std::function<std::string(std::uint32_t)> displayName;
        std::function<float(std::uint32_t)> normalizedValue;
        // The destination at an index, or nothing past the last one.
        std::function<std::optional<std::uint32_t>(std::uint32_t, int)> destinationAt;
    };
    // The depth comes from a client and mappings may form cycles: deeper requests are cut here,
    // and so are longer destination lists.
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxDestinations = 1024;

    static void Append(std::string& text, const Source& source, std::uint32_t id, int depth, const std::string& indent);
};

} // namespace Ondrel::WrapperLib
